#!/usr/bin/env bash
# Checks under a virtual display that only leaving the game pauses it, as on a phone:
#   - another window taking the focus for longer than the pause that brings a forced ad, twice,
#     pauses nothing (no AdsCheck is written, no departure is counted);
#   - the game window hidden (unmapped, as a minimised window is) and shown again is one pause;
#   - the quit passes through the pause: its AdsCheck is written on the way out.
# Needs Xvfb, xdotool and the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
APP=build/release/app/quillory
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install xvfb xdotool)"; exit 2; }
done
[[ -x $APP ]] || { echo "build the release preset first"; exit 2; }
AWAY=${AWAY:-35}  # seconds in the other window: past the 30 s pause that brings a forced ad

DISPLAY_NUM=${DISPLAY_NUM:-:78}
Xvfb "$DISPLAY_NUM" -screen 0 960x840x24 >/dev/null 2>&1 &
XVFB=$!
GAME= OTHER=
cleanup() {
    [[ -n $GAME ]] && kill "$GAME" 2>/dev/null || true
    [[ -n $OTHER ]] && kill "$OTHER" 2>/dev/null || true
    kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$DISPLAY_NUM
sleep 1

DATA=$(mktemp -d) ELSEWHERE=$(mktemp -d)
window_of() { xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }
ad_checks() { grep -c '"AdsCheck"' "$DATA/analytics.jsonl" 2>/dev/null || true; }

"$APP" --data-dir "$DATA" --window 450x800 --tutorial-step 31 >"$DATA/app.log" 2>&1 &
GAME=$!
sleep 3
game_win=$(window_of "$GAME")
# The other window: a second game on its own data, beside the first.
"$APP" --data-dir "$ELSEWHERE" --window 450x800 --tutorial-step 31 >/dev/null 2>&1 &
OTHER=$!
sleep 3
other_win=$(window_of "$OTHER")
xdotool windowmove "$other_win" 480 0

fail=0
check() {
    if [[ $1 == "$2" ]]; then echo "ok: $3"; else echo "FAIL: $3 ($1 AdsCheck lines, not $2)"; fail=1; fi
}
for _ in 1 2; do
    xdotool windowfocus --sync "$other_win"
    sleep "$AWAY"
    xdotool windowfocus --sync "$game_win"
    sleep 1
done
check "$(ad_checks)" 0 "two long stays in another window pause nothing"

xdotool windowunmap --sync "$game_win"
sleep 2
xdotool windowmap --sync "$game_win"
sleep 2
check "$(ad_checks)" 1 "a hidden window is one pause"

kill -TERM "$GAME"
wait "$GAME" 2>/dev/null || true
GAME=
check "$(ad_checks)" 2 "the quit passes through the pause"
exit $fail
