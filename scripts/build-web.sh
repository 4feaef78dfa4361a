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
cp web/index.html web/app.js web/manifest.webmanifest "$site"/
cp assets/art/splash_logo.svg "$site"/icon.svg
cp "$out"/quillory.js "$out"/quillory.wasm "$out"/quillory.data "$site"/
# The offline copy is replaced whenever any file it holds changes.
version=$(cat "$site"/index.html "$site"/app.js "$site"/quillory.js "$site"/quillory.wasm "$site"/quillory.data \
            "$site"/manifest.webmanifest | sha256sum | cut -c1-16)
sed "s/^const VERSION = \"dev\";/const VERSION = \"$version\";/" web/sw.js > "$site"/sw.js.tmp
mv "$site"/sw.js.tmp "$site"/sw.js
echo "Web build ready in $site (version $version); serve it with scripts/serve-web.sh"
