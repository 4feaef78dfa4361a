#!/usr/bin/env bash
# Measures the desktop game in a real window under a virtual display:
#   - how soon the splash shows, and the CPU it takes while nothing on screen moves and while
#     the rotate hint bobs (percent of one core), and its peak memory;
#   - a scripted game played with the mouse (xdotool drags from the tray to random cells for
#     PLAY_S seconds): the drawn frames' p50, p99 and worst time and how many took over
#     16.7 ms, from the app's own frame log (--frame-times), and the memory (RSS) every
#     RSS_EVERY seconds, with its rise from the 5th minute to the end when the run is that long.
#   scripts/bench-desktop.sh                 # release build, one run, a 200 s game
#   RUNS=3 PLAY_S=60 scripts/bench-desktop.sh
#   PLAY_S=1800 scripts/bench-desktop.sh     # the 30-minute memory run
#   KEEP_FRAMES=DIR scripts/bench-desktop.sh # keeps each run's frame log (DIR/frames-N.txt)
# Needs Xvfb and xdotool (scripts/install-deps.sh) and the release build. The display is
# software (no GPU): the window is drawn by SDL's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
APP=${APP:-build/release/app/quillory}
SIM=${SIM:-build/release/app/quillory-sim}
RUNS=${RUNS:-1}
PLAY_S=${PLAY_S:-200}
RSS_EVERY=${RSS_EVERY:-10}
for tool in Xvfb xdotool; do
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
# The display must answer before the app starts: without it SDL falls back to its off-screen
# driver, which shows nothing and polls for events, and every figure would be of that.
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "the virtual display $DISPLAY_NUM did not start"; exit 2; }

# Nanoseconds on a core of all the process's threads (the scheduler's own count: finer than
# the clock ticks of /proc/PID/stat, which at 1 % of a core over 3 s are 3 ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d", n }'; }
# Percent of one core that the process used over the given seconds.
cpu_over() {
    local a b
    a=$(cpu_ns "$APP_PID")
    sleep "$1"
    b=$(cpu_ns "$APP_PID")
    awk -v d="$((b - a))" -v s="$1" 'BEGIN { printf "%.2f", d / 1e7 / s }'
}
# Waits until the app's window is on the display; its id.
app_window() {
    local win
    win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$APP_PID" 2>/dev/null | head -1) || true
    [[ -n $win ]] || { echo "no window of the app on $DISPLAY_NUM" >&2; exit 2; }
    echo "$win"
}
rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$APP_PID/status"; }
fresh_profile() {
    mkdir -p "$1"
    # A finished tutorial, so the launch opens on ordinary play.
    printf '%s\n' '{"cmd":"advance","seconds":4}' '{"cmd":"quit"}' |
        "$SIM" --data-dir "$1" --tutorial-step 31 >/dev/null 2>&1
}
stop_app() {
    kill -TERM "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}
# drag SLOT ROW COL: the piece in SLOT (0-2) onto the board's cell (0-7, 0-7), as a finger would.
drag() {
    local x0=$((WX + 83 + 142 * $1)) y0=$((WY + 655))
    local x1=$((WX + 50 + 50 * $3)) y1=$((WY + 190 + 50 * $2 - 60))
    xdotool mousemove "$x0" "$y0"
    sleep 0.05
    xdotool mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove "$((x0 + (x1 - x0) * i / 10))" "$((y0 + (y1 - y0) * i / 10))"
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
}

echo "run first_frame_s splash_done_s idle_cpu_pct hint_cpu_pct peak_rss_MiB"
for run in $(seq "$RUNS"); do
    data="$WORK/data-$run"
    fresh_profile "$data"
    "$APP" --data-dir "$data" --window 450x800 >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    app_window >/dev/null
    # The deal is on screen about 3.5 s after launch; the rotate hint starts 6 s after the deal.
    sleep 5
    idle=$(cpu_over 3.5)
    sleep 3.5
    hint=$(cpu_over 3)
    peak=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$APP_PID/status")
    stop_app
    # The splash logs the seconds since launch when it starts and when it hands over.
    first=$(grep -o 'Time Show Splash = [0-9.]*' "$WORK/app.log" | awk '{print $NF}' | head -1)
    scene=$(grep -o 'Time Show Splash 3 = [0-9.]*' "$WORK/app.log" | awk '{print $NF}' | head -1)
    echo "$run ${first:-?} ${scene:-?} $idle $hint $peak"
done

echo
echo "run play_s moves drawn_frames p50_ms p99_ms worst_ms over_16.7ms rss_start_MiB rss_5min_MiB rss_end_MiB"
for run in $(seq "$RUNS"); do
    data="$WORK/play-$run"
    fresh_profile "$data"
    times="$WORK/frames-$run.txt"
    "$APP" --data-dir "$data" --window 450x800 --frame-times "$times" >"$WORK/play.log" 2>&1 &
    APP_PID=$!
    win=$(app_window)
    sleep 5
    geo=$(xdotool getwindowgeometry "$win" | awk '/Position/ {print $2}')
    WX=${geo%,*}
    WY=${geo#*,}
    start=$(date +%s)
    next_rss=$start
    rss_start=$(rss)
    rss_5=?
    moves=0
    RANDOM=$run
    while (($(date +%s) - start < PLAY_S)); do
        drag $((RANDOM % 3)) $((RANDOM % 8)) $((RANDOM % 8))
        moves=$((moves + 1))
        sleep 0.4
        # A game over's popups: their buttons sit in the lower middle of the screen.
        if ((moves % 12 == 0)); then
            xdotool mousemove $((WX + 225)) $((WY + 560)) click 1
            sleep 0.8
            xdotool mousemove $((WX + 225)) $((WY + 620)) click 1
            sleep 0.8
        fi
        now=$(date +%s)
        if ((now >= next_rss)); then
            echo "$((now - start)) $(rss)" >>"$WORK/rss-$run.txt"
            next_rss=$((now + RSS_EVERY))
            ((now - start >= 300)) && [[ $rss_5 == "?" ]] && rss_5=$(rss)
        fi
    done
    rss_end=$(rss)
    stop_app
    if [[ -n ${KEEP_FRAMES:-} ]]; then
        mkdir -p "$KEEP_FRAMES"
        cp "$times" "$KEEP_FRAMES/frames-$run.txt"
    fi
    sort -n "$times" | awk -v run="$run" -v play="$PLAY_S" -v moves="$moves" -v r0="$rss_start" -v r5="$rss_5" \
        -v r1="$rss_end" '
        { t[NR] = $1; if ($1 > 16.7) over++ }
        END {
            n = NR; if (n == 0) { print run, play, moves, 0, "?", "?", "?", "?", r0, r5, r1; exit }
            p50 = t[int((n - 1) * 0.50) + 1]; p99 = t[int((n - 1) * 0.99) + 1]
            printf "%s %s %s %d %.2f %.2f %.2f %d %s %s %s\n", run, play, moves, n, p50, p99, t[n], over + 0, r0, r5, r1
        }'
done
