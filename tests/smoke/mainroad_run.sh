#!/usr/bin/env bash
# Under an X server, with the mouse: starts the game, New Game, a difficulty,
# the crew page closed with its red X and again with the key E, the help
# opened and closed with "i", a speed button, the in-game menu, saves to
# slot 1, quits to the title menu and loads slot 1 from its load list; then
# a quick save with F5 (the saves' step, mainroad_saves.sh), and asks the
# game to quit. The save files must appear with the game's save name and
# date, the game must say it loaded slot 1, and its last frame must show the
# "Game Saved" notice.
#   mainroad_run.sh GAME SCREENSHOT CHECK_PNG
# The window covers a 1280 x 720 monitor; every position below comes from the
# menus' layout rules at that size.
set -uo pipefail
game=$1 shot=$2 check=$3
W=1280 H=720
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$game" --frames 1000000 --screenshot "$shot" >"$log" 2>&1 & pid=$!

. "$(dirname "$0")/game_watch.sh"
. "$(dirname "$0")/mainroad_saves.sh"

poll find_window || fail "the game opened no window"
poll said "*** StartupTimer ***" || fail "the game did not reach the title menu"
read -r ww wh < <(xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { split($2, d, "x"); print d[1], d[2] }')
[ "$ww" = "$W" ] && [ "$wh" = "$H" ] || fail "the window is ${ww} x ${wh}, not ${W} x ${H}"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# The title and in-game menus: a column of six 250 x 48 buttons whose row i
# has its top at H - 96 - 48 (6 - i). The title variant is drawn at random:
# the column's left edge is 46 (variant 0), W - 396 (variant 2) or W - 332
# (variant 1). Each of the three points below lies in one variant's column
# alone, and the two tried after the first lie outside the centred lists
# (x 240..1040) and choices (x 465..715) that a hit opens, so a click that
# misses does nothing.
column_row() {
  local y=$((H - 96 - 48 * (6 - $1) + 24))
  click 900 "$y"; click 1180 "$y"; click 171 "$y"
}
# A centred column of n 48-pixel rows around H / 2: row i's middle.
centred_row() { echo $(( (2 * $1 - $2) * 24 + H / 2 + 24 )); }

column_row 0                             # "New Game"
# Four difficulty levels 120 pixels apart around H / 2; the second one.
click $((W / 2 - 50)) $(( (1 - 2) * 120 + H / 2 + 24 ))
poll said "New game at difficulty 1" || fail "no new game started"
# The opening cutscene plays over the new campaign; Escape skips it to where
# it waits in the background for the story, holding nothing.
sleep 2
xdotool key Escape
sleep 1

# ---- A page and the help -------------------------------------------------
# The crew tab opens its page, the red X closes it and so does the key E
# once it is opened again, "i" opens the help at
# the main view's topic and "i" again closes it. What shows is read from the
# screen: the red X over the tab row, the help index's highlighted row.
rgb() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
          sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }
reddish() { local r g b; read -r r g b < <(rgb "$1" "$2"); [ -n "$r" ] && [ "$r" -gt $((2 * g + 40)) ]; }
orange() { local r g b; read -r r g b < <(rgb "$1" "$2"); [ -n "$r" ] && [ "$r" -gt $((b + 60)) ]; }
not() { ! "$@"; }
command -v import >/dev/null || fail "ImageMagick's import is missing"
# The exit button stands 61 pixels left of the right edge and 58 down; its
# red plate fills the lower half of its 64-pixel square.
exit_x=$((W - 61 + 32)) exit_y=$((58 + 48)) plate_x=$((W - 61 + 8))
# The group tabs stand right to left from W - 48 - 2 x 42.656 - 10.656, the
# crew tab (the second group) one place left of the mission tab. A click
# anywhere closes a tip card first (the welcome card, then the crew page's
# own), so the tab is clicked until the page shows with its card closed.
crew_page() {
  click $((W - 48 - 85 - 11 - 43 + 16)) 15
  click $((W / 2)) 400
  reddish "$plate_x" "$exit_y"
}
poll crew_page || fail "the crew page shows no red X"
# The red X closes the page. The pointer goes there once and rests: the
# card closed by the last click may still be fading, and the game must take
# the click where the pointer rests once the card has gone. Behind the page
# the main view's sky shows: the plate is gone when its red is.
xdotool mousemove --window "$wid" "$exit_x" "$exit_y"
click_exit() { xdotool click 1; sleep 0.5; not reddish "$plate_x" "$exit_y"; }
poll click_exit || fail "the red X did not close the page"
# Opened again, the key E closes it.
poll crew_page || fail "the crew page did not open again"
close_page() { xdotool key e; sleep 0.5; not reddish "$plate_x" "$exit_y"; }
poll close_page || fail "the key E did not close the page"
# The help: an index of 24-pixel rows down the left; the third, "Home Base"
# (the main view's topic), is highlighted.
xdotool key i
poll orange 150 60 || fail "i did not open the help at the main view's topic"
xdotool key i
poll not orange 150 60 || fail "i did not close the help"
# The time bar is centred on the top bar: its buttons start at W / 2 - 168,
# 24 pixels apart; the third sets speed level 4.
click $((W / 2 - 168 + 2 * 24 + 12)) 11
# ---------------------------------------------------------------------------

save=""
saved() { save=$(find "${XDG_DATA_HOME:?}" -name Game1.sav 2>/dev/null | head -n 1); [ -n "$save" ]; }
# The in-game menu, "Save Game", then slot 1 of the save list (ten slot rows
# and "Cancel"; with no save yet slot 1 is first). On a busy machine a key
# or click can come before what it is meant for, so a second try follows.
save_slot1() {
  xdotool key Escape                     # the in-game menu
  sleep 1
  column_row 2                           # "Save Game"
  sleep 1
  click $((W / 2)) "$(centred_row 0 11)"
  for _ in $(seq 50); do saved && return 0; sleep 0.1; done
  return 1
}
save_slot1 || { xdotool key Escape; sleep 1; xdotool key Escape; sleep 1; save_slot1; } || fail "no save file for slot 1"
xdotool key Escape                       # the in-game menu again
column_row 5                             # "Quit to Menu"
# The load list: 13 slot rows and "Cancel", 48 high from below the 48-unit
# hotkey bar; slot 1 is the newest, so first. On a busy machine the title
# menu may come up after the first clicks, so "Load Game" and the slot are
# clicked again until the game says it loaded.
load_slot1() {
  column_row 1                           # "Load Game"
  sleep 1
  click $((W / 2)) $((48 + 24))
  for _ in $(seq 30); do said "Loaded Save\\Game1.sav" && return 0; sleep 0.1; done
  return 1
}
loaded=""
for _ in $(seq 10); do load_slot1 && { loaded=1; break; }; kill -0 "$pid" 2>/dev/null || break; done
[ -n "$loaded" ] || fail "slot 1 was not loaded"
quick_save_step
kill -0 "$pid" 2>/dev/null || fail "the game stopped"
kill -TERM "$pid"
wait "$pid"; rc=$?
cat "$log"
[ "$rc" -ne 0 ] && exit $rc
saved_names_check || exit 1
