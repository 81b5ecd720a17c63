// The world map's cloud dome (two textures it cross-fades between, added
// onto the sky, so black is clear sky) and the cirrus ceiling, which is
// tiled and so wraps at its edges.

#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

namespace {

Canvas CloudDome(uint32_t seed, float cover, float softness) {
  constexpr int kSize = 512;
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float warp = TileFbm(u, v, 3, 3, seed + 50) - 0.5f;
      const float n = TileFbm(u + warp * 0.2f, v + warp * 0.2f, 4, 6, seed);
      const float d = SmoothStep(cover, cover + softness, n);
      const float shade = 0.55f + 0.45f * TileFbm(u, v, 16, 2, seed + 9);
      c.At(x, y) = {d * shade, d * shade, d * (shade * 0.95f + 0.05f), 1};
    }
  }
  return c;
}

}  // namespace

bool WriteMapClouds(const std::string& outDir) {
  bool ok = WriteBmp(CloudDome(21, 0.45f, 0.2f), outDir, "Clouds/MapCloud.bmp");
  ok = WriteBmp(CloudDome(77, 0.52f, 0.12f), outDir, "Clouds/MapCloud1.bmp") && ok;

  // Cirrus: long thin streaks, stretched along u.
  constexpr int kSize = 256;
  Canvas cirrus(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float bend = TileFbm(u, v, 2, 2, 301) - 0.5f;
      const float w = v + bend * 0.3f;
      float streak = 0, weight = 0.5f;
      for (int o = 0; o < 4; ++o, weight *= 0.5f) {
        streak += TileNoise2(u, w, 2 << o, 16 << o, 302 + uint32_t(o)) * weight;
      }
      streak /= 0.9375f;
      const float d = SmoothStep(0.5f, 0.75f, streak) * SmoothStep(0.35f, 0.6f, TileFbm(u, v, 3, 3, 304));
      cirrus.At(x, y) = {d, d, d, 1};
    }
  }
  return WriteBmp(cirrus, outDir, "Clouds/Cirrus.BMP") && ok;
}

}  // namespace texgen
