// A ramp of shades: black to white from left to right, with a softly
// darkened top and bottom so the ramp also works as a vignette strip.

#include "texgen/TexGen.h"

namespace texgen {

bool WriteShades(const std::string& outDir) {
  constexpr int kWidth = 256, kHeight = 64;
  Canvas c(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const float v = (y + 0.5f) / kHeight;
    const float edge = SmoothStep(0.0f, 0.25f, v) * SmoothStep(1.0f, 0.75f, v);
    for (int x = 0; x < kWidth; ++x) {
      const float g = (x + 0.5f) / kWidth * (0.6f + 0.4f * edge);
      c.At(x, y) = {g, g, g, 1};
    }
  }
  return WriteBmp(c, outDir, "Tex/Shades.BMP");
}

}  // namespace texgen
