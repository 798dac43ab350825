#!/usr/bin/env bash
# Checks that a built Falquin installs like a desktop application:
#   scripts/check-install.sh BUILD_DIR
#
# Installs BUILD_DIR into a scratch folder with `cmake --install --prefix /usr` and checks
# the program, the menu entry, the AppStream metadata, the icons and the manual page;
# installs it again under a user's ~/.local; builds the Debian package with
# `cpack -G DEB`, looks inside it, has lintian check it, and, as root, installs it with
# apt-get, starts the installed program under a virtual display and removes the package.
# Prints one line per check and exits non-zero if any check failed.
set -uo pipefail

app_id=io.github.falquin.Falquin
icon_sizes=(32 64 128 256)

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 BUILD_DIR   (a configured and built Falquin build folder)" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)

failures=0
scratch=$(mktemp -d)
installed_by_us=no

cleanup() {
    if [ "$installed_by_us" = yes ]; then
        echo "note: removing the falquin package installed by this check"
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q falquin >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

pass() { echo "PASS: $1"; }
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
skip() { echo "SKIP: $1"; }
indent() { sed 's/^/    /'; }

# check DESCRIPTION COMMAND...: runs the command, PASS if it succeeds, otherwise FAIL
# followed by what it printed.
check() {
    local description=$1 output
    shift
    if output=$("$@" 2>&1); then
        pass "$description"
    else
        fail "$description"
        [ -n "$output" ] && indent <<<"$output"
    fi
    return 0
}

# png_size FILE: prints WIDTHxHEIGHT of a PNG file, as file(1) reads it. That each larger
# icon is the 32-pixel one enlarged in whole blocks is tst_highdpi's to check, on the very
# function the icon export uses.
png_size() {
    file -b "$1" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'
}

# --- the installed tree ---------------------------------------------------------------

root=$scratch/root
if output=$(DESTDIR=$root cmake --install "$build_dir" --prefix /usr 2>&1); then
    pass "cmake --install $build_dir --prefix /usr into a scratch DESTDIR"
else
    fail "cmake --install $build_dir --prefix /usr into a scratch DESTDIR"
    indent <<<"$output"
    exit 1
fi

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
icon_path() { echo "$root/usr/share/icons/hicolor/$1x$1/apps/$app_id.png"; }

check "program installed as usr/games/falquin" test -x "$root/usr/games/falquin"
check "desktop entry installed as usr/share/applications/$app_id.desktop" test -f "$desktop"
check "AppStream metadata installed as usr/share/metainfo/$app_id.metainfo.xml" test -f "$metainfo"
for size in "${icon_sizes[@]}"; do
    check "icon installed at ${size}x$size in the hicolor theme" test -f "$(icon_path "$size")"
done

# desktop-file-validate exits 0 on warnings, so any warning or error it prints fails too.
desktop_ok() {
    local output
    output=$(desktop-file-validate "$desktop" 2>&1) || { echo "$output"; return 1; }
    if grep -Eiq 'error|warning' <<<"$output"; then echo "$output"; return 1; fi
    [ -n "$output" ] && echo "$output" >&2
    return 0
}
check "desktop-file-validate: no errors or warnings" desktop_ok

# The entry must launch what is installed, show the installed icon and name the game.
desktop_key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
desktop_links() {
    local exec icon
    exec=$(desktop_key Exec)
    icon=$(desktop_key Icon)
    [ "$(desktop_key Name)" = Falquin ] || { echo "Name is '$(desktop_key Name)', not Falquin"; return 1; }
    [ "${exec%% *}" = /usr/games/falquin ] || { echo "Exec '$exec' is not /usr/games/falquin"; return 1; }
    [ -x "$root${exec%% *}" ] || { echo "Exec '$exec' is not an installed program"; return 1; }
    [ "$icon" = "$app_id" ] || { echo "Icon is '$icon', not $app_id"; return 1; }
    grep -qx 'Categories=Game;BlocksGame;' "$desktop" || { echo "Categories is not Game;BlocksGame;"; return 1; }
}
check "desktop entry: Name Falquin, Exec and Icon match the installed files, Categories Game;BlocksGame;" desktop_links

check "appstreamcli validate --no-net --strict: metadata valid" \
    appstreamcli validate --no-net --strict "$metainfo"
check "appstreamcli validate-tree --no-net --strict: metadata and its desktop entry agree" \
    appstreamcli validate-tree --no-net --strict "$root/usr"

# --- the manual page ------------------------------------------------------------------

manual=$root/usr/share/man/man6/falquin.6.gz
check "manual page installed as usr/share/man/man6/falquin.6.gz" test -f "$manual"
# man --warnings sends groff's warnings to standard error; any of them fails.
manual_renders() {
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >"$scratch/manual.txt") || {
        echo "$warnings"; return 1; }
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
    grep -q 'RULES WORTH KNOWING' "$scratch/manual.txt" || { echo "no RULES WORTH KNOWING section"; return 1; }
}
if command -v man >/dev/null 2>&1; then
    check "man --warnings renders falquin(6) with no warning" manual_renders
