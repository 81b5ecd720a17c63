#!/usr/bin/env bash
# Under an X server, with the mouse: the first mission played as a player
# plays it. New Game and a difficulty; the welcome card closed and the
# opening skipped; the story's cards read until the first mission's card
# ("First Landing"), whose "Launch the lander." opens the cryo page; two
# sleepers woken; both dragged into the squad; the squad page's mission
# button ("Deploy"), the first mission's site being its target; the lander's
# battle from the envelope and its intro; in the battle the fireteam picked
# from its bar, a move order on the ground, the fireteam's target chooser,
# pause and resume; the fight to
# its result card; on the site's expedition a room explored and the site
# abandoned; back at the base the in-game menu's save to slot 1; the game
# quit from the title menu, started again and slot 1 loaded: the campaign
# comes back with the battle it fought.
# With "second" after SHOTS_DIR the road goes on from the loaded campaign
# to the second mission: the story's cards read on to the third ("Safe
# Harbour"), whose "Take the harbour." opens the Map page and turns the
# globe to its site, which becomes the mission target; the raid on it
# deployed from the page's button; the battle's intro; the fight to its
# outcome card.
#   firstmission_run.sh GAME SHOTS_DIR [second]
# The game runs with --log-events: every step below waits on the line the
# game prints for it, and a click or key a busy machine took before its page
# was up is given again. A screenshot of each step lands in SHOTS_DIR.
# The window covers a 1280 x 720 monitor; every position below is where the
# page lays its widget out at that size.
set -uo pipefail
game=$1 shots=$2 road=${3:-first}
W=1280 H=720
mkdir -p "$shots" && rm -f "$shots"/*.png
log=$(mktemp)
trap 'rm -f "$log"' EXIT
. "$(dirname "$0")/game_watch.sh"
command -v import >/dev/null || { echo "FAIL: ImageMagick's import is missing"; exit 1; }

start_game() {
  "$game" --log-events --frames 1000000 >>"$log" 2>&1 &
  pid=$!
  poll find_window || fail "the game opened no window"
  poll said "*** StartupTimer ***" || fail "the game did not reach the title menu"
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
rclick() { xdotool mousemove --window "$wid" "$1" "$2" click 3; }
# Drags with the left button from one point to another in eight steps.
drag() {
  xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.2
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); sleep 0.05
  done
  sleep 0.2; xdotool mouseup 1
}
shot_no=0
# A picture of the screen once the step's page has had half a second to draw.
shot() { sleep 0.5; shot_no=$((shot_no + 1)); import -window root "$(printf '%s/%02d-%s.png' "$shots" "$shot_no" "$1")" 2>/dev/null; }

# The log from a mark on: each step looks only at what the game printed
# since the step began.
mark=0
set_mark() { mark=$(wc -l <"$log"); }
since() { tail -n +$((mark + 1)) "$log" | grep -qF -- "$1"; }
count_since() { tail -n +$((mark + 1)) "$log" | grep -cF -- "$1"; }
# Gives the action (a command line) until the game prints the line, up to
# 40 tries; after each try the game has two seconds to answer.
until_said() {
  local want=$1; shift
  for _ in $(seq 40); do
    "$@"
    for _ in $(seq 20); do since "$want" && return 0; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || return 1
  done
  return 1
}
step() { set_mark; until_said "$@"; }

# The title and in-game menus' column of 250 x 48 buttons (mainroad_run.sh):
# row i in each of the title's three places.
column_row() {
  local y=$((H - 96 - 48 * (6 - $1) + 24))
  click 900 "$y"; click 1180 "$y"; click 171 "$y"
}
# The middle of the screen closes a tip card; the card at the top right of
# the main view opens its message, once the message page's red X has closed
# the page if it still stands open over the last card.
close_tip() { click $((W / 2)) 450; }
open_card() { click 1200 237; click 1150 58; }
# A message read to its end by right clicks on its text, then its choice
# row (y) clicked; the rows fade in as the text ends.
answer() { rclick 670 400; rclick 670 400; click 700 "$1"; }
# The top bar: the time buttons from W / 2 - 168, 24 pixels apart (pause,
# speed 3, 4, 5); the group tabs left of the help icon.
pause_button() { click $((W / 2 - 168 + 12)) 11; }
speed5() { click $((W / 2 - 168 + 3 * 24 + 12)) 11; }
crew_tab() { click 1066 15; }
mission_tab() { click 1153 15; }

start_game
shot title
# ---- New Game, a difficulty, the welcome card, the opening ----------------
step "Event START_GAME" column_row 0 || fail "New Game did not open the difficulties"
step "New game at difficulty 1" click $((W / 2 - 50)) $(( (1 - 2) * 120 + H / 2 + 24 )) ||
  fail "no new game started"
shot welcome
step "Event HELP_EXIT_SPLASH" close_tip || fail "the welcome card did not close"
skip_button() { click 1215 690; }
step "Event SKIP_CUTSCENE" skip_button || fail "the opening's SKIP did not skip it"
shot base

# ---- The story's cards to the first mission ------------------------------
# "Wake-Up Call": either answer, then its outcome's "Continue...".
step "Message Wake-Up Call" open_card || fail "the first card did not open"
step "Event EVENT_CHOICE" answer 478 || fail "the first card took no answer"
set_mark; until_said "Event EVENT_CHOICE" answer 478 || fail "the first card's outcome took no answer"
# "The True Mission": "Show me the vault." opens the vault; its red X
# closes it and the card's outcome opens by itself.
step "Message The True Mission" open_card || fail "the true mission's card did not open"
step "Event EVENT_CHOICE" answer 478 || fail "the true mission's card took no answer"
shot vault
vault_exit() { close_tip; click $((W - 61 + 32)) $((58 + 48)); }
step "Message The True Mission" vault_exit || fail "the vault did not close onto the card's outcome"
step "Event EVENT_CHOICE" answer 478 || fail "the true mission's outcome took no answer"
# Its cutscene is skipped with Escape (a key while no scene plays opens the
# in-game menu, whose "Continue" is then taken).
skip_scene() { xdotool key Escape; sleep 0.5; since "Event SHOW_MENU" && { column_row 0; set_mark; }; }
step "Event SKIP_CUTSCENE" skip_scene || fail "the true mission's cutscene was not skipped"
# Days at the fastest speed until the first mission's card comes: tip cards
# that stop the time are closed on the way.
wait_first_landing() { speed5; close_tip; open_card; }
step "Message First Landing" wait_first_landing || fail "the first mission's card never came"
shot first_landing
# "Launch the lander." starts the mission and opens the cryo page.
step "Event PROTO_ACTIVATED 0" answer 478 || fail "the first mission's card did not open the cryo page"
shot cryo

# ---- Two sleepers woken from cryo ----------------------------------------
step "Event HELP_EXIT_SPLASH" close_tip || fail "the cryo page's card did not close"
revive() { click 630 465; }
step "Event CRYO_THAW" revive || fail "the cryo button did not wake the first sleeper"
# The woken member leaves the cryo list; the next sleeper takes the top row
# once the thaw is done, so the second row is another sleeper either way.
second_sleeper() { click 160 300; }
step "Event TAP_UNIT" second_sleeper || fail "the second sleeper could not be chosen"
step "Event CRYO_THAW" revive || fail "the cryo button did not wake the second sleeper"
set_mark
woken() { [ "$(grep -cF "Notice Cryo Transition Complete" "$log")" -ge 2 ]; }
poll woken || fail "the two sleepers did not wake"
# A woken face keeps its frost through the thaw and loses it over the second
# of frames after it: the picture waits for the face to have thawed.
sleep 1.5
shot woken

# ---- Both into the squad, by drag -----------------------------------------
step "Event PROTO_ACTIVATED 22" mission_tab || fail "the mission tab did not open the squad page"
step "Event HELP_EXIT_SPLASH" close_tip || fail "the squad page's card did not close"
# The crew list's rows from y 245, 58 apart; the squad's slots from x 543,
# 57 apart.
step "Page 22 slot 78 holds" drag 130 245 543 268 || fail "the first crew member was not dragged into the squad"
step "Page 22 slot 79 holds" drag 130 300 600 268 || fail "the second crew member was not dragged into the squad"
shot squad

# ---- The squad page's mission button and the lander's arrival -----------
# The first mission's site is the squad page's target: its mission button
# ("Deploy", under the mission figures) sends the lander down. The Map page
# opens later in the campaign (player flag 7; the third story card, "Safe
# Harbour", opens it on its site), so the first mission is launched here.
deploy() { click 1090 468; }
step "Event LAUNCHER_LAUNCH" deploy || fail "the squad page's Deploy did not launch the lander"
# The lander's arrival waits behind the envelope; it opens the battle's
# intro, which holds the fight until a click says the squad is ready.
envelope() { click 1249 16; }
step "Battle state 0" envelope || fail "the envelope did not open the lander's battle"
shot intro
step "Battle state 2" close_tip || fail "the battle's intro did not give way to the fight"
shot fight

# ---- The fight: a fireteam, a move, a target, pause and resume ----------
# The squad bars at the top left: fireteam 0's header with its name, its
# choosers to the right of the name (the third, the target priority); the
# time bar at the top: pause, then the normal speed 23 pixels right of it.
step "Event HUD_TAP_UNIT_HEADER" click 100 105 || fail "the fireteam's header did not pick the fireteam"
# The pointer rests on the ground first, as a hand would, so that the
# order goes where the battle has seen the pointer.
order_move() { xdotool mousemove --window "$wid" 700 330; sleep 0.4; click 700 330; }
step "Order move squad 0 of 2" order_move || fail "the click on the ground gave the fireteam no move order"
target_weak() { click 175 105; sleep 0.5; click 222 156; }
step "Fireteam 0 tactic 2 Weak" target_weak || fail "the target chooser did not take the weakest enemy"
step "Event SET_GAME_SPEED 1" click 572 12 || fail "the battle's pause button did not pause it"
shot paused
step "Event SET_GAME_SPEED 3" click 595 12 || fail "the battle's play button did not resume it"

# ---- The fight to its result card ---------------------------------------
set_mark
result_card() { since "Message Battle Won"; }
poll result_card || fail "the fight came to no result card"
sleep 1  # the card slides in: the picture waits for it
shot result
step "Event EVENT_CHOICE" answer 517 || fail "the result card took no answer"

# ---- The site's expedition: a room explored, the site left --------------
# (The hand-over follows the answer at once: the answer's mark still holds.)
on_site() { since "Battle state 5"; }
poll on_site || fail "the won site did not hand over to its expedition"
step "Event HELP_EXIT_SPLASH" close_tip || fail "the expedition's card did not close"
explore() { xdotool mousemove --window "$wid" 573 352; sleep 0.4; click 573 352; }
step "Scavenge " explore || fail "a click on the bunker's first room took no action"
shot expedition
step "Battle state -1" click 1080 678 || fail "Abandon Site did not end the expedition"
shot home

# ---- Saved from the in-game menu, quit, started again, loaded ------------
save=""
saved() { save=$(find "${XDG_DATA_HOME:?}" -name Game1.sav 2>/dev/null | head -n 1); [ -n "$save" ]; }
# The in-game menu, "Save Game", then slot 1 (the first of the centred list
# of ten slot rows and "Cancel").
save_slot1() {
  xdotool key Escape; sleep 1
  column_row 2; sleep 1
  click $((W / 2)) $(( (0 - 11) * 24 + H / 2 + 24 ))
  for _ in $(seq 30); do saved && return 0; sleep 0.1; done
  xdotool key Escape; sleep 1; xdotool key Escape; sleep 1
  return 1
}
for _ in $(seq 10); do save_slot1 && break; kill -0 "$pid" 2>/dev/null || break; done
saved || fail "no save file for slot 1"
# "Quit to Menu" (the in-game menu's last row), then the title menu's
# "Quit" in the same row: the game ends.
set_mark
xdotool key Escape; sleep 1
quit_menu() { column_row 5; sleep 1; ! kill -0 "$pid" 2>/dev/null; }
for _ in $(seq 20); do quit_menu && break; done
kill -0 "$pid" 2>/dev/null && fail "Quit to Menu and Quit did not end the game"
since "Event QUIT_GAME" || fail "the game ended without its Quit"
wait "$pid"; rc=$?
[ "$rc" -eq 0 ] || fail "the game ended with code $rc"

start_game
shot title_again
# "Load Game", then slot 1, the newest, first in the list of 48-pixel rows
# below the hotkey bar.
load_slot1() { column_row 1; sleep 1; click $((W / 2)) $((48 + 24)); }
step "Loaded Save\\Game1.sav" load_slot1 || fail "slot 1 was not loaded"
# The campaign came back with the battle it fought: one battle in its
# history, won with the first mission complete (result 4).
set_mark
campaign() { tail -n 5 "$log" | grep -qE "Campaign battles 1, last result 4 at encounter [0-9]+"; }
poll campaign || fail "the loaded campaign does not hold the first mission's won battle"
shot loaded

if [ "$road" = second ]; then
  # ---- The story's cards to the third, "Safe Harbour" ---------------------
  # Days at the fastest speed; each card opened from its place and answered
  # with its first choice; a scene on the way skipped with its SKIP button.
  harbour=0
  play_on() {
    set_mark
    speed5; close_tip; skip_button; open_card
    for _ in $(seq 10); do since "Message " && break; sleep 0.1; done
    if since "Message Safe Harbour"; then harbour=1; return 0; fi
    since "Message " && answer 478
    return 1
  }
  for _ in $(seq 60); do play_on && break; kill -0 "$pid" 2>/dev/null || break; done
  [ "$harbour" -eq 1 ] || fail "the third story card never came"
  shot safe_harbour
  # "Take the harbour." opens the Map page; the globe turns to the site,
  # which the turn selects and makes the lander's target ("Preparing
  # Squad"). The page's tip card is closed first.
  step "Event EVENT_CHOICE" answer 478 || fail "the third card took no answer"
  step "Event HELP_EXIT_SPLASH" close_tip || fail "the Map page's card did not close"
  sleep 2  # the globe turns to the site
  shot map_page
  # ---- The site's raid deployed from the page's button --------------------
  # The raid is fought from the chosen site: the main button under the
  # mission figures (across the right column, x 989..1244, at y 471, two
  # thirds of it wide beside a Cancel) says "Deploy".
  deploy_raid() { xdotool mousemove --window "$wid" 1074 471; sleep 0.3; click 1074 471; }
  step "Battle state 0" deploy_raid || fail "the site's Deploy did not start its battle"
  since "Event LAUNCHER_EXPLORE" || fail "the battle started without the site's Deploy"
  shot raid_intro
  step "Battle state 2" close_tip || fail "the raid's intro did not give way to the fight"
  step "Event SET_GAME_SPEED 3" click 595 12 || fail "the battle's play button did not run the fight"
  set_mark
  raid_over() { since "Battle state 4"; }
  for _ in 1 2 3 4 5; do poll raid_over && break; done
  raid_over || fail "the raid came to no outcome card"
  sleep 1
  shot raid_outcome
fi
kill -TERM "$pid"
wait "$pid"; rc=$?
cat "$log"
exit $rc
