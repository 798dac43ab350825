#!/usr/bin/env bash
# The real program started as a user may start it: with --help, --version or a wrong
# argument, where no display is set, where the display or platform asked for is not
# there, and with -display naming a display that works while DISPLAY is unset.
#   startup.sh FALQUIN VERSION
# Every case that cannot start must end with its status and one or two lines that name
# what was asked for: no abort, no core dump, no message of the toolkit's. Exits 77
# (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

falquin=$1
version=$2
failed=0
work=$(mktemp -d)
xvfb_pid=

cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number from FIRST on with no server: no socket and no lock file for it.
free_display() {
    local n
    for n in $(seq "$1" $(($1 + 100))); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
    done
}
nothing=$(free_display 8765)
nothing_else=$(free_display $((${nothing#:} + 1)))

mkdir -m 700 "$work/runtime"

# check NAME STATUS STREAM PATTERN [VAR=VALUE ...] -- [ARGUMENT ...]
# Runs the program with a clean window-system environment plus the variables given,
# and wants STATUS, STREAM (out or err) matching PATTERN as a whole, the other stream
# empty, and at most two lines.
check() {
    local name=$1 status=$2 stream=$3 pattern=$4
    shift 4
    local variables=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do variables+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR \
        XDG_RUNTIME_DIR="$work/runtime" "${variables[@]}" \
        timeout 20 "$falquin" "$@" >"$work/out" 2>"$work/err"
    local actual=$? written silent
    if [ "$stream" = out ]; then written=$(cat "$work/out"); silent=$(cat "$work/err")
    else written=$(cat "$work/err"); silent=$(cat "$work/out"); fi
    local problem=
    if [ "$actual" -ne "$status" ]; then problem="exit status $actual, not $status"
    # shellcheck disable=SC2053
    elif [[ $written != $pattern ]]; then problem="std$stream does not match: $pattern"
    elif [ -n "$silent" ]; then problem="the other stream is not empty"
    elif [ "$stream" = err ] && [ "$(wc -l <"$work/err")" -gt 2 ]; then problem="more than two lines"
    fi
    if [ -z "$problem" ]; then
        echo "PASS: $name"
        return
    fi
    echo "FAIL: $name: $problem"
    sed 's/^/    out: /' "$work/out"
    sed 's/^/    err: /' "$work/err"
    failed=1
}

see_help="; see 'falquin --help'"
no_display_remedy="run it under a desktop session, or headless with: xvfb-run $falquin"
platforms="the platforms there are: *offscreen*xcb*"

#     name                            status stream pattern                                                         environment -- arguments
check "--help"                        0 out "Usage: falquin [[]options[]]"$'\n'"*Left, Right*-display DISPLAY*" -- --help
check "-h"                            0 out "Usage: falquin [[]options[]]"$'\n'"*"                              -- -h
check "--version"                     0 out "falquin $version"$'\n'"Copyright (C) *NO WARRANTY*"                  -- --version
check "-v"                            0 out "falquin $version"$'\n'"Copyright (C) *NO WARRANTY*"                  -- -v
check "a stray argument"              2 err "falquin: unexpected argument 'garbage'$see_help"                   -- garbage
check "an unknown option"             2 err "falquin: unknown option '--frobnicate'$see_help"                   -- --frobnicate
check "no display at all"             1 err "falquin: no display found; $no_display_remedy"                     --
check "DISPLAY with no server"        1 err "falquin: cannot open the display \"$nothing\" (asked for by DISPLAY)" DISPLAY="$nothing" --
check "-display with no server"       1 err "falquin: cannot open the display \"$nothing\" (asked for by -display)" -- -display "$nothing"
check "-display over DISPLAY"         1 err "falquin: cannot open the display \"$nothing\" (asked for by -display)" DISPLAY="$nothing_else" -- -display "$nothing"
check "X11 asked for, no display"     1 err "falquin: cannot open an X display: DISPLAY is not set and -display is not given; $no_display_remedy" QT_QPA_PLATFORM=xcb --
check "QT_QPA_PLATFORM unknown"       1 err "falquin: there is no platform \"nonsense\" (asked for by QT_QPA_PLATFORM); $platforms" QT_QPA_PLATFORM=nonsense --
check "-platform unknown"             1 err "falquin: there is no platform \"nonsense\" (asked for by -platform); $platforms" -- -platform nonsense
check "Wayland with no compositor"    1 err "falquin: the platform \"wayland\" (asked for by QT_QPA_PLATFORM) cannot start: no Wayland compositor answers at \"wayland-0\" (WAYLAND_DISPLAY is not set)" QT_QPA_PLATFORM=wayland --
check "WAYLAND_DISPLAY with no compositor" 1 err "falquin: the platform \"wayland\" (asked for by -platform) cannot start: no Wayland compositor answers at \"falquin-nowhere\"" WAYLAND_DISPLAY=falquin-nowhere -- -platform wayland

# --- -display naming a display that works, with DISPLAY unset ---------------------------

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: -display with a server there (needs Xvfb and xdotool)"
    [ $failed -eq 0 ] && exit 77
    exit 1
fi

# shellcheck source=../../scripts/display.sh
. "$(dirname "$0")/../../scripts/display.sh"
start_xvfb 1280x1024 "$work" || { echo "FAIL: the virtual display did not start"; exit 1; }
display=$xvfb_display

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
    "$falquin" -display "$display" >"$work/out" 2>"$work/err" &
game=$!
shown=no
DISPLAY=$display falquin_window "$game" >/dev/null && shown=yes
kill "$game" 2>/dev/null
wait "$game" 2>/dev/null
if [ $shown = yes ]; then
    echo "PASS: -display $display with DISPLAY unset shows the window"
else
    echo "FAIL: -display $display with DISPLAY unset shows no window"
    sed 's/^/    err: /' "$work/err"
    failed=1
fi

exit $failed
