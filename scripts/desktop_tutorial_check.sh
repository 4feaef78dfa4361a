#!/usr/bin/env bash
# Plays the scripted tutorial lessons of the desktop app with the mouse under a virtual display
# and checks, through the simulator on the same data directory, where each run left the player:
#   - a new player: the guide popup, the four guided placements, the tutorial-complete popup and
#     the three free placements, which end at checkpoint 14 (the next launch is at step 15);
#   - a player at checkpoint 17: three turns, the four-group placement and the button, which end
#     at checkpoint 24 (the next launch waits for the first obstacle at step 25).
# The two phases of ordinary play in between are not scripted (they depend on dealt pieces).
# Needs Xvfb, xdotool and the release build. Screenshots go to OUT (default: a new temp folder).
# The moves are timed by the lessons' own delays, so a loaded machine may need SLOW=2.
set -euo pipefail
cd "$(dirname "$0")/.."
APP=build/release/app/quillory
SIM=build/release/app/quillory-sim
OUT=${OUT:-$(mktemp -d)}
mkdir -p "$OUT"
SLOW=${SLOW:-1}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install xvfb xdotool imagemagick)"; exit 2; }
done
[[ -x $APP && -x $SIM ]] || { echo "build the release preset first"; exit 2; }

DISPLAY_NUM=${DISPLAY_NUM:-:77}
Xvfb "$DISPLAY_NUM" -screen 0 480x840x24 >/dev/null 2>&1 &
XVFB=$!
APP_PID=
cleanup() {
    [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
    kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$DISPLAY_NUM
sleep 1

# Layout of the 450 x 800 window: board cell centres, tray slots, buttons (window pixels).
WX=0 WY=0
LIFT=125  # the dragged piece rides this far above the finger
wait_s() { sleep "$(echo "$1 * $SLOW" | bc)"; }
cell_x() { echo "$WX + 52 + 50 * $1" | bc; }
cell_y() { echo "$WY + 197 + 50 * $1" | bc; }
click() {
    xdotool mousemove "$((WX + $1))" "$((WY + $2))"
    sleep 0.1
    xdotool click 1
}
# drag SLOT ROW COL [ROWS COLS]: the piece in SLOT so that its top-left cell lands on (ROW, COL);
# ROWS x COLS is the piece's size (the finger holds its centre).
drag() {
    local slot=$1 rows=${4:-1} cols=${5:-1}
    local x0=$((WX + 83 + 142 * slot)) y0=$((WY + 655))
    local x1 y1
    x1=$(echo "$(cell_x "$3") + 25 * ($cols - 1)" | bc)
    y1=$(echo "$(cell_y "$2") + 25 * ($rows - 1) + $LIFT" | bc)
    # The press must follow a motion the app has seen, or it lands where the pointer was.
    xdotool mousemove "$x0" "$y0"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.1
    for i in $(seq 1 15); do
        xdotool mousemove "$((x0 + (x1 - x0) * i / 15))" "$((y0 + (y1 - y0) * i / 15))"
        sleep 0.03
    done
    sleep 0.15
    xdotool mouseup 1
}
# A guided step lets go of its piece only once the hand has shown the move, which a slow start
# can delay: try again a little later. A second try after a placement finds an empty slot, or
# an anchor the next step refuses, so it changes nothing.
drag_again() {
    drag "$@"
    wait_s 3
    drag "$@"
}
shot() { import -window root "$OUT/$1.png"; }
launch() {
    "$APP" --data-dir "$1" --window 450x800 "${@:2}" >"$OUT/app.log" 2>&1 &
    APP_PID=$!
    sleep 2
    local win geo
    win=$(xdotool search --sync --onlyvisible --pid "$APP_PID" 2>/dev/null | head -1)
    geo=$(xdotool getwindowgeometry "$win" | awk '/Position/ {print $2}')
    WX=${geo%,*}
    WY=${geo#*,}
}
quit_app() {
    kill -TERM "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}
# The step the next launch resumes at, read by the simulator from the data directory.
resumed_step() {
    printf '%s\n' '{"cmd":"until","scene":1,"timeout":20}' '{"cmd":"advance","seconds":0.5}' '{"cmd":"state"}' \
        '{"cmd":"quit"}' | "$SIM" --data-dir "$1" 2>/dev/null |
        python3 -c 'import sys, json
for line in sys.stdin:
    d = json.loads(line)
    if "tutorial" in d: print(d["tutorial"]["step"])'
}

fail=0
expect_step() {
    local got
    got=$(resumed_step "$1")
    if [[ $got == "$2" ]]; then echo "ok: $3 (resumes at step $got)"; else echo "FAIL: $3: resumes at step $got, not $2"; fail=1; fi
}

# ---- A new player: phase 0 and phase 10.
NEW=$(mktemp -d)
launch "$NEW"
wait_s 6
shot 01-guide
# The guide popup's OK takes clicks once the popup has shown, which a slow start delays; clicks
# after it has closed land on the lesson's panel, which ignores them.
for _ in 1 2 3; do
    click 225 572
    wait_s 1.5
done
wait_s 10
shot 02-step2
drag_again 1 3 2             # [3] completes the column of threes
wait_s 8
drag_again 2 4 6             # [4] joins the fours
wait_s 8
drag_again 0 2 3 2 2         # the 2x2 piece: its 1 on (2,4), its 5 on (3,3)
wait_s 11
shot 08-step8
drag_again 0 3 3 2 2         # the fives become one group
wait_s 3.5
shot 10-complete
click 225 575          # the tutorial-complete popup
wait_s 6.5
drag 2 1 6             # the three free placements, in this order
wait_s 1.5
drag 0 1 0
wait_s 1.5
drag 1 5 4
wait_s 2
shot 15-free-play
quit_app
expect_step "$NEW" 15 "a new player's scripted lessons end at checkpoint 14"

# ---- A player at checkpoint 17: the rotation lesson and the high-score text.
ROT=$(mktemp -d)
launch "$ROT" --tutorial-step 17
wait_s 10
shot 18-rotate
for _ in 1 2 3; do
    click 225 767      # the middle piece's rotate button
    wait_s 1
done
wait_s 2
drag 1 2 3 2 2         # the turned piece completes four groups
wait_s 5
shot 23-high-score
click 225 750          # the tap-to-continue button, 2 s after it shows
wait_s 1.5
quit_app
expect_step "$ROT" 25 "the rotation lesson ends at checkpoint 24"

echo "screenshots in $OUT"
exit $fail
