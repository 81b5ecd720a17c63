#!/usr/bin/env bash
# Runs the game in a working folder of its own that links the run folder's
# packages and holds one damaged data file, as a mod would bring it: a loose
# file under mods/, or a package replaced by another package's bytes.
#   damaged_data_run.sh GAME RUN_DIR DATA_DIR WORK_DIR CASE
set -u
game=$1 run=$2 data=$3 work=$4 case=$5
rm -rf "$work" && mkdir -p "$work/mods/Map" "$work/mods/Words/StoryText" || exit 2
for pak in main tex art snd mus map; do ln -s "$run/$pak.pak" "$work/$pak.pak" || exit 2; done
mods=$work/mods
case $case in
  worldmap_size) head -c 17000 /dev/zero >"$mods/Map/WorldMap.dat" ;;
  worldmap_header) printf '\x41\x00\x00\x00\x20\x00\x00\x00' >"$mods/Map/WorldMap.dat"
                   head -c 17160 /dev/zero >>"$mods/Map/WorldMap.dat" ;;
  encounters_empty) : >"$mods/Encounters.txt" ;;
  encounters_no_creature) sed '/^!CREATURE/,/^!GREEN/{/^!GREEN/!d}' "$data/Encounters.txt" >"$mods/Encounters.txt" ;;
  storyarcs_no_first) grep -v '^Ormhold,' "$data/Words/StoryArcs.csv" >"$mods/Words/StoryArcs.csv" ;;
  enctree_no_first) grep -v '^O1,' "$data/Words/EncTree.csv" >"$mods/Words/EncTree.csv" ;;
  storytext_cut) size=$(stat -c %s "$data/Words/StoryText/content.xml")
                 head -c $((size / 2)) "$data/Words/StoryText/content.xml" >"$mods/Words/StoryText/content.xml" ;;
  main_foreign) rm "$work/main.pak" && cp "$run/art.pak" "$work/main.pak" ;;
  *) echo "damaged_data_run.sh: no case $case"; exit 2 ;;
esac
# The notice goes to standard error, not to a box waiting for a click.
ORMHOLD_NO_MESSAGEBOX=1 exec "$game" --headless --frames 40 --data "$work"
