#!/usr/bin/env bash
# Plays the scripted tutorial lessons of the desktop app with the mouse under a virtual display
# and checks, through the simulator on the same data directory, where each run left the player:
#   - a new player: the guide popup, the four guided placements, the tutorial-complete popup and
#     the three free placements, which end at checkpoint 14 (the next launch is at step 15);
#   - a player at checkpoint 17: three turns, the four-group placement and the button, which end
#     at checkpoint 24 (the next launch waits for the first obstacle at step 25).
# The two phases of ordinary play in between are not scripted (they depend on dealt pieces).
# Needs Xvfb, xdotool and the release build. Screenshots go to OUT (default: a new temp folder).
# Every guided placement follows the path the tutorial's hand shows (read from the app's log),
# as a player who does what the hand shows would. The clicks are timed by the lessons' own
# delays, so a loaded machine may need SLOW=2.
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

# Buttons of the 450 x 800 window, in window pixels.
WIN_W=450 WIN_H=800
WX=0 WY=0
wait_s() { sleep "$(echo "$1 * $SLOW" | bc)"; }
click() {
    xdotool mousemove "$((WX + $1))" "$((WY + $2))"
    sleep 0.1
    xdotool click 1
}
# mouse_drag X0 Y0 X1 Y1: pressed at one window point, moved to the other, let go.
mouse_drag() {
    local x0=$((WX + $1)) y0=$((WY + $2)) x1=$((WX + $3)) y1=$((WY + $4))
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
# follow_hand WHAT: waits for the next drag that the tutorial's hand shows (the app logs its path
# in screen pixels when it starts) and does literally that: pressed where the hand starts, let
# go where it ends. No move is aimed from the board's layout, so a hand that shows the wrong
# end point stalls the lesson and the checkpoint check below fails.
HANDS_SEEN=0
follow_hand() {
    local line="" n
    for _ in $(seq 1 $((200 * SLOW))); do
        n=$(grep -c "Tutorial hand: drag from" "$OUT/app.log" || true)
        if ((n > HANDS_SEEN)); then
            HANDS_SEEN=$n
            line=$(grep "Tutorial hand: drag from" "$OUT/app.log" | tail -1)
            break
        fi
        sleep 0.1
    done
    if [[ -z $line ]]; then
        echo "FAIL: $1: the hand showed no drag"
        fail=1
        return
    fi
    # "drag from X0,Y0 to X1,Y1 on WxH": screen pixels, scaled to the window's.
    local path=${line##*drag from } screen=${line##* on }
    local from=${path%% to *} to=${path#* to }
    to=${to%% on *}
    local sw=${screen%x*} sh=${screen#*x}
    px() { echo "$1 * $WIN_W / $sw" | bc; }
    py() { echo "$1 * $WIN_H / $sh" | bc; }
    echo "  $1: the hand drags from $from to $to on $screen"
    wait_s 0.5
    mouse_drag "$(px "${from%,*}")" "$(py "${from#*,}")" "$(px "${to%,*}")" "$(py "${to#*,}")"
}
shot() { import -window root "$OUT/$1.png"; }
launch() {
    "$APP" --data-dir "$1" --window "${WIN_W}x${WIN_H}" "${@:2}" >"$OUT/app.log" 2>&1 &
    APP_PID=$!
    HANDS_SEEN=0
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

expect_step() {
    local got
    got=$(resumed_step "$1")
    if [[ $got == "$2" ]]; then echo "ok: $3 (resumes at step $got)"; else echo "FAIL: $3: resumes at step $got, not $2"; fail=1; fi
}

fail=0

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
follow_hand "step 2"         # [3] completes the column of threes
shot 02-step2
follow_hand "step 4"         # [4] joins the fours
follow_hand "step 6"         # the 2x2 piece: its 1 on (2,4), its 5 on (3,3)
follow_hand "step 8"         # the fives become one group
wait_s 3.5
shot 10-complete
click 225 575          # the tutorial-complete popup
for slot in 0 1 2; do   # the three free placements, each shown by the idle hint
    follow_hand "phase-10 hint $slot"
done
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
follow_hand "step 22"  # the turned piece completes four groups
wait_s 5
shot 23-high-score
click 225 750          # the tap-to-continue button, 2 s after it shows
wait_s 1.5
quit_app
expect_step "$ROT" 25 "the rotation lesson ends at checkpoint 24"

echo "screenshots in $OUT"
exit $fail
