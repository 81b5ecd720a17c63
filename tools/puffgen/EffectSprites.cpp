// The weapon effects' sprites: the beam, pin, ribbon and trail strips, the
// muzzle flash, the shield bubble and the wave ring; and the map effects'
// splatter, smoke, fire and marker. Strips run along u (x) and are soft
// across v (y); round sprites are centred.

#include <cmath>

#include "puffgen/PuffGen.h"
#include "texgen/TexGen.h"

namespace puffgen {

namespace {

using texgen::Canvas;
using texgen::Clamp01;
using texgen::Colour;
using texgen::SmoothStep;

bool Write(const Canvas& c, const std::string& outDir, const std::string& path) {
  return texgen::WriteBmp(c, outDir, path) && texgen::WriteBmpAlpha(c, outDir, path);
}

float Centred(int i, int size) { return (float(i) + 0.5f) / float(size); }

// A strip: alpha = along(u) x a soft profile across v of the given half
// width, times a tileable grain.
template <class Along>
Canvas Strip(int w, int h, float halfWidth, Colour colour, Along along, float grain, uint32_t seed) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = Centred(x, w), v = Centred(y, h) * 2.0f - 1.0f;
      const float across = std::exp(-(v * v) / (halfWidth * halfWidth)) * (1.0f - SmoothStep(0.9f, 1.0f, std::fabs(v)));
      const float n = grain > 0.0f ? 1.0f - grain + grain * texgen::TileFbm(u * 4.0f, Centred(y, h), 4, 3, seed) : 1.0f;
      c.At(x, y) = Colour{colour.r, colour.g, colour.b, Clamp01(along(u) * across * n)};
    }
  return c;
}

// A round sprite by radius r (0 at the centre, 1 at the edge).
template <class Shape>
Canvas Round(int size, Shape shape) {
  Canvas c(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = Centred(x, size) * 2.0f - 1.0f, v = Centred(y, size) * 2.0f - 1.0f;
      c.At(x, y) = shape(std::sqrt(u * u + v * v), u, v);
    }
  return c;
}

}  // namespace

