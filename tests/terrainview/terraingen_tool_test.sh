#!/usr/bin/env bash
# The battle ground's data generator from the outside: two runs write the
# same bytes, every preset and texture is there, the land textures are
# 1024 x 1024 24-bit pictures and the presets name every column.
# Usage: terraingen_tool_test.sh TERRAINGEN
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" --out "$work/a" || fail "first run"
"$tool" --out "$work/b" || fail "second run"
diff -r "$work/a" "$work/b" > /dev/null || fail "two runs differ"
for p in CityDay CityDynamic CityNight Debug Desert Jungle JungleOrig JungleSea JungleTest JungleToxic Lava \
         Mountain Orbit Poison SkyDawn Warm; do
  f="$work/a/Rigs/$p.csv"
  [ -s "$f" ] || fail "no $p preset"
  [ "$(wc -l < "$f")" -eq 40 ] || fail "$p does not name the forty columns"
done
grep -q '^WaterTechnique,"RenderLava"' "$work/a/Rigs/Lava.csv" || fail "lava does not draw lava"
grep -q '^DesertPlants,1' "$work/a/Rigs/Desert.csv" || fail "the desert has no desert plants"
for f in Patchy/Noise.BMP Patchy/Jungle_0.BMP Patchy/Desert_2.BMP Patchy/Lava_1.BMP; do
  # 54-byte header and 1024 rows of 3072 bytes.
  [ "$(stat -c %s "$work/a/$f")" -eq $((54 + 1024 * 3072)) ] || fail "$f is not 1024 x 1024 x 24 bits"
done
for f in Tex/LandDetail.BMP Tex/Ripple.BMP Tex/CloudShadow.BMP Tex/Rumple.BMP; do
  [ -s "$work/a/$f" ] || fail "no $f"
done
echo "terraingen: 1 passed, 0 failed"
