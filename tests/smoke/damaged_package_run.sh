#!/usr/bin/env bash
# Runs the game in a working folder of its own whose tex.pak is cut short and
# whose snd.pak is missing; the other packages link to the run folder's.
#   damaged_package_run.sh GAME RUN_DIR WORK_DIR
set -u
game=$1 run=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 2
for pak in main art mus map; do ln -s "$run/$pak.pak" "$work/$pak.pak" || exit 2; done
head -c 10 "$run/tex.pak" >"$work/tex.pak" || exit 2
# The notice goes to standard error, not to a box waiting for a click.
ORMHOLD_NO_MESSAGEBOX=1 exec "$game" --headless --frames 2 --data "$work"
