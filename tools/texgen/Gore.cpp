// The blood the falling battle units are covered in and burn away through:
// dark red blotches whose red channel also says how thick the blood lies;
// tiles without a seam.

#include "texgen/TexGen.h"

namespace texgen {

bool WriteGore(const std::string& outDir) {
  constexpr int kSize = 128;
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float n = SmoothStep(0.25f, 0.75f, TileFbm(u, v, 5, 4, 601));
      const float fleck = TileFbm(u, v, 24, 2, 602);
      c.At(x, y) = Colour{0.35f + 0.45f * n, 0.02f + 0.05f * n * fleck, 0.02f + 0.03f * fleck, 1};
    }
  }
  return WriteBmp(c, outDir, "Tex/Gore.BMP");
}

}  // namespace texgen
