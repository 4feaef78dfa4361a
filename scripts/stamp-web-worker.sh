#!/usr/bin/env bash
# Writes the offline copy's worker (web/sw.js) into a built site (default build/web/site) with
# the site's version and each file's SHA-256, so the worker keeps this build's files only. Run by
# scripts/build-web.sh after the files are in place, and by the browser test for a new deploy.
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build/web/site}
files=(index.html app.js quillory.js quillory.wasm quillory.data manifest.webmanifest icon.svg)
for f in "$site"/icon-*.png; do files+=("$(basename "$f")"); done
# The offline copy is replaced whenever any file it holds changes.
version=$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-16)
hashes=$(cd "$site" && for f in "${files[@]}"; do printf '"%s": "%s", ' "$f" "$(sha256sum "$f" | cut -c1-64)"; done)
sed -e "s/^const VERSION = \"dev\";/const VERSION = \"$version\";/" \
    -e "s/^const HASHES = {};/const HASHES = {${hashes%, }};/" web/sw.js > "$site"/sw.js.tmp
mv "$site"/sw.js.tmp "$site"/sw.js
echo "$version"
