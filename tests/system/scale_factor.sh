#!/usr/bin/env bash
# The real program on a 1280 x 1024 virtual display with the scale factors a user may
# give: the window has the size of the factor used, fits the screen, and a factor that
# was changed says so in one line naming the value given and the value used.
#   scale_factor.sh FALQUIN
# Exits 77 (skipped) when Xvfb or xdotool is missing.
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

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: needs Xvfb and xdotool"
    exit 77
fi

# shellcheck source=../../scripts/display.sh
. "$(dirname "$0")/../../scripts/display.sh"
start_xvfb 1280x1024 "$work" || { echo "FAIL: the virtual display did not start"; exit 1; }
export DISPLAY=$xvfb_display
mkdir -m 700 "$work/runtime"

# The size of the visible window called Falquin, once it is there: "WIDTHxHEIGHT".
window_size() {
    local id
    id=$(falquin_window "$game") || return
    xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p'
}

# check GIVEN SIZE WARNING: GIVEN is QT_SCALE_FACTOR's value ("unset" for none).
check() {
    local given=$1 size=$2 warning=$3 variables=() actual said
    [ "$given" != unset ] && variables=(QT_SCALE_FACTOR="$given")
    # Xvfb now and then refuses a client that connects just after another has gone (seen
    # under the sanitizers); that is the test display's trouble, so such a start is tried
    # again, up to three times.
    for _ in 1 2 3; do
        env -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$work/runtime" "${variables[@]}" \
            "$falquin" >"$work/out" 2>"$work/err" &
        game=$!
        actual=$(window_size)
        kill "$game" 2>/dev/null
        wait "$game" 2>/dev/null
        said=$(cat "$work/out" "$work/err")
        grep -q '^falquin: cannot open the display' <<<"$said" || break
    done
    if [ "$actual" = "$size" ] && [ "$said" = "$warning" ]; then
        echo "PASS: QT_SCALE_FACTOR $given: a $actual window${warning:+, \"$warning\"}"
        return
    fi
    echo "FAIL: QT_SCALE_FACTOR $given: window '${actual:-none}', not $size; said:"
    sed 's/^/    /' <<<"$said"
    failed=1
}

changed() { echo "falquin: QT_SCALE_FACTOR=$1 $2; using $3"; }
not_a_number="is not a number of at least 1"
too_large="would make the window larger than the screen"

#     given   window    warning
check unset   222x338   ""
check 1       222x338   ""
check 2       444x676   ""
check 3       666x1014  ""
check 4       666x1014  "$(changed 4 "$too_large" 3)"
check 1000    666x1014  "$(changed 1000 "$too_large" 3)"
check 1e300   666x1014  "$(changed 1e300 "$too_large" 3)"
check 0       222x338   "$(changed 0 "$not_a_number" 1)"
check -1      222x338   "$(changed -1 "$not_a_number" 1)"
check nan     222x338   "$(changed nan "$not_a_number" 1)"

exit $failed
