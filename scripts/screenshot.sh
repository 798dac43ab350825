#!/usr/bin/env bash
# Takes the picture of the game in play that the README shows:
#   scripts/screenshot.sh OUT.png        (docs/screenshot.png for the README)
# Builds docs/take_screenshot.cpp in the play preset (build-play/) and runs it on Qt's
# offscreen platform: the program's own windows with a fixed seed, played by a fixed list
# of keys and ticks, so the same source gives the same picture.
set -euo pipefail

out=${1:?usage: scripts/screenshot.sh OUT.png}
case $out in /*) ;; *) out=$PWD/$out ;; esac
cd "$(dirname "$0")/.."

scripts/setup.sh run
echo "screenshot: building the screenshot tool in build-play/"
cmake --preset play >/dev/null
cmake --build --preset play --target falquin_screenshot --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# A fresh runtime folder keeps Qt from making its own; the scale factor is the player's
# setting, not the picture's.
env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
    build-play/docs/falquin_screenshot "$out"
echo "screenshot: $out"
