#!/usr/bin/env bash
# The real program where the platform starts but cannot show the window, where too few
# files may be open, and on a platform that lists no fonts: each case that cannot start
# ends with status 1 and exactly one line that names the cause; the one that can says
# nothing.
#   startup_failures.sh FALQUIN
set -uo pipefail

falquin=$1
failed=0
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
limited=()  # a command that runs the program under a limit, for the case that sets one

# fails NAME PATTERN [VAR=VALUE ...] -- [ARGUMENT ...]: status 1 within 60 s, nothing on
# standard output, and standard error one line matching PATTERN.
fails() {
    local name=$1 pattern=$2
    shift 2
    local variables=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do variables+=("$1"); shift; done
    shift
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "${variables[@]}" \
        timeout 60 "${limited[@]}" "$falquin" "$@" >"$work/out" 2>"$work/err"
    local status=$? problem=
    if [ $status -eq 124 ]; then problem="still running after 60 s"
    elif [ $status -ne 1 ]; then problem="exit status $status, not 1"
    elif [ -s "$work/out" ]; then problem="standard output is not empty"
    elif [ "$(wc -l <"$work/err")" -ne 1 ]; then problem="$(wc -l <"$work/err") lines, not one"
    # shellcheck disable=SC2053
    elif [[ $(cat "$work/err") != $pattern ]]; then problem="standard error does not match: $pattern"
    fi
    report "$name" "$problem"
}

report() {
    if [ -z "$2" ]; then echo "PASS: $1"; return; fi
    echo "FAIL: $1: $2"
    sed 's/^/    out: /' "$work/out"
    sed 's/^/    err: /' "$work/err"
    failed=1
}

if [ -e /dev/fb0 ]; then
    echo "SKIP: linuxfb with no frame buffer (this machine has /dev/fb0)"
else
    fails "-platform linuxfb, no frame buffer" \
        'falquin: the platform "linuxfb" (asked for by -platform) finds no screen: ?*' -- -platform linuxfb
    fails "QT_QPA_PLATFORM=linuxfb, no frame buffer" \
        'falquin: the platform "linuxfb" (asked for by QT_QPA_PLATFORM) finds no screen: ?*' QT_QPA_PLATFORM=linuxfb --
fi
fails "-platform vkkhrdisplay" \
    'falquin: the platform "vkkhrdisplay" (asked for by -platform) shows Vulkan surfaces only, *' -- -platform vkkhrdisplay

# minimal lists no fonts and shows nothing: the program runs, and says nothing of fonts.
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" timeout 3 "$falquin" -platform minimal \
    >"$work/out" 2>"$work/err"
status=$?
problem=
if [ $status -ne 124 ]; then problem="ended with status $status within 3 s"
elif [ -s "$work/err" ] || [ -s "$work/out" ]; then problem="it wrote something"; fi
report "-platform minimal runs and says nothing" "$problem"

if ! command -v Xvfb >/dev/null || ! command -v prlimit >/dev/null; then
    echo "SKIP: ulimit -n 5 (needs Xvfb and prlimit)"
    [ $failed -eq 0 ] && exit 77
    exit 1
fi
# shellcheck source=../../scripts/display.sh
. "$(dirname "$0")/../../scripts/display.sh"
start_xvfb 1280x1024 "$work" || { echo "FAIL: the virtual display did not start"; exit 1; }
# The limit counts the descriptors already open, standard input, output and error at least.
limited=(prlimit --nofile=5 --)
fails "ulimit -n 5 on a display that is there" \
    'falquin: too few file descriptors: it may open [0-2] more files (ulimit -n is 5) and its window needs *' \
    DISPLAY="$xvfb_display" --
# An address space too small for the window: the toolkit would blame the display, or
# abort where an allocation of its own fails. The smallest limit (ulimit -v) under which
# the program still runs at all (--version), found by halving, leaves no room for the
# window, whatever the build. Below it the libraries' own start-up fails before the
# program's first line runs. AddressSanitizer's shadow memory needs far more than any
# such limit, so a sanitized build cannot start under one at all.
loads_under() {
    prlimit --as=$(($1 * 1024)) -- timeout 10 "$falquin" --version >/dev/null 2>&1
}
if ldd "$falquin" | grep -q libasan; then
    echo "PASS: a small address space: not tried, a sanitized build cannot start under ulimit -v"
else
    low=1000 high=400000
    while [ $((high - low)) -gt 250 ]; do
        middle=$(((low + high) / 2))
        if DISPLAY="$xvfb_display" loads_under $middle; then high=$middle; else low=$middle; fi
    done
    limited=(prlimit --as=$((high * 1024)) --)
    fails "ulimit -v $high, the least under which --version runs, on a display that is there" \
        "falquin: out of memory: its address space is limited to $high KiB (ulimit -v)" \
        DISPLAY="$xvfb_display" --
fi
exit $failed
