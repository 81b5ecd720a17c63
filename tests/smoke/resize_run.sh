#!/usr/bin/env bash
# Under an X server: starts the game, resizes its window while it runs, then
# asks it to quit. It must keep running through the resize, end cleanly and
# leave a screenshot of the new size.
#   resize_run.sh GAME SCREENSHOT WIDTH HEIGHT
set -uo pipefail
game=$1 shot=$2 width=$3 height=$4
"$game" --frames 100000 --screenshot "$shot" & pid=$!
# The search ends as soon as the window is mapped; the limit is only for a
# game that never opens one, and is generous for a loaded machine.
wid="" deadline=$((SECONDS + 120))
while [ -z "$wid" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$wid" ] || sleep 0.1
done
if [ -z "$wid" ]; then
  echo "FAIL: the game opened no window"; kill "$pid" 2>/dev/null; wait "$pid"; exit 1
fi
# Returns once the X server has resized the window.
xdotool windowsize --sync "$wid" "$width" "$height"
# The game says nothing when it has drawn at the new size, so the wait is on
# its work rather than on the clock: half a second of its processor time
# (tens of frames) however loaded the machine is.
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null; }
start=$(cpu) deadline=$((SECONDS + 120))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] && [ $(($(cpu) - start)) -lt 50 ]; do
  sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "FAIL: the game stopped during the resize (exit $?)"; exit 1
fi
kill -TERM "$pid"
wait "$pid"
