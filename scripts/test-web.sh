#!/usr/bin/env bash
# Builds the web version (scripts/build-web.sh) and runs the browser test in headless Chromium:
# installs Debian's chromium, node and npm when missing, and playwright-core from npm (which
# never downloads a browser of its own). Screenshots go to build/web/screenshots, or to the
# folder given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
# Node may come from elsewhere than Debian (with its own npm): only what is missing is installed.
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] || scripts/install-deps.sh "${missing[@]}"
scripts/build-web.sh
# The simulator plays the games whose codes the browser plays back.
if [ -z "${QUILLORY_SIM:-}" ]; then
  cmake --preset release -G Ninja >/dev/null
  cmake --build --preset release --target quillory-sim -j "${JOBS:-2}"
  export QUILLORY_SIM=build/release/app/quillory-sim
fi
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
shots=(--shots "${1:-build/web/screenshots}")
CHROMIUM=${CHROMIUM:-$(command -v chromium)} node tests/web/web.test.js "${shots[@]}"