else
    fail "man is needed to render the manual page (Debian man-db)"
fi

# --- an install for one user ----------------------------------------------------------

# Under any prefix but /usr the program goes to bin, which is on a user's PATH, and the
# menu entry names it there.
home=$scratch/home
user_install() {
    cmake --install "$build_dir" --prefix "$home/.local" >/dev/null || return 1
    [ -x "$home/.local/bin/falquin" ] || { echo "no $home/.local/bin/falquin"; return 1; }
    [ ! -e "$home/.local/games" ] || { echo "$home/.local/games made"; return 1; }
    local found
    found=$(PATH="$home/.local/bin:/usr/bin:/bin" command -v falquin)
    [ "$found" = "$home/.local/bin/falquin" ] || { echo "PATH finds '$found'"; return 1; }
    grep -qx "Exec=$home/.local/bin/falquin" "$home/.local/share/applications/$app_id.desktop" || {
        echo "the menu entry's Exec is not $home/.local/bin/falquin"; return 1; }
    local said
    said=$("$home/.local/bin/falquin" --version)
    [ "$said" = "falquin $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")" ] || {
        echo "--version says '$said'"; return 1; }
}
check "cmake --install --prefix ~/.local: falquin in ~/.local/bin, on PATH, named by the menu entry" user_install

# --- the icons ------------------------------------------------------------------------

for size in "${icon_sizes[@]}"; do
    file=$(icon_path "$size")
    [ -f "$file" ] || continue
    actual=$(png_size "$file")
    if [ "$actual" = "${size}x$size" ]; then
        pass "icon ${size}x$size is a ${size}x$size PNG"
    else
        fail "icon ${size}x$size is a ${size}x$size PNG (it is: ${actual:-$(file -b "$file")})"
    fi
done

# --- the Debian package ---------------------------------------------------------------

arch=$(dpkg --print-architecture)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb=$build_dir/falquin_${version}_$arch.deb
rm -f "$deb"
if output=$(cd "$build_dir" && cpack -G DEB 2>&1) && [ -f "$deb" ]; then
    pass "cpack -G DEB made $(basename "$deb")"
else
    fail "cpack -G DEB made $(basename "$deb")"
    indent <<<"$output"
    exit 1
fi

info=$(dpkg-deb -f "$deb")
field() { sed -n "s/^$1: //p" <<<"$info"; }
package_fields() {
    [ "$(field Package)" = falquin ] || { echo "Package: $(field Package)"; return 1; }
    [ "$(field Version)" = "$version" ] || { echo "Version: $(field Version)"; return 1; }
    [ "$(field Architecture)" = "$arch" ] || { echo "Architecture: $(field Architecture)"; return 1; }
    [ "$(field Section)" = games ] || { echo "Section: $(field Section)"; return 1; }
    [ -n "$(field Maintainer)" ] || { echo "no Maintainer"; return 1; }
    [ -n "$(field Description)" ] || { echo "no Description"; return 1; }
}
check "package fields: falquin $version $arch, section games, maintainer, description" package_fields

