# Sourced by the X-server runs once they have started the game as $pid with
# its output in $log.

# Polls until the command succeeds; the limit (120 s) is only for a game
# that never gets there, and is generous for a loaded machine.
poll() {
  for _ in $(seq 1200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
fail() { echo "FAIL: $1"; cat "$log"; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; exit 1; }
said() { grep -qF -- "$1" "$log"; }
# The game's X window, once it has one.
wid=""
find_window() { wid=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1); [ -n "$wid" ]; }
