#!/usr/bin/env bash
# Installs what is missing, builds every target under the sanitizers and runs every test,
# including the bounded fuzz runs. Set QUILLORY_WERROR=ON to treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
werror=${QUILLORY_WERROR:-OFF}
cmake --preset debug -G Ninja -DQUILLORY_WERROR="$werror" >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 600
if [ -d fuzz ] && ls fuzz/*.cpp >/dev/null 2>&1; then
  cmake --preset fuzz -G Ninja -DQUILLORY_WERROR="$werror" >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  ctest --preset fuzz -j "$jobs" --timeout 600
fi
