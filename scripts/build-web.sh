#!/usr/bin/env bash
# Builds the browser version into build/web/site (served by scripts/serve-web.sh): installs the
# Debian packages it needs when missing (emscripten and the header-only libraries; nothing is
# downloaded at build time), builds with emcmake/emmake in build/web and puts the page, the
# game and its assets side by side. JOBS sets the parallel build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh emscripten node-acorn cmake ninja-build nlohmann-json3-dev libstb-dev fonts-dejavu-core python3
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-2}
# Only a given QUILLORY_WERROR changes the configuration (a change rebuilds everything).
options=()
[ -n "${QUILLORY_WERROR:-}" ] && options+=(-DQUILLORY_WERROR="$QUILLORY_WERROR")
emcmake cmake --preset web -G Ninja "${options[@]}" >/dev/null
emmake cmake --build --preset web -j "$jobs"

out=build/web/app/quillory-web
site=build/web/site
mkdir -p "$site"
cp web/index.html web/app.js web/manifest.webmanifest web/icon-*.png "$site"/
cp assets/art/splash_logo.svg "$site"/icon.svg
cp "$out"/quillory.js "$out"/quillory.wasm "$out"/quillory.data "$site"/
version=$(scripts/stamp-web-worker.sh "$site")
echo "Web build ready in $site (version $version); serve it with scripts/serve-web.sh"
