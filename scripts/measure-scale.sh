#!/usr/bin/env bash
# Measures the window size and the peak memory of the game at the scale factors a user
# may give, beside a plain start, on a 1280 x 1024 virtual display:
#   scripts/measure-scale.sh [FALQUIN] [RUNS]
# Without FALQUIN it builds the game in the play preset first and measures
# build-play/ui/falquin; RUNS defaults to 5. Needs Xvfb and xdotool (scripts/setup.sh
# test installs them). Each run starts the program,
# waits for its window, lets it stand for SETTLE seconds (3 by default: long enough to
# see memory that keeps growing) and reads the peak resident memory (VmHWM in
# /proc/PID/status) before stopping it. Prints the median of the runs for each factor.
set -euo pipefail
cd "$(dirname "$0")/.."

falquin=${1:-}
runs=${2:-5}
if [ -z "$falquin" ]; then
    scripts/setup.sh run
    scripts/build.sh play >/dev/null
    falquin=build-play/ui/falquin
fi
if [ ! -x "$falquin" ]; then
    echo "measure-scale: no program at $falquin; build one first (scripts/build.sh play)" >&2
    exit 1
fi
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "measure-scale: $tool is needed (scripts/setup.sh test)" >&2; exit 1; }
done
settle=${SETTLE:-3}
factors=(plain 0 -1 3 1000)

# shellcheck source=display.sh
. scripts/display.sh
work=$(mktemp -d)
xvfb_pid=
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb 1280x1024 "$work" || { echo "measure-scale: the virtual X server did not start" >&2; exit 1; }
export DISPLAY=$xvfb_display
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# One run: prints "WIDTHxHEIGHT KIB".
measure() {
    local factor=$1 variables=() id="" size
    [ "$factor" != plain ] && variables=(QT_SCALE_FACTOR="$factor")
    env -u QT_SCALE_FACTOR "${variables[@]}" "$falquin" 2>/dev/null &
    local game=$!
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name '^Falquin$' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
        sleep 0.05
    done
    if [ -z "$id" ]; then
        echo "measure-scale: $falquin showed no window within 15 s at QT_SCALE_FACTOR=$factor" >&2
        kill "$game" 2>/dev/null
        exit 1
    fi
    sleep "$settle"
    size=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p')
    echo "$size $(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")"
    kill "$game"
    wait "$game" 2>/dev/null || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-18s %-10s %s\n' "QT_SCALE_FACTOR" "window" "peak memory (median of $runs runs)"
for factor in "${factors[@]}"; do
    : >"$work/results"
    for _ in $(seq "$runs"); do measure "$factor" >>"$work/results"; done
    size=$(awk '{ print $1 }' "$work/results" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')
    peak=$(awk '{ print $2 }' "$work/results" | median)
    printf '%-18s %-10s %s MiB\n' "$factor" "$size" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
done
