#!/usr/bin/env bash
# Installs what is missing, builds Falquin with its tests and runs every test.
#   scripts/test.sh              the test preset, in build-test/
#   scripts/test.sh --sanitize   the sanitize preset (AddressSanitizer and
#                                UndefinedBehaviorSanitizer), in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

preset=test
if [ "${1:-}" = --sanitize ]; then
    preset=sanitize
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi

scripts/setup.sh test
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)"
