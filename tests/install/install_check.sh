#!/usr/bin/env bash
# One check of how a built Falquin installs as a desktop application:
#   install_check.sh CHECK BUILD_DIR WORK_DIR
# BUILD_DIR is a configured and built Falquin; WORK_DIR holds what the checks share.
# FALQUIN_APP_ID and FALQUIN_ICON_SIZES come from the top CMakeLists.txt, which CTest
# passes in the environment.
#
#   tree       installs BUILD_DIR with `cmake --install --prefix /usr` into WORK_DIR/root
#   files      the program in usr/games, the menu entry, the metadata, the icons at their
#              sizes and as SVG
#   program    the installed program: stripped, no run-time search path, no debug sections
#   commandline  the installed program's --version and --help as GNU programs write them,
#              and a write error on standard output
#   entry      the menu entry: desktop-file-validate, and its Name, Exec, Icon, Categories
#   metadata   appstreamcli validate --pedantic and validate-tree, off line; the home page,
#              the bug tracker and the screenshot
#   manual     the manual page, rendered by man --warnings
#   starts     the program installed in WORK_DIR/root runs for 5 s under a virtual display
#   user       an install under a user's ~/.local: the program in bin, on PATH, in the entry
#   uninstall  scripts/uninstall.sh on installs into a scratch prefix: it refuses lists
#              that name what is not the install's, removes the rest, and keeps the
#              folders and files that were there before, also after a second install
#   deb        builds the Debian package with `cpack -G DEB` into WORK_DIR
#   contents   the package's fields and files, all under /usr
#   lintian    Debian's package checker, --pedantic: no tag at all
#   package    apt-get installs the package (as root, or through sudo), the program
#              starts, apt-get removes it
#   lifecycle  from a build, in this order: install it, build the package, install the
#              package, uninstall the install with scripts/uninstall.sh, remove the
#              package; the system is as before (dpkg -V, the files under the prefix and
#              the package's folders). As root under /usr/local, then as a throwaway user
#              with sudo under its ~/.local from a copy of the source; as another user,
#              as that user through sudo. And as root, with the package installed,
#              uninstall.sh refuses a list that names the package's files.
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
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
svg_icon=$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg

step() { echo "$check: $*"; }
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
    need Xvfb xvfb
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
        actual=$(file -b "$(icon_path "$size")" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
        [ "$actual" = "${size}x$size" ] || fail "the ${size}x$size icon is not a PNG of that size: $actual"
    done
    if [ ! -f "$svg_icon" ]; then
        fail "no scalable icon in the hicolor theme"
        return
    fi
    /usr/bin/python3 "$(dirname "$0")/icons_check.py" "$root/usr/share/icons/hicolor" "$app_id" "${icon_sizes[@]}" ||
        fail "the icons are not their pixel art in whole blocks (above)"
}

# elf_clean PROGRAM WHERE: stripped of its symbols and debug sections, with no RPATH or
# RUNPATH (Qt is where the system keeps it).
elf_clean() {
    need readelf binutils
    local sections dynamic
    sections=$(readelf -SW "$1") || { fail "$2: readelf cannot read it"; return; }
    dynamic=$(readelf -dW "$1")
    if grep -Eq '\.(symtab|debug_[a-z]+|comment) ' <<<"$sections"; then
        fail "$2 keeps symbols, debug information or the compiler's notes:"
        grep -E '\.(symtab|debug_[a-z]+|comment) ' <<<"$sections"
    fi
    if grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
        fail "$2 has a search path of its own: $(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic")"
    fi
}

check_program() {
    elf_clean "$root/usr/games/falquin" usr/games/falquin
}

