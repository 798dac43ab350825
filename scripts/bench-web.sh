#!/usr/bin/env bash
# Measures the browser version against a floor: builds the page (scripts/build-web.sh),
# then, in headless Chromium on the loopback address, its compressed size, the first
# frame with the glass on the screen (cold and warm) and key press to the displayed
# frame, each beside a bare page of the same size that draws the same glass without the
# module, with the ratios; and the JS heap over games in a row. Then, on Chromium and
# Firefox, first contentful paint and first drawing (cold and warm) and CPU at level 7's
# pace, each interleaved with the floor (bench/web/page_floor.py).
#   scripts/bench-web.sh [LOADS] [GAMES]   (defaults 10 loads of each kind, 1000 games)
# About twenty minutes with the defaults. Needs what scripts/setup.sh test installs.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "bench-web: building the page in build-web/"
scripts/build-web.sh >/dev/null
scripts/setup.sh test
echo "bench-web: measuring the page and the floor in headless Chromium (about ten minutes)"
/usr/bin/python3 bench/web/measure_page.py build-web/web/site "${1:-10}" "${2:-1000}"
echo "bench-web: the page and the floor on Chromium and Firefox: paints and CPU at level 7"
/usr/bin/python3 bench/web/page_floor.py build-web/web/site "${1:-10}"
