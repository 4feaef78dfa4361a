#!/usr/bin/env bash
# Installs what is missing, builds every target of the debug preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test, then builds the fuzz targets and runs each for a
# bounded number of inputs, and last builds the web version and plays it in headless Chromium
# (scripts/test-web.sh). Set QUILLORY_WERROR=ON to treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
werror=${QUILLORY_WERROR:-OFF}
cmake --preset debug -G Ninja -DQUILLORY_WERROR="$werror" >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 600
cmake --preset fuzz -G Ninja -DQUILLORY_WERROR="$werror" >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs" --timeout 600
JOBS="$jobs" QUILLORY_WERROR="$werror" scripts/test-web.sh