bool WriteEffectSprites(const std::string& outDir) {
  bool ok = true;
  const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
  // Beams: dark from the tail (u 0) to the brightest glow near 0.45, then
  // fading out to the far end.
  ok = Write(Strip(128, 32, 0.45f, white,
                   [](float u) { return SmoothStep(0.0f, 0.45f, u) * (1.0f - SmoothStep(0.5f, 1.0f, u)) * 0.8f + 0.2f * SmoothStep(0.0f, 0.2f, u) * (1.0f - SmoothStep(0.8f, 1.0f, u)); },
                   0.0f, 1),
             outDir, "Particles/Beam.BMP") && ok;
  // Pins: full along their body (0.45..0.55 and more), caps fading to the ends.
  ok = Write(Strip(128, 32, 0.35f, white, [](float u) { return 1.0f - SmoothStep(0.3f, 0.5f, std::fabs(u - 0.5f)); },
                   0.0f, 2),
             outDir, "Particles/Pin.BMP") && ok;
  // Ribbons: even along their length so the scrolling never shows a seam.
  ok = Write(Strip(128, 32, 0.5f, white, [](float) { return 1.0f; }, 0.0f, 3), outDir, "Particles/Pure.BMP") && ok;
  ok = Write(Strip(128, 32, 0.22f, white, [](float) { return 1.0f; }, 0.0f, 4), outDir, "Particles/Narrow.BMP") && ok;
  // Smoke strands and exhaust: grainy, tiling along u.
  ok = Write(Strip(128, 32, 0.55f, white, [](float) { return 0.9f; }, 0.6f, 5), outDir, "Particles/Trail.BMP") && ok;
  // The lander's vapour trails' second texture: finer grain, narrower.
  ok = Write(Strip(128, 32, 0.4f, white, [](float) { return 0.85f; }, 0.8f, 7), outDir, "Particles/Trail2.BMP") && ok;
  // The sky scene's cloud floor: a broad grainy sheet.
  ok = Write(Strip(128, 128, 0.5f, white, [](float) { return 0.85f; }, 0.8f, 6), outDir, "Particles/Trail3.BMP") && ok;
  // The muzzle flash: a hot tongue from the muzzle (u 0) to its tip.
  {
    Canvas c(64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const float u = Centred(x, 64), v = Centred(y, 32) * 2.0f - 1.0f;
        const float width = 0.08f + 0.75f * std::sin(3.14159f * std::pow(u, 0.6f)) * (1.0f - u);
        const float body = std::exp(-(v * v) / (width * width)) * (1.0f - SmoothStep(0.7f, 1.0f, u));
        const float core = std::exp(-(v * v) / (0.04f + 0.1f * (1.0f - u))) * (1.0f - u);
        c.At(x, y) = Colour{1.0f, Clamp01(0.75f + 0.25f * core), Clamp01(0.35f + 0.6f * core), Clamp01(body)};
      }
    ok = Write(c, outDir, "Particles/MuzzleFlash.BMP") && ok;
  }
  ok = Write(Round(64, [](float r, float, float) {
               const float rim = std::exp(-(r - 0.82f) * (r - 0.82f) / 0.01f);
               const float fill = 0.25f * (1.0f - SmoothStep(0.6f, 0.95f, r));
               return Colour{0.55f, 0.8f, 1.0f, Clamp01((rim + fill) * (1.0f - SmoothStep(0.95f, 1.0f, r)))};
             }),
             outDir, "Particles/Shield.BMP") && ok;
  ok = Write(Round(64, [](float r, float, float) {
               return Colour{1.0f, 1.0f, 1.0f, Clamp01(std::exp(-(r - 0.7f) * (r - 0.7f) / 0.012f) * (1.0f - SmoothStep(0.92f, 1.0f, r)))};
             }),
             outDir, "Particles/Ring.BMP") && ok;
  // The map effects.
  ok = Write(Round(64, [](float r, float u, float v) {
               const float n = Fbm3(u * 3.0f + 5.0f, v * 3.0f + 1.0f, 0.5f, 3, 11);
               const float edge = 0.55f + 0.35f * (n - 0.5f);
               return Colour{0.45f, 0.06f, 0.04f, Clamp01(1.0f - SmoothStep(edge - 0.15f, edge + 0.05f, r))};
             }),
             outDir, "Map/Splatter.BMP") && ok;
  ok = Write(Round(64, [](float r, float u, float v) {
               const float n = Fbm3(u * 2.5f + 2.0f, v * 2.5f + 8.0f, 1.5f, 4, 12);
               const float a = (1.0f - SmoothStep(0.3f, 0.95f, r)) * (0.5f + 0.5f * n);
               return Colour{0.55f, 0.55f, 0.57f, Clamp01(a * 0.8f)};
             }),
             outDir, "Map/Smoke1.BMP") && ok;
  ok = Write(Round(64, [](float r, float, float) {
               const float a = std::exp(-r * r / 0.18f) * (1.0f - SmoothStep(0.85f, 1.0f, r));
               return Colour{1.0f, Clamp01(0.45f + 0.5f * std::exp(-r * r / 0.05f)), 0.1f, Clamp01(a)};
             }),
             outDir, "Map/Fire.BMP") && ok;
  ok = Write(Round(32, [](float r, float, float) {
               const float ring = 1.0f - SmoothStep(0.06f, 0.14f, std::fabs(r - 0.7f));
               const float dot = 1.0f - SmoothStep(0.2f, 0.3f, r);
               return Colour{1.0f, 1.0f, 1.0f, Clamp01(ring + dot)};
             }),
             outDir, "Map/Marker.BMP") && ok;
  return ok;
}

}  // namespace puffgen
