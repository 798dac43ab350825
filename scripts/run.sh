#!/usr/bin/env bash
# Installs what is missing, builds the game alone (the play preset, in build-play/) and
# starts it, passing on any arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
scripts/build.sh play >/dev/null
exec build-play/ui/falquin "$@"
