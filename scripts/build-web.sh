#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten: the page, its script and its
# module in BUILD_DIR/web/site/, ready for any static file server.
#   scripts/build-web.sh [BUILD_DIR]      (default build-web)
# Serve it with: python3 -m http.server -d build-web/web/site -b 127.0.0.1 8000
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web

build=${1:-build-web}
# em++ runs its JavaScript tools under node; Debian's node finds their modules in
# /usr/share/nodejs by itself, another node is told where they are.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
cmake --build "$build" -j"$(nproc)"
echo "build-web: the page is in $build/web/site/"
