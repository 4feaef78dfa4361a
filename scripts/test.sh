#!/usr/bin/env bash
# Installs what is missing, builds every target of the debug preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test, then builds the fuzz targets and runs each for a
# bounded number of inputs, and last builds the web version and plays it in headless Chromium
# (scripts/test-web.sh). Set QUILLORY_WERROR=ON to treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
# A run from a clean clone leaves about 4.5 GiB of builds under build/ and needs some room besides;
# what build/ holds already counts towards it.
need_kib=$((6 * 1024 * 1024))
free_kib=$(df -Pk . | awk 'NR == 2 {print $4}')
held_kib=$(du -sk build 2>/dev/null | cut -f1) || held_kib=0
echo "Free disk space: $(df -Ph . | awk 'NR == 2 {print $4}'); build/ holds $(( held_kib / 1024 )) MiB"
if [ $(( free_kib + held_kib )) -lt $need_kib ]; then
  echo "Not enough free disk space: a run needs about $(( need_kib / 1024 / 1024 )) GiB for build/ and has" \
       "$(( (free_kib + held_kib) / 1024 )) MiB. Free some space and run again." >&2
  exit 1
fi
trap 'echo "Free disk space at the end: $(df -Ph . | awk "NR == 2 {print \$4}")"' EXIT
scripts/install-deps.sh
jobs=$(nproc)
werror=${QUILLORY_WERROR:-OFF}
cmake --preset debug -G Ninja -DQUILLORY_WERROR="$werror" >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 600
cmake --preset fuzz -G Ninja -DQUILLORY_WERROR="$werror" >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs" --timeout 600
# The browser's replay codes are checked against the simulator this run has just built and tested.
JOBS="$jobs" QUILLORY_WERROR="$werror" QUILLORY_SIM="${QUILLORY_SIM:-build/debug/app/quillory-sim}" scripts/test-web.sh
