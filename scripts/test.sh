#!/usr/bin/env bash
# Installs what is missing, builds Falquin and the page with their tests and runs every
# test, through the workflow presets of CMakePresets.json:
#   scripts/test.sh              the test workflow in build-test/, then web in build-web/
#   scripts/test.sh ci           the same with warnings as errors (ci in build-ci/, then
#                                web-ci in build-web-ci/), as CI runs it
#   scripts/test.sh sanitize     the desktop tests under AddressSanitizer and
#                                UndefinedBehaviorSanitizer, in build-sanitize/
# Builds and tests run on every core; CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# say otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

set -- "${1:-test}"
case "$1" in
    test) workflows=(test web) ;;
    ci) workflows=(ci web-ci) ;;
    sanitize) workflows=(sanitize) ;;
    *) echo "usage: $0 [test|ci|sanitize]" >&2; exit 2 ;;
esac

scripts/setup.sh test
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for workflow in "${workflows[@]}"; do
    cmake --workflow --preset "$workflow"
done
if [ "$1" != sanitize ] && ! ctest --preset "$1" -N -R '^install_package$' | grep -q install_package; then
    echo "test.sh: the test that installs the Debian package needs root and is left out here;" \
         "run scripts/test.sh as root to include it"
fi
