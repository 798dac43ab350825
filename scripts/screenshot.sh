#!/usr/bin/env bash
# Takes a picture of the game in play, from the program itself, on a virtual display.
#   scripts/screenshot.sh OUT.png [FALQUIN]
# FALQUIN defaults to build/ui/falquin, or build-test/ui/falquin when only that one is
# built; this script builds nothing. Needs xvfb-run (Debian xvfb), xdotool and import
# (Debian imagemagick).
set -euo pipefail
# shellcheck source=display.sh
. "$(dirname "$0")/display.sh"

if [ "${1:-}" = --play ]; then
    out=$2 bin=$3
    # Qt wants a private runtime folder; a fresh one keeps it from making its own.
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    "$bin" &
    game=$!
    trap 'kill $game 2>/dev/null || true' EXIT

    window=$(falquin_window $game)
    xdotool windowfocus --sync "$window"

    # Start: the first figure enters 550 ms later, and each tick brings a figure one row
    # down. Steer each figure to its own place and drop it; the next one enters at the
    # next tick.
    xdotool key alt+s
    sleep 1
    for moves in "Left Left Left Left" "Right Right Right Right" "Up Left Left" \
                 "Up Right Right" "Left Left Left Left Up" "Right Right Right Right Up" \
                 "Up" "Left Left Left Up Up"; do
        # shellcheck disable=SC2086
        xdotool key --delay 60 $moves space
        sleep 0.8
    done
    # Let the last figure fall a few rows, so one is in the air; by then the read-outs
    # show the points of the drops.
    xdotool key Left Up
    sleep 1.8
    import -window "$window" "$out"

    # End the way a player does: Close, answered Yes.
    xdotool key alt+c
    question=$(falquin_window $game "$window") && xdotool windowfocus --sync "$question" && xdotool key Return
    wait $game || true
    trap - EXIT
    rm -rf "$XDG_RUNTIME_DIR"
    exit 0
fi

out=${1:?usage: scripts/screenshot.sh OUT.png [FALQUIN]}
bin=${2:-}
case $out in /*) ;; *) out=$PWD/$out ;; esac
case $bin in /* | "") ;; *) bin=$PWD/$bin ;; esac
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$self")/.."
if [ -z "$bin" ]; then
    for candidate in build/ui/falquin build-test/ui/falquin; do
        [ -x "$candidate" ] && { bin=$PWD/$candidate; break; }
    done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
    echo "screenshot: no program built; run scripts/build.sh first" >&2
    exit 1
fi
for tool in xvfb-run xdotool import; do
    command -v $tool >/dev/null 2>&1 || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

rm -f "$out"
# A screen a little larger than the window, which is fixed at 222 x 338.
xvfb_run 320x400 bash "$self" --play "$out" "$bin"
[ -s "$out" ] || { echo "screenshot: no picture was taken" >&2; exit 1; }
echo "screenshot: $out"
