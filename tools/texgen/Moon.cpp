// The moon: its quad corners put texture (0, 0) at the moon's centre and
// (1, 1) at the far corner of each quarter, so the picture is one quarter
// of the disc with the centre at the corner where u and v are 0, its edge
// at radius 1, transparent outside.

#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

bool WriteMoon(const std::string& outDir) {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize, {0, 0, 0, 0});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // PNG rows run from the top; the loader stores them bottom-up, so the
      // last row of the file is v = 0.
      const float u = (x + 0.5f) / kSize, v = 1.0f - (y + 0.5f) / kSize;
      const float r = std::hypot(u, v);
      const float cover = 1.0f - SmoothStep(0.97f, 1.0f, r);
      if (cover <= 0) {
        continue;
      }
      // Maria and craters from noise, a limb darkened towards the edge.
      const float maria = SmoothStep(0.5f, 0.7f, TileFbm(u * 0.5f, v * 0.5f, 4, 4, 601));
      const float pits = SmoothStep(0.72f, 0.85f, TileNoise(u, v, 20, 602));
      const float limb = std::sqrt(std::max(0.0f, 1.0f - r * r));
      const float g = (0.85f - 0.3f * maria - 0.15f * pits) * (0.55f + 0.45f * limb);
      c.At(x, y) = {g, g * 0.98f, g * 0.94f, cover};
    }
  }
  return WritePng(c, outDir, "Tex/Moon.png");
}

}  // namespace texgen
