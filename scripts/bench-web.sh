#!/usr/bin/env bash
# Builds the web version and reports its speed in headless Chromium (bench/web/bench.js): time
# to the first frame and to the first playable frame, frame times idle, while playing and while
# a popup opens and closes, and what the slow frames did (--share-steps also steps the canvas's
# share during play).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
CHROMIUM=${CHROMIUM:-$(command -v chromium)} node bench/web/bench.js "$@"
