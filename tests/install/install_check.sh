#!/usr/bin/env bash
# One check of how a built Falquin installs as a desktop application:
#   install_check.sh CHECK BUILD_DIR WORK_DIR
# BUILD_DIR is a configured and built Falquin; WORK_DIR holds what the checks share.
# FALQUIN_APP_ID and FALQUIN_ICON_SIZES come from the top CMakeLists.txt, which CTest
# passes in the environment.
#
#   tree       installs BUILD_DIR with `cmake --install --prefix /usr` into WORK_DIR/root
#   files      the program in usr/games, the menu entry, the metadata, the icons at their sizes
#   entry      the menu entry: desktop-file-validate, and its Name, Exec, Icon, Categories
#   metadata   appstreamcli validate and validate-tree, strict and off line
#   manual     the manual page, rendered by man --warnings
#   starts     the program installed in WORK_DIR/root runs for 5 s under a virtual display
#   user       an install under a user's ~/.local: the program in bin, on PATH, in the entry
#   deb        builds the Debian package with `cpack -G DEB` into WORK_DIR
#   contents   the package's fields and files, all under /usr
#   lintian    Debian's package checker: no error, no warning
#   package    as root: apt-get installs the package, the program starts, apt-get removes it
#
# Prints one line per finding and exits non-zero if the check fails.
set -uo pipefail
# shellcheck source=../../scripts/display.sh
. "$(dirname "$0")/../../scripts/display.sh"