# GNU's conventions: the version with copyright, licence and no warranty; the usage's last
# line says where to report bugs; no line of either 80 columns or wider; and output that
# cannot be written is an error.
check_commandline() {
    local program=$root/usr/games/falquin text status
    text=$("$program" --version)
    [ "$(sed -n 1p <<<"$text")" = "falquin $version" ] || fail "--version's first line is not 'falquin $version'"
    grep -q '^Copyright (C) [0-9]\{4\} ' <<<"$text" || fail "--version names no copyright"
    grep -q '^License ' <<<"$text" || fail "--version names no licence"
    grep -q 'NO WARRANTY' <<<"$text" || fail "--version says nothing of the warranty"
    text=$("$program" --help)
    grep -q '^Report bugs .*<https\?://[^>]*>\.$' <<<"$(tail -n 1 <<<"$text")" ||
        fail "--help's last line does not say where to report bugs: $(tail -n 1 <<<"$text")"
    text+=$'\n'$("$program" --version)
    if awk 'length >= 80 { found = 1; print } END { exit !found }' <<<"$text"; then fail "^ 80 columns or wider"; fi
    local option
    for option in --help --version; do
        "$program" "$option" >/dev/full 2>"$work/full.err"
        status=$?
        [ $status -eq 1 ] || fail "$option >/dev/full: status $status, not 1"
        [ "$(wc -l <"$work/full.err")" -eq 1 ] && grep -q '^falquin: .*standard output' "$work/full.err" ||
            fail "$option >/dev/full: not one line naming standard output on standard error: $(cat "$work/full.err")"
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

# appstreamcli exits 0 on pedantic and informational findings, so any finding it prints
# (a line "E:", "W:", "I:" or "P:") fails too.
appstream_clean() {
    local output
    output=$(appstreamcli "$@" 2>&1)
    if [ $? -ne 0 ] || grep -Eq '^[EWIP]: ' <<<"$output"; then
        fail "appstreamcli $*:"
        echo "$output"
    fi
}
check_metadata() {
    need appstreamcli appstream
    appstream_clean validate --no-net --pedantic --explain "$metainfo"
    appstream_clean validate-tree --no-net --pedantic "$root/usr"
    local kind
    for kind in homepage bugtracker; do
        grep -q "<url type=\"$kind\">https://[^<]*</url>" "$metainfo" || fail "the metadata has no $kind address"
    done
    grep -q '<image type="source" width="[0-9]*" height="[0-9]*">https://[^<]*\.png</image>' "$metainfo" ||
        fail "the metadata has no screenshot"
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
    said=$("$home/.local/bin/falquin" --version | head -n 1)
    [ "$said" = "falquin $version" ] || fail "--version says '$said', not 'falquin $version'"
    rm -rf "$home"
}

# A prefix with a folder of its own and another program's menu entry in place before the
# install; what uninstall.sh removes and what it keeps.
check_uninstall() {
    local prefix=$work/uninstall/prefix record bad status
    rm -rf "$work/uninstall"
    mkdir -p "$prefix/bin" "$prefix/share/applications"
    echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
    install_keeping_manifest cmake --install "$build_dir" --prefix "$prefix" >/dev/null ||
        { fail "cmake --install --prefix $prefix"; return; }
    record=$prefix/share/falquin/install_manifest.txt
    [ -f "$record" ] || { fail "the install wrote no $record"; return; }
    cp "$record" "$work/uninstall/record"

    # Each line is refused, and with it the whole list. The file outside the prefix is one
    # of the check's own, so that a fault removes nothing of the system's.
    echo "not the install's" >"$work/uninstall/outside"
    for bad in "file $work/uninstall/outside" "file $prefix/../outside" "file $prefix/share" \
               "dir $work/uninstall"; do
        { cat "$work/uninstall/record"; echo "$bad"; } >"$record"
        "$source_dir/scripts/uninstall.sh" "$prefix" >"$work/uninstall/log" 2>&1
        status=$?
        [ $status -eq 1 ] || fail "uninstall.sh with '$bad' in the list: status $status, not 1"
        grep -q '^uninstall: refusing: ' "$work/uninstall/log" || fail "uninstall.sh named no refusal for '$bad'"
        [ -x "$prefix/bin/falquin" ] && [ -f "$work/uninstall/outside" ] ||
            { fail "uninstall.sh removed files though it refused '$bad'"; return; }
    done
    cp "$work/uninstall/record" "$record"

    # A second install over the first still leaves the folders the first one made to go.
    install_keeping_manifest cmake --install "$build_dir" --prefix "$prefix" >/dev/null ||
        { fail "the second cmake --install --prefix $prefix"; return; }
    "$source_dir/scripts/uninstall.sh" "$prefix" >"$work/uninstall/log" 2>&1 ||
        { fail "uninstall.sh $prefix:"; cat "$work/uninstall/log"; return; }
    local left
    left=$(cd "$prefix" && find . | sort | tr '\n' ' ')
    [ "$left" = ". ./bin ./share ./share/applications ./share/applications/other.desktop " ] ||
        fail "after uninstall.sh the prefix holds '$left', not what was there before"
    rm -rf "$work/uninstall"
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
    grep -q '^https://' <<<"$(field Homepage)" || fail "Homepage: '$(field Homepage)', not a web address"

    contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    for wanted in ./usr/games/falquin ./usr/share/applications/$app_id.desktop \
                  ./usr/share/metainfo/$app_id.metainfo.xml \
                  ./usr/share/man/man6/falquin.6.gz ./usr/share/doc/falquin/changelog.gz \
                  ./usr/share/doc/falquin/copyright \
                  ./usr/share/icons/hicolor/scalable/apps/$app_id.svg \
                  $(for s in "${icon_sizes[@]}"; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$app_id.png"; done); do
        grep -qxF "$wanted" <<<"$contents" || fail "the package lacks $wanted"
    done
    if grep -F '/share/falquin/' <<<"$contents"; then fail "^ the package holds an install's own list"; fi
    rm -rf "$work/unpacked"
    dpkg-deb -x "$deb" "$work/unpacked" && elf_clean "$work/unpacked/usr/games/falquin" "the package's usr/games/falquin"
    rm -rf "$work/unpacked"
    # Everything lives under /usr: nothing in /usr/local, nothing from the build folder.
    if grep -vE '^\./(usr(/.*)?)?$' <<<"$contents"; then fail "^ outside /usr"; fi
    if grep -E '^\./usr/local(/|$)' <<<"$contents"; then fail "^ under /usr/local"; fi
}

# Every tag fails, down to the pedantic ones.
check_lintian() {
    need lintian lintian
    local output
    output=$(lintian --pedantic --info "$deb" 2>&1 | grep -v '^running with root privileges')
    [ -n "$output" ] && echo "$output"
    if grep -Eq '^[EWIPX]: ' <<<"$output"; then fail "lintian --pedantic found the tags above"; fi
}

installed() { dpkg-query -W -f='${db:Status-Status}' falquin 2>/dev/null | grep -qx installed; }
# apt-get as root: itself when root, else through sudo, which must not ask for a password.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
apt() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -q "$@"; }
root_available() {
    [ ${#as_root[@]} -eq 0 ] && return 0
    command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null && return 0
    fail "installing a package takes root: run as root, or as a user whose sudo asks no password" \
         "(sudo -v first, or a NOPASSWD rule)"
    return 1
}
# The system has one falquin package, which the package and lifecycle checks of every
# checkout on the machine install and remove: they take turns by this lock, for as long
# as the check runs.
system_package_lock=/run/lock/falquin-package-checks
take_system_package() {
    [ -e "$system_package_lock" ] || : >"$system_package_lock" 2>/dev/null
    exec 9<"$system_package_lock" || { fail "cannot open $system_package_lock"; return 1; }
    if ! flock -n 9; then
        step "waiting for another checkout's package checks to end (up to 15 min, $system_package_lock)"
        flock -w 900 9 || { fail "another checkout's package checks held $system_package_lock for 15 min"; return 1; }
    fi
}
check_package() {
    root_available || return
    take_system_package || return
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

# --- The whole life of an install beside the package -------------------------------------

# Everything under PREFIX and in the folders the package fills, one path a line.
snapshot() {  # PREFIX FILE
    local dir
    for dir in "$1" /usr/games /usr/share/applications /usr/share/metainfo /usr/share/icons/hicolor \
               /usr/share/man/man6 /usr/share/doc/falquin /usr/share/falquin; do
        find "$dir" 2>/dev/null
    done | sort >"$2"
}

# The package's files as dpkg installed them: none missing or changed.
package_intact() {  # WHEN
    local changed
    changed=$(dpkg -V falquin 2>&1)
    [ -z "$changed" ] || fail "dpkg -V falquin $1: $changed"
}

# The five steps, as whoever runs this, with BUILD installed under PREFIX; SCRATCH holds
# the package and the logs.
lifecycle_steps() {  # BUILD PREFIX SCRATCH
    local build=$1 prefix=$2 scratch=$3 package
    rm -rf "$scratch"
    mkdir -p "$scratch"
    if [ -e "$prefix/bin/falquin" ] || [ -e "$prefix/share/falquin" ] || installed; then
        fail "Falquin is installed already (under $prefix, or as a package); remove it and run again"
        return
    fi
    snapshot "$prefix" "$scratch/before.txt"

    step "1. installing $build under $prefix (cmake --install)"
    if ! install_keeping_manifest cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
        fail "cmake --install --prefix $prefix:"; cat "$scratch/install.log"; return
    fi
    [ -x "$prefix/bin/falquin" ] || fail "no $prefix/bin/falquin after the install"

    step "2. building the Debian package in $scratch/package (cpack -G DEB)"
    if ! (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package") \
            >"$scratch/cpack.log" 2>&1; then
        fail "cpack -G DEB:"; cat "$scratch/cpack.log"; return
    fi
    package=$(ls "$scratch"/package/falquin_*.deb)

    step "3. installing the package $(basename "$package") (apt-get install)"
    if ! apt install "$package" >"$scratch/apt.log" 2>&1; then
        fail "apt-get install $package:"; cat "$scratch/apt.log"; return
    fi
    package_intact "once installed"
    [ "$(id -u)" -eq 0 ] && refuses_package_files

    step "4. uninstalling what step 1 installed (scripts/uninstall.sh $prefix)"
    "$source_dir/scripts/uninstall.sh" "$prefix" >"$scratch/uninstall.log" 2>&1 ||
        { fail "scripts/uninstall.sh $prefix:"; cat "$scratch/uninstall.log"; }
    [ ! -e "$prefix/bin/falquin" ] || fail "$prefix/bin/falquin is still there after uninstall.sh"
    package_intact "after uninstall.sh"

    step "5. removing the package (apt-get remove falquin)"
    apt remove falquin >"$scratch/apt.log" 2>&1 || { fail "apt-get remove falquin:"; cat "$scratch/apt.log"; }
    if installed; then fail "dpkg still lists falquin as installed after apt-get remove"; fi

    snapshot "$prefix" "$scratch/after.txt"
    if ! diff "$scratch/before.txt" "$scratch/after.txt" >"$scratch/diff.txt"; then
        fail "the files under $prefix and the package's folders are not as before (< before, > after):"
        cat "$scratch/diff.txt"
    fi
    rm -rf "$scratch"
}

# With the package installed, as root: a list that names the package's program, as the
# build folder's install_manifest.txt did once a package build had rewritten it, is
# refused whole, and the package keeps its files.
refuses_package_files() {
    local record_dir=/usr/share/falquin made=
    step "3a. uninstall.sh refuses a list naming the package's /usr/games/falquin"
    [ -d "$record_dir" ] || { mkdir "$record_dir" && made=yes; }
    printf 'file /usr/games/falquin\nfile %s/install_manifest.txt\n' "$record_dir" >"$record_dir/install_manifest.txt"
    if "$source_dir/scripts/uninstall.sh" /usr >"$work/refusal.log" 2>&1; then
        fail "uninstall.sh removed files the package owns:"; cat "$work/refusal.log"
    elif ! grep -q 'refusing: /usr/games/falquin belongs to the package falquin' "$work/refusal.log"; then
        fail "uninstall.sh failed without naming the package's file:"; cat "$work/refusal.log"
    fi
    rm -f "$record_dir/install_manifest.txt"
    [ -z "$made" ] || rmdir "$record_dir"
    package_intact "after uninstall.sh was asked to remove its program"
}

# A throwaway user with sudo that asks no password, who builds a copy of the source as a
# newcomer would and goes through the steps under its own ~/.local.
lifecycle_as_sudo_user() {
    need useradd passwd
    need sudo sudo
    local user=falquin-check-$$ rules=/etc/sudoers.d/falquin-check-$$ home status
    remove_stale_check_users
    step "making the throwaway user $user, with sudo"
    trap 'remove_check_user "$user"' EXIT
    trap 'exit 1' INT TERM
    useradd --create-home --shell /bin/bash "$user" || { fail "useradd $user"; return; }
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$rules" && chmod 0440 "$rules"
    home=$(getent passwd "$user" | cut -d: -f6)
    as_user() {
        runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin \
            FALQUIN_APP_ID="$app_id" FALQUIN_ICON_SIZES="${icon_sizes[*]}" "$@"
    }
    step "copying the source to $home/falquin and building it there as $user (the play preset)"
    tar -C "$source_dir" --exclude='./build*' --exclude=./.git --exclude=node_modules -cf - . |
        as_user tar -C "$home" --one-top-level=falquin -xf -
    if ! as_user sh -c 'cd "$HOME/falquin" && cmake --preset play && cmake --build --preset play --parallel 6' \
            >"$work/user-build.log" 2>&1; then
        fail "$user could not build the play preset:"; tail -n 30 "$work/user-build.log"
    else
        as_user bash "$home/falquin/tests/install/install_check.sh" lifecycle_steps_here \
            "$home/falquin/build-play" "$home/scratch"
        status=$?
        [ $status -eq 0 ] || fail "the steps as $user (status $status, above)"
    fi
    step "removing the user $user, its home and its sudo rule"
    remove_check_user "$user" || fail "userdel --remove $user"
    trap - EXIT INT TERM
    rm -f "$work/user-build.log"
}

remove_check_user() {  # USER
    rm -f "/etc/sudoers.d/$1"
    ! getent passwd "$1" >/dev/null || userdel --remove "$1" 2>/dev/null
}

# A run killed before its end (a timeout) leaves its user behind; it goes once the
# process it is named after has gone.
remove_stale_check_users() {
    local user
    for user in $(getent passwd | cut -d: -f1 | grep -x 'falquin-check-[0-9]*'); do
        kill -0 "${user#falquin-check-}" 2>/dev/null && continue
        step "removing the user $user, left by a run that did not finish"
        remove_check_user "$user"
    done
}

check_lifecycle() {
    need cpack cmake
    need dpkg dpkg
    root_available || return
    take_system_package || return
    step "reading dpkg -V of the whole system, to compare at the end"
    "${as_root[@]}" dpkg -V 2>&1 | sort >"$work/dpkg-before.txt"
    if [ "$(id -u)" -eq 0 ]; then
        lifecycle_steps "$build_dir" /usr/local "$work/lifecycle"
        lifecycle_as_sudo_user
    else
        lifecycle_steps "$build_dir" "$HOME/.local" "$work/lifecycle"
    fi
    step "reading dpkg -V of the whole system again"
    "${as_root[@]}" dpkg -V 2>&1 | sort >"$work/dpkg-after.txt"
    if ! comm -13 "$work/dpkg-before.txt" "$work/dpkg-after.txt" >"$work/dpkg-new.txt" || [ -s "$work/dpkg-new.txt" ]; then
        fail "dpkg -V finds what it did not before:"; cat "$work/dpkg-new.txt"
    fi
    rm -f "$work"/dpkg-*.txt
}

# Run by lifecycle_as_sudo_user, as that user, on its own build.
check_lifecycle_steps_here() {
    lifecycle_steps "$build_dir" "$HOME/.local" "$work"
}

case $check in
    tree | files | program | commandline | entry | metadata | manual | starts | user | uninstall | deb | contents | lintian | \
        package | lifecycle | lifecycle_steps_here) "check_$check" ;;
    *) echo "$0: no check named '$check'" >&2; exit 2 ;;
esac
if [ $failures -ne 0 ]; then
    exit 1
fi
echo "$check: passed"
