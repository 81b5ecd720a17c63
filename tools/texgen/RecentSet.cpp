// Plain pictures of the handler's recent set that the screens name by file:
// flat black and red, the diagonal stripes laid over the world map's
// unreachable cells (transparent between the stripes), a colour wash, the
// burst of a smash, and the interface's plain panel texture.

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
  ok = WritePng(stripes, outDir, "GUI/Stripe.png") && ok;

  // A soft wash from teal through the hold's copper, for tinted screens.
  Canvas wash(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float u = (x + 0.5f) / 256, v = (y + 0.5f) / 256;
      const Colour a = Mix({0.10f, 0.36f, 0.40f, 1}, {0.70f, 0.42f, 0.20f, 1}, u);
      wash.At(x, y) = Mix(a, {0.04f, 0.04f, 0.06f, 1}, v * 0.7f + (TileFbm(u, v, 4, 3, 13) - 0.5f) * 0.2f);
    }
  }
  ok = WriteBmp(wash, outDir, "GUI/tcol.BMP") && ok;

  // Streaks bursting from the middle, brightest at the core.
  Canvas smash(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float dx = (x + 0.5f) / 128 - 1, dy = (y + 0.5f) / 128 - 1;
      const float r = std::hypot(dx, dy), a = std::atan2(dy, dx) / 6.2831853f + 0.5f;
      const float rays = SmoothStep(0.55f, 0.95f, TileNoise2(a, 0, 48, 1, 17)) * (1 - SmoothStep(0.2f, 1.0f, r));
      const float core = 1 - SmoothStep(0.0f, 0.3f, r);
      const float k = Clamp01(rays + core);
      smash.At(x, y) = {k, k * 0.92f, k * 0.8f, 1};
    }
  }
  ok = WriteBmp(smash, outDir, "GUI/Smash.BMP") && ok;

  // Dark brushed plate that tiles, for panels drawn from the fixed slots.
  Canvas plate(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float u = (x + 0.5f) / 256, v = (y + 0.5f) / 256;
      const float grain = TileNoise2(u, v, 4, 96, 19) * 0.6f + TileFbm(u, v, 8, 3, 29) * 0.4f;
      plate.At(x, y) = Mix({0.09f, 0.10f, 0.12f, 1}, {0.20f, 0.22f, 0.25f, 1}, grain);
    }
  }
  return WriteBmp(plate, outDir, "GUI/Back2.BMP") && ok;
}

}  // namespace texgen
