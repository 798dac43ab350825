#!/usr/bin/env bash
# Installs what is missing, builds Falquin with its tests and runs every test.
#   scripts/test.sh              a normal build in build-test/
#   scripts/test.sh --sanitize   with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-test
options=()
if [ "${1:-}" = --sanitize ]; then
    build_dir=build-sanitize
    options=(-DFALQUIN_SANITIZE=ON -DFALQUIN_BENCH=OFF)
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi

scripts/setup.sh test
scripts/build.sh "$build_dir" "${options[@]}"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
