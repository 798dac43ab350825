#!/usr/bin/env bash
# Measures the browser version: builds the page (scripts/build-web.sh), then, in headless
# Chromium on the loopback address, its compressed size, the first frame of the glass,
# key press to changed pixels against the browser's frame, and the tick period.
#   scripts/bench-web.sh [LOADS]      (page loads for the first frame, default 10)
# About half a minute. Needs chromium, chromium-driver and python3-selenium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
scripts/setup.sh test
/usr/bin/python3 bench/web/measure_page.py build-web/web/site "${1:-10}"
