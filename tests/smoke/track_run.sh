#!/usr/bin/env bash
# The weapons test track from the command line, headless:
#   track_run.sh GAME
# The run must end by itself with exit code 0 and name its weapons and
# armours; the matrix (a header, the averages and one line per weapon) and
# its heat map, a 24-bit bitmap of the matrix raised to multiples of 8, must
# be under Out/TestTrack in the per-user folder and nothing in the working
# folder. Run from the game's run folder by smoke_run.sh, which gives it a
# per-user folder of its own.
set -uo pipefail
game=$1
fail() { echo "FAIL: $*"; exit 1; }
rm -rf Out/TestTrack
out=$(timeout 300 "$game" --headless --trial TEST_TRACK 2>&1); rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 0 ] || fail "the run ended with exit code $rc"
[[ $out =~ Test\ track:\ ([0-9]+)\ weapons\ x\ ([0-9]+)\ armours ]] || fail "no line naming the matrix"
weapons=${BASH_REMATCH[1]} cols=${BASH_REMATCH[2]}
[ "$weapons" -gt 0 ] && [ "$cols" -gt 1 ] || fail "an empty matrix: $weapons x $cols"
folder=$(find "${XDG_DATA_HOME:?}" -type d -path '*/Out/TestTrack' | head -1)
[ -n "$folder" ] || fail "no Out/TestTrack in the per-user folder"
[ ! -e Out/TestTrack ] || fail "the track wrote into the working folder"
csv=$(find "$folder" -name 'WeaponsVSArmorsT2K [0-1][0-9]-[0-3][0-9]-[0-9][0-9] [0-2][0-9]-[0-5][0-9]-[0-5][0-9].csv')
[ "$(grep -c . <<<"$csv")" -eq 1 ] || fail "not one dated report: $csv"
[ "$(wc -l <"$csv")" -eq $((weapons + 2)) ] || fail "the report has $(wc -l <"$csv") lines for $weapons weapons"
head -1 "$csv" | grep -q '^,Av,' || fail "the report does not start with the column names"
sed -n 2p "$csv" | grep -q '^Av,,' || fail "the second line is not the averages"
[ "$(head -1 "$csv" | tr ',' '\n' | grep -c .)" -eq $((cols + 1)) ] || fail "the header does not name $cols columns"
bmp=$folder/Img35.BMP
[ -f "$bmp" ] || fail "no heat map"
le32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
[ "$(head -c 2 "$bmp")" = BM ] || fail "the heat map is no bitmap"
w=$(( (cols + 7) / 8 * 8 )) h=$(( (weapons + 7) / 8 * 8 ))
[ "$(le32 "$bmp" 18)" -eq "$w" ] && [ "$(le32 "$bmp" 22)" -eq "$h" ] || fail "the heat map is not $w x $h"
[ "$(od -An -t u2 -j 28 -N 2 "$bmp" | tr -d ' ')" -eq 24 ] || fail "the heat map is not 24-bit"
[ "$(stat -c %s "$bmp")" -eq $((54 + (w * 3 + 3) / 4 * 4 * h)) ] || fail "the heat map's size is wrong"
grep -Eq ',[0-9.]*[1-9]' <(tail -n +3 "$csv") || fail "no weapon took any health off"
echo "track: $weapons weapons x $cols armours"
