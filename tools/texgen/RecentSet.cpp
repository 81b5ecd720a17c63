// Plain pictures of the handler's recent set that the screens name by file:
// flat black and red, and the diagonal stripes laid over the world map's
// unreachable cells (transparent between the stripes).

#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

bool WriteRecentSet(const std::string& outDir) {
  bool ok = WriteBmp(Canvas(16, 16, {0, 0, 0, 1}), outDir, "GUI/black.BMP");
  ok = WriteBmp(Canvas(16, 16, {1, 0, 0, 1}), outDir, "GUI/red.BMP") && ok;

  // Stripes that tile: eight across the picture at 45 degrees.
  constexpr int kSize = 128;
  Canvas stripes(kSize, kSize, {0, 0, 0, 0});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float t = std::fmod(float(x + y) / (kSize / 8.0f), 1.0f);
      const float a = SmoothStep(0.0f, 0.08f, t) * (1.0f - SmoothStep(0.42f, 0.5f, t));
      stripes.At(x, y) = {0.9f, 0.25f, 0.15f, a};
    }
  }
  return WritePng(stripes, outDir, "GUI/Stripe.png") && ok;
}

}  // namespace texgen
