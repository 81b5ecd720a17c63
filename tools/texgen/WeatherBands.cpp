// The two band textures that ring the battle camera: wind, soft wisps
// stretched along the ring, and rain, thin falling streaks. Both tile round
// the ring (u wraps) and fade out towards the band's top and bottom; the
// alpha companions carry the cover.

#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

namespace {

constexpr int kSize = 256;

// 1 in the middle of the band's height, 0 at its edges.
float EdgeFade(float v) { return SmoothStep(0.0f, 0.3f, v) * SmoothStep(0.0f, 0.3f, 1.0f - v); }

Canvas Wind() {
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float bend = TileFbm(u, v, 2, 2, 611) - 0.5f;
      const float wisp = TileNoise2(u, v + bend * 0.25f, 3, 24, 612) * 0.6f + TileFbm(u, v, 4, 8, 613) * 0.4f;
      const float a = SmoothStep(0.45f, 0.8f, wisp) * EdgeFade(v) * 0.8f;
      c.At(x, y) = {1, 1, 1, a};
    }
  return c;
}

Canvas Rain() {
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      // Narrow columns along v, broken up along their length.
      const float column = TileNoise2(u, v, 96, 3, 621);
      const float breakup = TileFbm(u, v, 16, 6, 622);
      const float a = SmoothStep(0.55f, 0.75f, column) * SmoothStep(0.3f, 0.5f, breakup) * EdgeFade(v);
      c.At(x, y) = {0.9f, 0.93f, 1.0f, a};
    }
  return c;
}

}  // namespace

bool WriteWeatherBands(const std::string& outDir) {
  const Canvas wind = Wind(), rain = Rain();
  bool ok = WriteBmp(wind, outDir, "Clouds/Whistle.BMP") && WriteBmpAlpha(wind, outDir, "Clouds/Whistle.BMP");
  ok = WriteBmp(rain, outDir, "Clouds/Rain.BMP") && WriteBmpAlpha(rain, outDir, "Clouds/Rain.BMP") && ok;
  return ok;
}

}  // namespace texgen
