#!/usr/bin/env bash
# Builds the web version (scripts/build-web.sh) and runs the browser test in headless Chromium:
# installs Debian's chromium, node and npm when missing, and playwright-core from npm (which
# never downloads a browser of its own). Screenshots go to build/web/screenshots, or to the
# folder given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(chromium nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
scripts/build-web.sh
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
shots=(--shots "${1:-build/web/screenshots}")
CHROMIUM=${CHROMIUM:-$(command -v chromium)} node tests/web/web.test.js "${shots[@]}"
