// The star dome: scattered stars of a few sizes and tints over black, and a
// faint milky band across the middle.

#include <algorithm>
#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

// The dust pass assigns every pixel and so must come before the stars, which are added on top.
bool WriteStars(const std::string& outDir) {
  constexpr int kWidth = 1024, kHeight = 512;
  Canvas c(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      // A bell curve around a line that swings 0.08 about the middle, one full wave per turn of u,
      // so the band's ends meet.
      const float band = std::exp(-std::pow((v - 0.5f - 0.08f * std::sin(u * 6.2832f)) / 0.09f, 2.0f));
      const float dust = band * 0.10f * TileFbm(u, v, 8, 5, 401);
      c.At(x, y) = {dust * 0.9f, dust * 0.85f, dust, 1};
    }
  }
  constexpr int kStars = 2600;
  for (int i = 0; i < kStars; ++i) {
    // Each property hashes the star's index with its own second number, so the sky is the same on
    // every run.
    const float sx = Hash01(uint32_t(i), 1, 402) * kWidth, sy = Hash01(uint32_t(i), 2, 402) * kHeight;
    const float size = Hash01(uint32_t(i), 3, 402);
    // Cubing makes most stars faint: a hash of 0.5 gives about 0.34.
    const float bright = 0.25f + 0.75f * std::pow(Hash01(uint32_t(i), 4, 402), 3.0f);
    const float tint = Hash01(uint32_t(i), 5, 402);
    const Colour col = tint < 0.3f ? Colour{1.0f, 0.85f, 0.7f, 1} : tint > 0.8f ? Colour{0.7f, 0.8f, 1.0f, 1}
                                                                             : Colour{1, 1, 1, 1};
    const float radius = size > 0.97f ? 2.0f : size > 0.85f ? 1.2f : 0.7f;
    // Three pixels each way cover the largest radius, 2.
    for (int y = int(sy - 3); y <= int(sy + 3); ++y) {
      for (int x = int(sx - 3); x <= int(sx + 3); ++x) {
        if (y < 0 || y >= kHeight) {
          continue;
        }
        // Columns wrap round the dome, so -2 becomes 1022; the distance below keeps the unwrapped
        // x.
        const int wx = (x + kWidth) % kWidth;
        const float d = std::hypot(x + 0.5f - sx, y + 0.5f - sy);
        const float a = bright * std::max(0.0f, 1.0f - d / radius);
        Colour& p = c.At(wx, y);
        p.r = std::min(1.0f, p.r + col.r * a);
        p.g = std::min(1.0f, p.g + col.g * a);
        p.b = std::min(1.0f, p.b + col.b * a);
      }
    }
  }
  return WriteBmp(c, outDir, "Stars.BMP");
}

}  // namespace texgen
