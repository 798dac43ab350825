#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten (the web preset): the page, its
# script and its module in build-web/web/site/, ready for any static file server.
# Serve it with: python3 -m http.server -d build-web/web/site -b 127.0.0.1 8000
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
scripts/build.sh web
echo "build-web: the page is in build-web/web/site/"
