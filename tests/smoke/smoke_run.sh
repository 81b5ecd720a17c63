#!/usr/bin/env bash
# Runs the game once and checks how it ended.
#   smoke_run.sh RC [--output TEXT]... [--png CHECKER FILE W H RRGGBB|varied] [--settings TEXT] -- COMMAND...
# RC is the exit code expected; each --output wants its TEXT in what the
# command printed; --png checks the screenshot the command wrote; --settings
# writes TEXT (with \n for line breaks) as the player's settings.ini first.
set -uo pipefail
want_rc=$1; shift
want_texts=(); png=(); settings=
while [ $# -gt 0 ]; do
  case $1 in
    --output) want_texts+=("$2"); shift 2 ;;
    --png) png=("$2" "$3" "$4" "$5" "$6"); shift 6 ;;
    --settings) settings=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "smoke_run.sh: bad argument $1"; exit 2 ;;
  esac
done
if [ ${#png[@]} -gt 0 ]; then rm -f "${png[1]}"; fi
# The game's settings, profile and saves go to a per-user folder of its own.
user_base=$(mktemp -d /tmp/ormhold-smoke-user-XXXXXX) || exit 2
trap 'rm -rf "$user_base"' EXIT
export XDG_DATA_HOME=$user_base
if [ -n "$settings" ]; then
  mkdir -p "$user_base/Quilmere/Ormhold" && printf '%b\n' "$settings" >"$user_base/Quilmere/Ormhold/settings.ini" || exit 2
fi

out=$("$@" 2>&1); rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$want_rc" ]; then
  echo "FAIL: exit code $rc, expected $want_rc"; exit 1
fi
for want_text in "${want_texts[@]}"; do
  if ! grep -qF -- "$want_text" <<<"$out"; then
    echo "FAIL: the output lacks \"$want_text\""; exit 1
  fi
done
if [ ${#png[@]} -gt 0 ]; then
  "${png[@]}" || { echo "FAIL: screenshot check"; exit 1; }
fi
echo "ok"
