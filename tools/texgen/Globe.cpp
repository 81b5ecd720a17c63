// The world map's globe: the planet's surface (a storm-swept amber world,
// laid out round the pole so that it wraps in u), its orbit view's surface,
// the dense storm haze of the fog of war, and the drifting cloud layer,
// which tiles so that the map's cloud layers can scroll it without a seam,
// and the soft ribbon the travel paths are drawn with.

#include <cmath>

#include "texgen/TexGen.h"

namespace texgen {

namespace {

// u runs round the pole, v from pole to pole; bands of storm run along u.
Canvas Planet(uint32_t seed) {
  constexpr int kW = 512, kH = 256;
  Canvas c(kW, kH);
  const Colour deep{0.18f, 0.09f, 0.03f}, dust{0.62f, 0.38f, 0.14f}, bright{0.93f, 0.78f, 0.42f};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const float u = (x + 0.5f) / kW, v = (y + 0.5f) / kH;
      const float warp = TileFbm(u, v, 4, 3, seed + 7) - 0.5f;
      const float band = 0.5f + 0.5f * std::sin((v + warp * 0.12f) * 38.0f);
      const float land = TileFbm(u, v, 6, 5, seed);
      float t = Clamp01(0.35f * band + 0.75f * land - 0.05f);
      Colour col = t < 0.5f ? Mix(deep, dust, t * 2.0f) : Mix(dust, bright, (t - 0.5f) * 2.0f);
      // The poles are darker and greyer.
      const float pole = std::fabs(v - 0.5f) * 2.0f;
      col = Mix(col, {0.25f, 0.22f, 0.2f}, SmoothStep(0.7f, 1.0f, pole) * 0.7f);
      c.At(x, y) = col;
    }
  }
  return c;
}

Canvas Haze() {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float n = TileFbm(u, v, 8, 5, 911);
      const float swirl = TileFbm(u + n * 0.1f, v, 4, 3, 912);
      const float d = 0.25f + 0.35f * n + 0.2f * swirl;
      c.At(x, y) = {d * 0.55f, d * 0.5f, d * 0.48f, 1};
    }
  }
  return c;
}

Canvas Cloudy() {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float warp = TileFbm(u, v, 3, 2, 931) - 0.5f;
      const float d = TileFbm(u + warp * 0.25f, v + warp * 0.25f, 5, 5, 932);
      const float g = Clamp01((d - 0.3f) * 2.2f);
      c.At(x, y) = {g, g, g, 1};
    }
  }
  return c;
}

// The ribbon of travel paths: bright in the middle, soft at both sides
// (across u), with faint dashes along v.
Canvas Trail() {
  constexpr int kW = 64, kH = 128;
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const float u = (x + 0.5f) / kW, v = (y + 0.5f) / kH;
      const float across = 1.0f - std::fabs(u - 0.5f) * 2.0f;
      const float core = SmoothStep(0.55f, 0.8f, across), glow = SmoothStep(0.0f, 0.9f, across) * 0.45f;
      const float dash = 0.8f + 0.2f * std::cos(v * 6.2831853f * 4.0f);
      c.At(x, y) = {1, 1, 1, Clamp01((core + glow) * dash)};
    }
  }
  return c;
}

}  // namespace

bool WriteGlobe(const std::string& outDir) {
  bool ok = WriteBmp(Planet(401), outDir, "Tex/Planet.BMP");
  ok = WriteBmp(Planet(402), outDir, "Clouds/surf.BMP") && ok;
  ok = WriteBmp(Haze(), outDir, "Tex/GridGlow.BMP") && ok;
  const Canvas trail = Trail();
  ok = WriteBmp(trail, outDir, "Tex/MapTrail.BMP") && WriteBmpAlpha(trail, outDir, "Tex/MapTrail.BMP") && ok;
  return WriteBmp(Cloudy(), outDir, "Tex/Cloudy.BMP") && ok;
}

}  // namespace texgen
