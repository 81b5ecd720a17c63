#!/usr/bin/env bash
# A campaign year played by auto-play from the command line, twice with the
# same seed:
#   autoplay_run.sh GAME DAYS
# Each run starts a new campaign, plays it with FULL_AUTOPLAY to day DAYS,
# saves it, loads the save and saves again. Both runs must end by
# themselves with exit code 0, both saves of the first run must be
# byte-identical to those of the second, and the loaded campaign must stand
# on the day it was saved. Each run writes its progress log and statistics
# under Out/; the first run's are kept in build/test-output/autoplay/. Run
# from the game's run folder by smoke_run.sh, which gives it a per-user
# folder of its own.
set -uo pipefail
game=$1 days=$2
fail() { echo "FAIL: $*"; exit 1; }
base=${XDG_DATA_HOME:?}
for run in 1 2; do
  export XDG_DATA_HOME=$base/run$run
  mkdir -p "$XDG_DATA_HOME"
  # A run that never ends fails here rather than holding the test.
  out=$(timeout 600 "$game" --headless --autoplay FULL_AUTOPLAY --seed 1 --autoplay-days "$days" \
        --autoplay-save autoplay.sav 2>&1); rc=$?
  printf '%s\n' "$out" | tail -n 6
  [ "$rc" -eq 0 ] || fail "run $run ended with exit code $rc"
  grep -q "Auto-play: FULL_AUTOPLAY from day " <<<"$out" || fail "run $run did not start auto-play"
  grep -q "^Auto-play finished on day $days\$" <<<"$out" || fail "run $run did not stop on day $days"
  grep -q "^Auto-play: saved autoplay.sav, loaded it and saved autoplay.sav.reloaded\$" <<<"$out" ||
    fail "run $run did not save, load and save again"
  grep -q "^Auto-play: [0-9]* encounters finished, [0-9]* items researched" <<<"$out" ||
    fail "run $run did not report its progress"
  # The first year's story runs through the Mechanists' foundry (M2) to
  # the factory it claims, which The Factory (O6) waits for.
  grep -q "^Auto-play: story done: INTRO TRUEMISSION O1 O2 O3 O4 O5 O6 .* M2 " <<<"$out" ||
    fail "run $run did not play the story through The Factory (O6) and the foundry (M2)"
  for report in ProgressScriptEnc.csv ProgressScriptTurn.csv GameProgress.csv; do
    [ -s "Out/$report" ] || fail "run $run wrote no Out/$report"
  done
  if [ "$run" -eq 1 ]; then
    # The first run's progress log and statistics are kept beside the other
    # test output (CI keeps build/test-output).
    mkdir -p ../test-output/autoplay && cp Out/ProgressScriptEnc.csv Out/ProgressScriptTurn.csv \
      Out/GameProgress.csv ../test-output/autoplay/ || fail "the progress log could not be kept"
    grep -E "^Auto-play: ([0-9]* encounters finished|story done)" <<<"$out" >../test-output/autoplay/summary.txt
  fi
  saves[$run]=$(find "$XDG_DATA_HOME" -name autoplay.sav)
  reloaded[$run]=$(find "$XDG_DATA_HOME" -name autoplay.sav.reloaded)
  [ -s "${saves[$run]}" ] && [ -s "${reloaded[$run]}" ] || fail "run $run left no saves"
done
cmp -s "${saves[1]}" "${saves[2]}" || fail "the two runs with seed 1 saved different campaigns"
cmp -s "${reloaded[1]}" "${reloaded[2]}" || fail "the two runs with seed 1 loaded their saves differently"
# The save's description is the campaign's date; the load keeps it.
head -c 64 "${saves[1]}" | cmp -s - <(head -c 64 "${reloaded[1]}") || fail "the loaded campaign's date is not the saved one"
echo "autoplay: day $days reached twice, the same saves on both runs"
