#!/usr/bin/env bash
# Configures and builds Falquin with a preset from CMakePresets.json (dev, test, sanitize
# or release; dev when none is given), passing any further arguments to CMake. Warnings
# are errors when CI is set.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-dev}
shift $(( $# > 0 ? 1 : 0 ))
werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake --preset "$preset" -DFALQUIN_WERROR="$werror" "$@"
cmake --build --preset "$preset" --parallel "$(nproc)"
