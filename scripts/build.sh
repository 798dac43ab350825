#!/usr/bin/env bash
# Configures and builds Falquin with a configure preset of CMakePresets.json (dev, play,
# test, ci, sanitize, release, or web from web/WebPresets.json; dev when none is given),
# passing any further arguments to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-dev}
shift $(( $# > 0 ? 1 : 0 ))

case $preset in
    dev) folder=build ;;
    release) folder=build-bench ;;
    *) folder=build-$preset ;;
esac
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
echo "build: configuring the $preset preset in $folder/"
cmake --preset "$preset" "$@"
echo "build: building in $folder/ with $jobs jobs"
cmake --build --preset "$preset" --parallel "$jobs"