if [ $# -ne 3 ] || [ ! -f "$2/CMakeCache.txt" ]; then
    echo "usage: $0 CHECK BUILD_DIR WORK_DIR   (BUILD_DIR a configured and built Falquin)" >&2
    exit 2
fi
check=$1
build_dir=$(cd "$2" && pwd)
work=$3
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The application id and the icon sizes, from the top CMakeLists.txt through CTest.
app_id=${FALQUIN_APP_ID:?the application id comes from CTest}
read -ra icon_sizes <<< "${FALQUIN_ICON_SIZES:?the icon sizes come from CTest}"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$work/falquin_${version}_$arch.deb
root=$work/root
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
icon_path() { echo "$root/usr/share/icons/hicolor/$1x$1/apps/$app_id.png"; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
need() {  # TOOL PACKAGE
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "FAIL: $1 is needed for this check (Debian $2; scripts/setup.sh test installs it)"
    exit 1
}

# `cmake --install` and CPack write BUILD_DIR/install_manifest.txt, the list a user removes their
# own install by; the checks put back whatever was there.
install_keeping_manifest() {
    local manifest=$build_dir/install_manifest.txt saved=$work/manifest.saved status
    rm -f "$saved"
    [ -f "$manifest" ] && cp -p "$manifest" "$saved"
    "$@"
    status=$?
    if [ -f "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$manifest"; fi
    return $status
}

# runs_for_5s PROGRAM: a program still running when `timeout` stops it (exit 124) has
# started; one that exits or crashes by itself before then has not.
runs_for_5s() {
    need xvfb-run xvfb
    local status
    xvfb_run 640x480 timeout 5 "$1" >"$work/start.log" 2>&1
    status=$?
    [ $status -eq 124 ] && return 0
    fail "$1 ended with status $status within 5 s (124 = still running); its output:"
    tail -n 20 "$work/start.log"
}

check_tree() {
    rm -rf "$root"
    DESTDIR=$root install_keeping_manifest cmake --install "$build_dir" --prefix /usr ||
        fail "cmake --install $build_dir --prefix /usr into $root"
}

check_files() {
    local size actual
    [ -x "$root/usr/games/falquin" ] || fail "no program usr/games/falquin"
    [ -f "$desktop" ] || fail "no menu entry usr/share/applications/$app_id.desktop"
    [ -f "$metainfo" ] || fail "no AppStream metadata usr/share/metainfo/$app_id.metainfo.xml"
    for size in "${icon_sizes[@]}"; do
        if [ ! -f "$(icon_path "$size")" ]; then
            fail "no ${size}x$size icon in the hicolor theme"
            continue
        fi
        # That each larger icon is the 32-pixel one enlarged in whole blocks is
        # tst_highdpi's to check, on the very function the icon export uses.
        actual=$(file -b "$(icon_path "$size")" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
        [ "$actual" = "${size}x$size" ] || fail "the ${size}x$size icon is not a PNG of that size: $actual"
    done
}

desktop_key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
check_entry() {
    need desktop-file-validate desktop-file-utils
    local output exec
    # desktop-file-validate exits 0 on warnings, so any warning or error it prints fails too.
    if ! output=$(desktop-file-validate "$desktop" 2>&1) || grep -Eiq 'error|warning' <<<"$output"; then
        fail "desktop-file-validate:"
        echo "$output"
    fi
    # The entry must launch what is installed, show the installed icon and name the game.
    exec=$(desktop_key Exec)
    [ "$(desktop_key Name)" = Falquin ] || fail "Name is '$(desktop_key Name)', not Falquin"
    [ "${exec%% *}" = /usr/games/falquin ] || fail "Exec '$exec' is not /usr/games/falquin"
    [ -x "$root${exec%% *}" ] || fail "Exec '$exec' is not an installed program"
    [ "$(desktop_key Icon)" = "$app_id" ] || fail "Icon is '$(desktop_key Icon)', not $app_id"
    [ "$(desktop_key Categories)" = "Game;BlocksGame;" ] || fail "Categories is '$(desktop_key Categories)', not Game;BlocksGame;"
}

check_metadata() {
    need appstreamcli appstream
    appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate --no-net --strict"
    appstreamcli validate-tree --no-net --strict "$root/usr" ||
        fail "appstreamcli validate-tree --no-net --strict: the metadata and its menu entry disagree"
}

check_manual() {
    need man man-db
    local manual=$root/usr/share/man/man6/falquin.6.gz warnings
    [ -f "$manual" ] || { fail "no manual page usr/share/man/man6/falquin.6.gz"; return; }
    # man --warnings sends groff's warnings to standard error; any of them fails.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >"$work/manual.txt") ||
        fail "man could not render falquin(6)"
    [ -z "$warnings" ] || fail "man --warnings: $warnings"
    grep -q 'RULES WORTH KNOWING' "$work/manual.txt" || fail "the manual page has no RULES WORTH KNOWING section"
    grep -q "Falquin $version" "$work/manual.txt" || fail "the manual page's footer does not say Falquin $version"
    if grep -q '@[A-Z_]*@' "$work/manual.txt"; then fail "the manual page keeps a template marker"; fi
}

check_starts() {
    runs_for_5s "$root/usr/games/falquin"
}

# Under any prefix but /usr the program goes to bin, which is on a user's PATH, and the
# menu entry names it there.
check_user() {
    local home=$work/home found said
    rm -rf "$home"
    install_keeping_manifest cmake --install "$build_dir" --prefix "$home/.local" >/dev/null ||
        { fail "cmake --install --prefix $home/.local"; return; }
    [ -x "$home/.local/bin/falquin" ] || fail "no $home/.local/bin/falquin"
    [ ! -e "$home/.local/games" ] || fail "$home/.local/games was made"
    found=$(PATH="$home/.local/bin:/usr/bin:/bin" command -v falquin)
    [ "$found" = "$home/.local/bin/falquin" ] || fail "PATH finds '$found'"
    grep -qx "Exec=$home/.local/bin/falquin" "$home/.local/share/applications/$app_id.desktop" ||
        fail "the menu entry's Exec is not $home/.local/bin/falquin"
    said=$("$home/.local/bin/falquin" --version)
    [ "$said" = "falquin $version" ] || fail "--version says '$said', not 'falquin $version'"
}

check_deb() {
    need cpack cmake
    rm -f "$deb"
    # CPack's own install goes into its folder under WORK_DIR, the package beside it.
    if ! (cd "$work" && install_keeping_manifest cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" \
              >"$work/cpack.log" 2>&1) ||
       [ ! -f "$deb" ]; then
        fail "cpack -G DEB made no $(basename "$deb"):"
        cat "$work/cpack.log"
    fi
}

check_contents() {
    need dpkg-deb dpkg
    local info contents wanted
    info=$(dpkg-deb -f "$deb") || { fail "dpkg-deb cannot read $deb"; return; }
    field() { sed -n "s/^$1: //p" <<<"$info"; }
    [ "$(field Package)" = falquin ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
    [ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
    [ "$(field Section)" = games ] || fail "Section: $(field Section), not games"
    [ "$(field Maintainer)" = "$(sed -n 's/^ -- \(.* <[^>]*>\)  .*/\1/p' "$(dirname "$0")/../../packaging/changelog" | head -n 1)" ] ||
        fail "Maintainer: $(field Maintainer), not the changelog's"
    grep -q 'libqt6widgets6' <<<"$(field Depends)" || fail "Depends does not name Qt: $(field Depends)"
    for wanted in fonts-liberation2 fonts-nanum; do
        grep -q "$wanted" <<<"$(field Depends)" || fail "Depends does not name $wanted: $(field Depends)"
    done
    [ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends), not qt6-wayland"

    contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    for wanted in ./usr/games/falquin ./usr/share/applications/$app_id.desktop \
                  ./usr/share/metainfo/$app_id.metainfo.xml \
                  ./usr/share/man/man6/falquin.6.gz ./usr/share/doc/falquin/changelog.gz \
                  ./usr/share/doc/falquin/copyright \
                  $(for s in "${icon_sizes[@]}"; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$app_id.png"; done); do
        grep -qxF "$wanted" <<<"$contents" || fail "the package lacks $wanted"
    done
    # Everything lives under /usr: nothing in /usr/local, nothing from the build folder.
    if grep -vE '^\./(usr(/.*)?)?$' <<<"$contents"; then fail "^ outside /usr"; fi
    if grep -E '^\./usr/local(/|$)' <<<"$contents"; then fail "^ under /usr/local"; fi
}

# Any error or warning fails. Informational tags are printed, and one stays:
# binary-has-unneeded-section .comment, since CPack strips with plain strip, which keeps
# the compiler's version note.
check_lintian() {
    need lintian lintian
    local output
    output=$(lintian --info "$deb" 2>&1 | grep -v '^running with root privileges')
    [ -n "$output" ] && echo "$output"
    if grep -Eq '^[EW]: ' <<<"$output"; then fail "lintian found errors or warnings (E: and W: above)"; fi
}

installed() { dpkg-query -W -f='${db:Status-Status}' falquin 2>/dev/null | grep -qx installed; }
apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -q "$@"; }
check_package() {
    if [ "$(id -u)" -ne 0 ]; then
        fail "installing the package with apt-get needs root: run this test as root" \
             "(or configure with -DFALQUIN_PACKAGE_TESTS=OFF to leave it out)"
        return
    fi
    if installed; then
        fail "a falquin package is installed already; remove it (apt-get remove falquin) and run again"
        return
    fi
    apt install "$deb" >"$work/apt.log" 2>&1 || { fail "apt-get install $deb:"; cat "$work/apt.log"; return; }
    [ -x /usr/games/falquin ] || fail "the package installed no /usr/games/falquin"
    runs_for_5s /usr/games/falquin
    apt remove falquin >"$work/apt.log" 2>&1 || { fail "apt-get remove falquin:"; cat "$work/apt.log"; return; }
    if installed; then fail "dpkg still lists falquin as installed after apt-get remove"; fi
    local file
    for file in /usr/games/falquin /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml; do
        [ ! -e "$file" ] || fail "$file is still there after apt-get remove"
    done
}

case $check in
    tree | files | entry | metadata | manual | starts | user | deb | contents | lintian | package) "check_$check" ;;
    *) echo "$0: no check named '$check'" >&2; exit 2 ;;
esac
if [ $failures -ne 0 ]; then
    exit 1
fi
echo "$check: passed"
