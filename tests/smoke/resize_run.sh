#!/usr/bin/env bash
# Under an X server: starts the game, waits for the running game, resizes its
# window from outside, and waits for the game to fit the window back to its
# monitor; then asks it to quit. It must keep running through the resize, end
# cleanly and leave a screenshot of the monitor's size.
#   resize_run.sh GAME SCREENSHOT WIDTH HEIGHT
set -uo pipefail
game=$1 shot=$2 width=$3 height=$4
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$game" --frames 100000 --screenshot "$shot" >"$log" 2>&1 & pid=$!

. "$(dirname "$0")/game_watch.sh"

poll find_window || fail "the game opened no window"
poll grep -qF "*** StartupTimer ***" "$log" || fail "the game did not reach the running state"
read -r mw mh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
xdotool windowsize "$wid" "$width" "$height"
window_fitted() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" 2>/dev/null | awk '/Geometry:/ { print $2 }')
  [ "$geometry" = "${mw}x${mh}" ]
}
poll window_fitted || fail "the window was not fitted back to the ${mw} x ${mh} monitor"
# The game says nothing when it has drawn at the fitted size, so the wait is on
# its work rather than the clock: three seconds of its processor time (many
# frames, even in a sanitizer build on a loaded machine) after the fit.
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null; }
start=$(cpu)
worked() { local now; now=$(cpu) && [ $((now - start)) -ge 300 ]; }
poll worked || fail "the game stopped drawing after the resize"
kill -0 "$pid" 2>/dev/null || fail "the game stopped during the resize"
kill -TERM "$pid"
wait "$pid"; rc=$?
cat "$log"
exit $rc