depends=$(field Depends)
depends_on() {
    grep -Eq "(^|, )$1( |,|$)" <<<"$depends" || { echo "Depends: $depends"; return 1; }
}
check "package depends on the Qt libraries (found by dpkg-shlibdeps)" depends_on 'libqt6widgets6[a-z0-9]*'
depends_on_fonts() { depends_on fonts-liberation2 && depends_on fonts-nanum; }
check "package depends on the window's fonts, fonts-liberation2 and fonts-nanum" depends_on_fonts
recommends_wayland() { [ "$(field Recommends)" = qt6-wayland ] || { echo "Recommends: $(field Recommends)"; return 1; }; }
check "package recommends qt6-wayland, for Wayland sessions" recommends_wayland

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
package_files() {
    local wanted missing=0
    for wanted in ./usr/games/falquin ./usr/share/applications/$app_id.desktop \
                  ./usr/share/metainfo/$app_id.metainfo.xml \
                  ./usr/share/man/man6/falquin.6.gz ./usr/share/doc/falquin/changelog.gz \
                  $(for s in "${icon_sizes[@]}"; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$app_id.png"; done); do
        grep -qxF "$wanted" <<<"$contents" || { echo "missing $wanted"; missing=1; }
    done
    # Everything lives under /usr: nothing in /usr/local, nothing from the build folder.
    if grep -vE '^\./(usr(/.*)?)?$' <<<"$contents"; then echo "^ outside /usr"; missing=1; fi
    if grep -E '^\./usr/local(/|$)' <<<"$contents"; then echo "^ under /usr/local"; missing=1; fi
    return $missing
}
check "package holds the program, entry, metadata, icons, manual page and changelog under /usr only" package_files

# --- lintian --------------------------------------------------------------------------

# Debian's own package checker: any error or warning fails. Informational tags are
# printed, and one stays: binary-has-unneeded-section .comment, since CPack strips
# with plain strip, which keeps the compiler's version note.
lintian_clean() {
    local output
    output=$(lintian --info "$deb" 2>&1 | grep -v '^running with root privileges')
    [ -n "$output" ] && echo "$output" >&2
    if grep -Eq '^[EW]: ' <<<"$output"; then echo "$output"; return 1; fi
    return 0
}
if command -v lintian >/dev/null 2>&1; then
    check "lintian: no error and no warning on $(basename "$deb")" lintian_clean
else
    fail "lintian is needed to check the package (Debian lintian)"
fi

# --- installing the package and starting the program --------------------------------

# A program that is still running when `timeout` stops it (exit 124) has started; one that
# exits or crashes by itself before then has not.
starts() {
    local program=$1 status
    xvfb-run -a timeout 5 "$program" >"$scratch/start.log" 2>&1
    status=$?
    [ $status -eq 124 ] && return 0
    echo "exit status $status (124 = still running after 5 s)"
    tail -n 20 "$scratch/start.log"
    return 1
}

if ! command -v xvfb-run >/dev/null 2>&1; then
    fail "xvfb-run is needed to start the program (Debian xvfb and xauth)"
elif [ "$(id -u)" -ne 0 ]; then
    skip "installing the package needs root; starting the scratch-installed program instead"
    check "scratch-installed falquin runs for 5 s under xvfb-run" starts "$root/usr/games/falquin"
elif dpkg-query -W -f='${db:Status-Status}' falquin 2>/dev/null | grep -qx installed; then
    fail "a falquin package is installed already; remove it (apt-get remove falquin) and run again"
else
    if output=$(DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" 2>&1); then
        installed_by_us=yes
        pass "apt-get install $(basename "$deb")"
        check "installed falquin is /usr/games/falquin" test -x /usr/games/falquin
        check "installed falquin runs for 5 s under xvfb-run" starts /usr/games/falquin
        if output=$(DEBIAN_FRONTEND=noninteractive apt-get remove -y -q falquin 2>&1); then
            installed_by_us=no
            gone() {
                if dpkg-query -W -f='${db:Status-Status}' falquin 2>/dev/null | grep -qx installed; then
                    echo "dpkg still lists falquin as installed"; return 1
                fi
                local f
                for f in /usr/games/falquin /usr/share/applications/$app_id.desktop \
                         /usr/share/metainfo/$app_id.metainfo.xml; do
                    [ ! -e "$f" ] || { echo "$f is still there"; return 1; }
                done
            }
            check "apt-get remove falquin: package and its files gone" gone
        else
            fail "apt-get remove falquin"
            indent <<<"$output"
        fi
    else
        fail "apt-get install $(basename "$deb")"
        indent <<<"$output"
    fi
fi

if [ $failures -eq 0 ]; then
    echo "check-install: all checks passed"
else
    echo "check-install: $failures check(s) failed"
    exit 1
fi
