#!/usr/bin/env bash
# Installs what is missing, builds Falquin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
scripts/build.sh dev -DFALQUIN_TESTS=OFF -DFALQUIN_BENCH=OFF >/dev/null
exec build/ui/falquin
