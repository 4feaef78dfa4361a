#!/usr/bin/env bash
# Serves the web build (scripts/build-web.sh) on the loopback address only: http://127.0.0.1:PORT/
# (default port 8080; the first argument changes it).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
site=build/web/site
if [ ! -f "$site/index.html" ]; then
  echo "No web build in $site; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "Quillory on http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
