#!/usr/bin/env bash
# Measures the desktop game in a virtual display: how soon the splash shows, the CPU it takes
# while nothing on screen moves and while the rotate hint bobs, and its peak memory.
#   scripts/bench-desktop.sh            # release build, one run
#   RUNS=3 scripts/bench-desktop.sh     # several runs, one line each
# Needs Xvfb (scripts/install-deps.sh) and the release build. The display is
# software GL (llvmpipe), so a moving picture costs far more CPU than on a phone's GPU.
set -euo pipefail
cd "$(dirname "$0")/.."
APP=${APP:-build/release/app/quillory}
SIM=${SIM:-build/release/app/quillory-sim}
RUNS=${RUNS:-1}
for tool in Xvfb; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 2; }
done
[[ -x $APP && -x $SIM ]] || { echo "build the release preset first"; exit 2; }

DISPLAY_NUM=${DISPLAY_NUM:-:78}
Xvfb "$DISPLAY_NUM" -screen 0 480x840x24 >/dev/null 2>&1 &
XVFB=$!
APP_PID=
WORK=$(mktemp -d)
cleanup() {
    [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
    kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=$DISPLAY_NUM
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core that the process used over the given seconds.
cpu_over() {
    local a b
    a=$(ticks "$APP_PID")
    sleep "$1"
    b=$(ticks "$APP_PID")
    awk -v d="$((b - a))" -v hz="$(getconf CLK_TCK)" -v s="$1" 'BEGIN { printf "%.1f", d * 100 / hz / s }'
}

echo "run first_frame_s splash_done_s idle_cpu_pct hint_cpu_pct peak_rss_MiB"
for run in $(seq "$RUNS"); do
    data="$WORK/data-$run"
    mkdir -p "$data"
    # A finished tutorial, so the launch opens on ordinary play.
    printf '%s\n' '{"cmd":"advance","seconds":4}' '{"cmd":"quit"}' |
        "$SIM" --data-dir "$data" --tutorial-step 31 >/dev/null 2>&1
    "$APP" --data-dir "$data" --window 450x800 >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    # The deal is on screen about 3.5 s after launch; the rotate hint starts 6 s after the deal.
    sleep 5
    idle=$(cpu_over 3.5)
    sleep 3.5
    hint=$(cpu_over 3)
    peak=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$APP_PID/status")
    kill -TERM "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
    # The splash logs the seconds since launch when it starts and when it hands over.
    first=$(grep -o 'Time Show Splash = [0-9.]*' "$WORK/app.log" | awk '{print $NF}' | head -1)
    scene=$(grep -o 'Time Show Splash 3 = [0-9.]*' "$WORK/app.log" | awk '{print $NF}' | head -1)
    echo "$run ${first:-?} ${scene:-?} $idle $hint $peak"
done
