#!/usr/bin/env bash
# The threat balance trial run twice from the command line with the same
# seed, stopped after a number of frames:
#   threat_run.sh GAME FRAMES
# Each run must end with exit code 0 and write its four files under
# Out/BalanceThreat: one threat line per subclass, the strength table with
# its header of names, the balance table's header and at least one rating
# row of the first subclass with one rating per subclass, each 0.00 to 1.00,
# and the power file's three header lines. Both runs must write the same
# ratings. Run from the game's run folder by smoke_run.sh.
set -uo pipefail
game=$1 frames=$2
dir=Out/BalanceThreat
fail() { echo "FAIL: $*"; exit 1; }
rows=()
for run in 1 2; do
  rm -rf "$dir"
  out=$(timeout 300 "$game" --headless --trial BALANCE_THREAT --seed 1 --frames "$frames" 2>&1); rc=$?
  [ "$rc" -eq 0 ] || { printf '%s\n' "$out"; fail "run $run ended with exit code $rc"; }
  for f in Threats Battles Balance Power; do [ -s "$dir/$f.csv" ] || fail "run $run wrote no $f.csv"; done
  n=$(grep -c . "$dir/Threats.csv")
  [ "$n" -gt 1 ] || fail "only $n subclass threats"
  grep -qvE '^"([^"]|"")*",[0-9.e+-]+$' "$dir/Threats.csv" && fail "a threat line is not a quoted name and a number"
  [ "$(grep -c . "$dir/Battles.csv")" -eq $((n + 1)) ] || fail "Battles.csv is not a header and $n lines"
  header=$(sed -n 1p "$dir/Balance.csv")
  [[ $header == MOBS,\"* ]] || fail "Balance.csv begins \"$header\""
  first=$(sed -n 1p "$dir/Threats.csv" | cut -d, -f1)
  row=$(sed -n 2p "$dir/Balance.csv")
  [[ $row == \"*:* ]] || fail "no rating row: \"$row\""
  # The label of the first subclass, then n ratings each followed by ", ".
  ratings=$(grep -oE ', [0-9]\.[0-9]{2}' <<<"$row" | wc -l)
  [ "$ratings" -eq "$n" ] || fail "the first row holds $ratings ratings, not $n"
  grep -oE '[0-9]\.[0-9]{2}' <<<"$row" | awk '$1 > 1.0 { exit 1 }' || fail "a rating above 1: $row"
  [ "$(sed -n 2p "$dir/Power.csv" | cut -d, -f1-3)" = "SID,0,1" ] || fail "Power.csv has no SID line"
  [ "$(sed -n 3p "$dir/Power.csv" | cut -d, -f2)" = "$first" ] || fail "Power.csv's SUBS line does not begin with $first"
  rows+=("$(sed -n '2,$p' "$dir/Balance.csv")")
done
[ "${rows[0]}" = "${rows[1]}" ] || fail "the two runs with seed 1 differ"
echo "threat trial: $n subclasses, the same ratings on both runs"
