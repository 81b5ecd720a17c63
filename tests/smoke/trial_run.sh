#!/usr/bin/env bash
# The encounter trial run twice from the command line with the same seed:
#   trial_run.sh GAME COUNT
# Each run must end by itself with exit code 0, print one "N: Wins R%" line
# for each of the first COUNT encounters (0 .. COUNT-1, R from 0 to 100),
# write the same lines to Trials.txt, save nothing in the per-user folder,
# and both runs must print the same lines. Run from the game's run folder
# by smoke_run.sh, which gives it a per-user folder of its own.
set -uo pipefail
game=$1 count=$2
fail() { echo "FAIL: $*"; exit 1; }
lines=()
for run in 1 2; do
  rm -f Trials.txt
  # A trial that never ends fails here rather than holding the run.
  out=$(timeout 300 "$game" --headless --trial COMBAT_TRIALS --seed 1 --trial-count "$count" 2>&1); rc=$?
  printf '%s\n' "$out"
  [ "$rc" -eq 0 ] || fail "run $run ended with exit code $rc"
  wins=$(grep -E '^[0-9]+: Wins [0-9]+%$' <<<"$out")
  [ "$(grep -c . <<<"$wins")" -eq "$count" ] || fail "run $run printed $(grep -c . <<<"$wins") win lines, not $count"
  for ((i = 0; i < count; i++)); do
    line=$(sed -n "$((i + 1))p" <<<"$wins")
    [[ $line =~ ^$i:\ Wins\ ([0-9]+)%$ ]] || fail "line $((i + 1)) is \"$line\", not encounter $i"
    [ "${BASH_REMATCH[1]}" -le 100 ] || fail "a rate above 100: $line"
  done
  [ "$(cat Trials.txt)" = "$wins" ] || fail "Trials.txt holds other lines than the run printed"
  lines+=("$wins")
done
[ "${lines[0]}" = "${lines[1]}" ] || fail "the two runs with seed 1 differ"
saves=$(find "${XDG_DATA_HOME:?}" -name '*.sav' 2>/dev/null)
[ -z "$saves" ] || fail "the trial saved: $saves"
echo "trial: $count encounters, the same lines on both runs"
