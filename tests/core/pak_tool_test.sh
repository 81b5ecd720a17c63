#!/usr/bin/env bash
# The package tool from the outside: packing, listing, unpacking, the
# six-package build, and its refusals. Usage: pak_tool_test.sh PAK
set -euo pipefail
pak=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p src/Words src/Tex
printf 'Alpha\r\nBeta\n' > src/Words/Names.TXT
printf '' > src/empty.bin
head -c 70000 /dev/urandom > src/Tex/Stone.png
"$pak" create out.pak src
"$pak" list out.pak > list.txt
printf 'empty.bin,0\ntex/stone.png,70000\nwords/names.txt,12\n' | diff - list.txt || fail "list"

"$pak" unpack out.pak back
cmp src/Tex/Stone.png back/tex/stone.png || fail "unpacked bytes"
cmp src/Words/Names.TXT back/words/names.txt || fail "unpacked text"

# Truncated or corrupt packages are refused with a message and no crash.
size=$(stat -c %s out.pak)
for cut in 0 3 9 100 $((size - 1)); do
  head -c "$cut" out.pak > cut.pak
  if "$pak" list cut.pak > /dev/null 2> err.txt; then fail "truncated at $cut listed"; fi
  [ -s err.txt ] || fail "no message for a package cut at $cut"
done
if "$pak" list missing.pak 2> /dev/null; then fail "missing package listed"; fi

# Two files whose names differ only in case cannot share a package.
mkdir -p clash && echo a > clash/A.txt && echo b > clash/a.txt
if "$pak" create clash.pak clash 2> /dev/null; then fail "case clash packed"; fi
[ ! -e clash.pak ] || fail "a failed create left a package behind"

# The build routes each file by its kind and skips the excluded names.
mkdir -p data/Music data/SFX data/Map
touch data/CMakeLists.txt data/Music/theme.ogg data/SFX/click.wav data/Map/Auto.BMP data/units.csv
"$pak" build run data --exclude CMakeLists.txt
for p in main tex art snd mus map; do [ -f "run/$p.pak" ] || fail "no $p.pak"; done
[ "$("$pak" list run/main.pak)" = "units.csv,0" ] || fail "main.pak"
[ "$("$pak" list run/mus.pak)" = "music/theme.ogg,0" ] || fail "mus.pak"
[ "$("$pak" list run/snd.pak)" = "sfx/click.wav,0" ] || fail "snd.pak"
[ "$("$pak" list run/map.pak)" = "map/auto.bmp,0" ] || fail "map.pak"
[ -z "$("$pak" list run/tex.pak)" ] || fail "tex.pak"

if "$pak" frobnicate 2> /dev/null; then fail "unknown command"; fi
set +e; "$pak" 2> /dev/null; [ $? -eq 2 ] || fail "usage exit code"; set -e
echo "pak tool: all checks passed"
