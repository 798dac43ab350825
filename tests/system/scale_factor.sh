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

# The window at factor 1 gives the sizes of the others: each factor's is that many times
# as large, and the largest that fits the 1280 x 1024 screen is what a larger one becomes.
measure() {
    env -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$work/runtime" QT_SCALE_FACTOR=1 "$falquin" >/dev/null 2>&1 &
    game=$!
    window_size
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
}
# As in check, a start the display refused is tried again.
for _ in 1 2 3; do
    base=$(measure)
    [[ $base =~ ^[0-9]+x[0-9]+$ ]] && break
done
if ! [[ $base =~ ^([0-9]+)x([0-9]+)$ ]]; then
    echo "FAIL: the window at factor 1 did not show: '${base:-none}'"
    exit 1
fi
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
times() { echo "$((width * $1))x$((height * $1))"; }
largest=$((1280 / width < 1024 / height ? 1280 / width : 1024 / height))
if [ "$largest" -lt 2 ]; then
    echo "FAIL: a ${base} window fits the screen only once; the test needs it twice"
    exit 1
fi

# check_whole FACTOR: a whole factor given is used where it fits, else the largest that does.
check_whole() {
    if [ "$1" -le "$largest" ]; then
        check "$1" "$(times "$1")" ""
    else
        check "$1" "$(times "$largest")" "$(changed "$1" "$too_large" "$largest")"
    fi
}

check unset   "$(times 1)"        ""
for factor in $(printf "%s\n" 1 2 3 4 $((largest + 1)) | sort -un); do check_whole "$factor"; done
check 1000    "$(times "$largest")" "$(changed 1000 "$too_large" "$largest")"
check 1e300   "$(times "$largest")" "$(changed 1e300 "$too_large" "$largest")"
check 0       "$(times 1)"        "$(changed 0 "$not_a_number" 1)"
check -1      "$(times 1)"        "$(changed -1 "$not_a_number" 1)"
check nan     "$(times 1)"        "$(changed nan "$not_a_number" 1)"

exit $failed
