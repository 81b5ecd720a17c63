#!/usr/bin/env bash
# Under an X server: starts the game, resizes its window while it runs, then
# asks it to quit. It must keep running through the resize, end cleanly and
# leave a screenshot of the new size.
#   resize_run.sh GAME SCREENSHOT WIDTH HEIGHT
set -uo pipefail
game=$1 shot=$2 width=$3 height=$4
"$game" --frames 100000 --screenshot "$shot" & pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then
  echo "FAIL: the game opened no window"; kill "$pid" 2>/dev/null; exit 1
fi
sleep 0.5
xdotool windowsize "$wid" "$width" "$height"
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "FAIL: the game stopped during the resize (exit $?)"; exit 1
fi
kill -TERM "$pid"
wait "$pid"
