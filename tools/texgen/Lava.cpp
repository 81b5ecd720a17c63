// Molten rock for the lava and water surfaces: glowing veins between dark
// cooled plates; tiles without a seam.

#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

bool WriteLava(const std::string& outDir) {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float warp = TileFbm(u, v, 4, 3, 501) - 0.5f;
      // Ridged noise: narrow bright lines where the field crosses one half.
      const float n = TileFbm(u + warp * 0.25f, v + warp * 0.25f, 6, 4, 502);
      const float vein = 1.0f - SmoothStep(0.0f, 0.08f, std::fabs(n - 0.5f));
      const float crust = TileFbm(u, v, 16, 3, 503);
      Colour rock = Mix({0.08f, 0.04f, 0.03f, 1}, {0.22f, 0.12f, 0.08f, 1}, crust);
      const Colour hot = Mix({0.85f, 0.22f, 0.02f, 1}, {1.0f, 0.85f, 0.3f, 1}, vein * vein);
      c.At(x, y) = Mix(rock, hot, vein);
    }
  }
  return WriteBmp(c, outDir, "Tex/Lava.BMP");
}

}  // namespace texgen
