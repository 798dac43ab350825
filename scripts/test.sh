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
# The install checks install the package through sudo when not run as root: asking for
# the password once here keeps them from failing on it later.
if [ "$(id -u)" -ne 0 ] && [ "$1" != sanitize ] && ! sudo -n true 2>/dev/null; then
    if command -v sudo >/dev/null 2>&1; then
        echo "test.sh: the install checks install the Debian package through sudo; asking for your password now"
        sudo -v || echo "test.sh: without sudo the checks that install the Debian package will fail"
    else
        echo "test.sh: there is no sudo here, so the checks that install the Debian package will fail"
    fi
fi
for workflow in "${workflows[@]}"; do
    echo "test.sh: configuring, building and running the $workflow tests in build-$workflow/" \
         "(cmake --workflow --preset $workflow)"
    cmake --workflow --preset "$workflow"
done
