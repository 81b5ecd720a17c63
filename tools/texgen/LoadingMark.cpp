// The loading mark in the lower right corner of start-up and loading
// screens: a ring of twelve beads brightening around the circle, on a
// transparent square (colour in the bitmap, coverage in its "_A" companion).

#include <cmath>
#include <numbers>

#include "texgen/TexGen.h"

namespace texgen {

bool WriteLoadingMark(const std::string& outDir) {
  constexpr int kSize = 128;
  constexpr int kBeads = 12;
  Canvas c(kSize, kSize, {0, 0, 0, 0});
  const float centre = (kSize - 1) * 0.5f;
  const float ring = kSize * 0.36f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Colour& p = c.At(x, y);
      float best = 0;
      float glow = 0;
      for (int i = 0; i < kBeads; ++i) {
        const float a = float(i) / kBeads * 2.0f * std::numbers::pi_v<float>;
        const float bx = centre + std::sin(a) * ring, by = centre - std::cos(a) * ring;
        const float radius = kSize * (0.045f + 0.035f * float(i) / (kBeads - 1));
        const float d = std::hypot(x - bx, y - by);
        const float cover = 1.0f - SmoothStep(radius - 1.5f, radius + 0.5f, d);
        if (cover > best) {
          best = cover;
          glow = 0.35f + 0.65f * float(i) / (kBeads - 1);
        }
      }
      // A pale cyan that whitens towards the newest bead.
      p = Mix({0.35f, 0.75f, 0.85f, 1}, {1, 1, 1, 1}, glow);
      p.a = best * (0.4f + 0.6f * glow);
      if (p.a <= 0) {
        p = {0, 0, 0, 0};
      }
    }
  }
  return WriteBmp(c, outDir, "GUI/Loading.BMP") && WriteBmpAlpha(c, outDir, "GUI/Loading.BMP");
}

}  // namespace texgen
