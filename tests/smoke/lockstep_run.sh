#!/usr/bin/env bash
# The lockstep trial run twice from the command line, with no seed given:
#   lockstep_run.sh GAME STEPS
# Each run must end by itself with exit code 0 and write LockstepTrials.csv:
# its header and one line for battle 0 stopped after STEPS steps with both
# sides' living units and health; the fight log FightLog0.txt is made empty;
# nothing is saved in the per-user folder; and the two runs must write the
# same lines, the trial's own seeds making it repeat. Run from the game's
# run folder by smoke_run.sh, which gives it a per-user folder of its own.
set -uo pipefail
game=$1 steps=$2
fail() { echo "FAIL: $*"; exit 1; }
header="Battle,Steps,Clock,Alive A,Health A,Alive B,Health B"
tables=()
for run in 1 2; do
  rm -f LockstepTrials.csv FightLog0.txt
  out=$(timeout 300 "$game" --headless --trial LOCKSTEP_TRIALS --trial-count "$steps" 2>&1); rc=$?
  printf '%s\n' "$out"
  [ "$rc" -eq 0 ] || fail "run $run ended with exit code $rc"
  grep -q '^Trial finished$' <<<"$out" || fail "run $run did not say the trial finished"
  [ -f LockstepTrials.csv ] || fail "run $run wrote no LockstepTrials.csv"
  table=$(cat LockstepTrials.csv)
  [ "$(sed -n 1p <<<"$table")" = "$header" ] || fail "the header is \"$(sed -n 1p <<<"$table")\""
  [ "$(grep -c . <<<"$table")" -eq 2 ] || fail "run $run wrote $(grep -c . <<<"$table") lines, not 2"
  line=$(sed -n 2p <<<"$table")
  [[ $line =~ ^0,$steps,[0-9]+\.[0-9]{3},[0-9]+,[0-9]+\.[0-9]{3},[0-9]+,[0-9]+\.[0-9]{3}$ ]] ||
    fail "the state line is \"$line\""
  [ -f FightLog0.txt ] && [ ! -s FightLog0.txt ] || fail "no empty fight log FightLog0.txt"
  tables+=("$table")
done
[ "${tables[0]}" = "${tables[1]}" ] || fail "the two runs differ: ${tables[0]} / ${tables[1]}"
saves=$(find "${XDG_DATA_HOME:?}" -name '*.sav' 2>/dev/null)
[ -z "$saves" ] || fail "the trial saved: $saves"
echo "lockstep: $steps steps, the same state on both runs: $(sed -n 2p <<<"${tables[0]}")"
