#!/usr/bin/env bash
# Configures and builds Falquin in build/ (or the folder given as the first argument),
# passing any further arguments to CMake. Warnings are errors when CI is set.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift $(( $# > 0 ? 1 : 0 ))
werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFALQUIN_WERROR="$werror" "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
