#!/usr/bin/env bash
# Installs what is missing, builds the game alone (the play preset, in build-play/) and
# starts it, passing on any arguments. The build's own output goes to build-play/build.log,
# and to the terminal only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
mkdir -p build-play
log=build-play/build.log
echo "run: building the game in build-play/ (10 to 30 s the first time; the log is $log)"
if ! scripts/build.sh play >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "run: the build failed; the end of $log is above" >&2
    exit 1
fi
echo "run: starting build-play/ui/falquin"
exec build-play/ui/falquin "$@"
