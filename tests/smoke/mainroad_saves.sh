# Sourced by mainroad_run.sh: the saves' own step of the main road. It needs
# the game running as $pid with its log in $log, the window $wid, click and
# poll from game_watch.sh, and the checker $check.
#
# quick_save_step: F5 in the loaded campaign writes slot 0, and the notice
# "Game Saved" stands in the bottom-left corner of the frames after it; the
# step waits until the game has done some work after the save, so that the
# last frame (the screenshot) shows the notice.
# saved_names_check: after the game has ended, slot 1 (saved from the save
# list) and slot 0 carry the name of a campaign with no mission done,
# "Saved Game" and three tabs, and the campaign date; the screenshot shows
# a line in the notices' cream (UI palette entry 5) in that corner.

quick_save_step() {
  xdotool key F5
  quick=""
  quick_saved() { quick=$(find "${XDG_DATA_HOME:?}" -name Game0.sav 2>/dev/null | head -n 1); [ -n "$quick" ]; }
  poll quick_saved || fail "F5 wrote no quick save"
  # Wait on the game's work, not the clock: a second of its processor time
  # is many frames after the notice came up.
  cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null; }
  local start; start=$(cpu)
  worked() { local now; now=$(cpu) && [ $((now - start)) -ge 100 ]; }
  poll worked || fail "the game stopped drawing after the quick save"
}

# The header's name: after the magic and the version, a 4-byte length and
# the text ("Saved Game", three tabs and the share of the map discovered);
# then the campaign date the same way.
header_name() { dd if="$1" bs=1 skip=12 count=15 2>/dev/null; }
header_date() { dd if="$1" bs=1 skip=31 count=11 2>/dev/null; }

saved_names_check() {
  local file
  for file in "$save" "$quick"; do
    [ "$(header_name "$file" | od -An -c | tr -s ' ')" = " S a v e d G a m e \t \t \t 0 %" ] ||
      { echo "FAIL: $file is not named \"Saved Game\", three tabs and 0%"; return 1; }
    header_date "$file" | grep -qE '^[0-9]{2}\.[A-Z]{3}\.2072$' ||
      { echo "FAIL: $file has no campaign date of 2072"; return 1; }
  done
  # "Game Saved" in the corner: the scene behind it is black, so the cream
  # comes from the notice alone.
  "$check" "$shot" 1280 720 region 0 680 200 720 EAF5BB 40 ||
    { echo "FAIL: no \"Game Saved\" notice in the screenshot's bottom-left corner"; return 1; }
}
