#!/usr/bin/env bash
# Under an X server, with the mouse: starts the game, New Game, a
# difficulty, then the mission tab until its Map page shows the globe in
# the page's map panel: the planet lit in the panel's middle, dark sky in
# its corner. The right button drags the globe round and the wheel zooms it
# out, so that a point near the planet's edge turns to sky. The last frame
# is left for a person to look at.
#   worldmap_page_run.sh GAME SCREENSHOT
# The window covers a 1280 x 720 monitor; the map panel spans x 336..939,
# y 209..497, its globe centred at (638, 353).
set -uo pipefail
game=$1 shot=$2
W=1280 H=720
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$game" --frames 1000000 >"$log" 2>&1 & pid=$!

. "$(dirname "$0")/game_watch.sh"

poll find_window || fail "the game opened no window"
poll said "*** StartupTimer ***" || fail "the game did not reach the title menu"
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# The title menu's "New Game" in each of its three places, then the second
# difficulty (see mainroad_run.sh for the layout).
y=$((H - 96 - 48 * 6 + 24))
click 900 "$y"; click 1180 "$y"; click 171 "$y"
click $((W / 2 - 50)) $(( (1 - 2) * 120 + H / 2 + 24 ))
poll said "New game at difficulty 1" || fail "no new game started"

command -v import >/dev/null || fail "ImageMagick's import is missing"
# The mean brightness (0..255) of a square of the screen.
brightness() {
  import -window root -crop "$3x$3+$1+$2" -resize 1x1 -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | awk '{ print int(($1 + $2 + $3) / 3) }'
}
lit() { local b; b=$(brightness "$1" "$2" "$3"); [ -n "$b" ] && [ "$b" -gt "$4" ]; }
dark() { local b; b=$(brightness "$1" "$2" "$3"); [ -n "$b" ] && [ "$b" -lt "$4" ]; }
# The mission tab is the first group tab left of the help and mail icons; a
# click in the middle closes each tip card on the way.
map_page() {
  click $((W - 48 - 85 - 11 + 16)) 15
  click $((W / 2)) 600
  sleep 0.3
  lit 628 343 20 40 && dark 340 480 12 30
}
poll map_page || fail "the Map page shows no globe in its map panel"
# A point just inside the planet's upper edge.
lit 633 287 8 25 || fail "the planet is smaller than its zoom says"
# Dragged with the right button, the globe turns: the base's sensor
# bubble, pale cloud in the planet's middle, goes round, and the red
# stripes of the unreached cells come under the middle. The pointer rests
# on the globe first, as a player's would, so the map has seen it there.
reddish() {
  import -window root -crop "$3x$3+$1+$2" -resize 1x1 -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | awk '{ exit !($1 > $2 + 40) }'
}
not() { ! "$@"; }
not reddish 630 345 16 || fail "the base's bubble is not in the planet's middle"
xdotool mousemove --window "$wid" 638 353
sleep 0.5
xdotool mousedown 3
for i in $(seq 1 10); do xdotool mousemove --window "$wid" $((638 - 12 * i)) 353; sleep 0.05; done
xdotool mouseup 3
poll reddish 630 345 16 || fail "the right-button drag did not turn the globe"
# Wheeled, the globe shrinks.
wheel_out() { xdotool mousemove --window "$wid" 638 353 click 5; sleep 0.5; dark 633 287 8 20; }
poll wheel_out || fail "the wheel did not zoom the globe out"
import -window root "$shot" 2>/dev/null
kill -TERM "$pid"
wait "$pid"; rc=$?
cat "$log"
exit $rc
