// The sprite kinds' textures: soft smoke and sick blobs, a glow, a streak, a
// burst, a spark, and the cloud-puff sheet of 8 x 4 cells (the first 16 are
// the cells the cloud blasts pick).

#include <algorithm>
#include <cmath>

#include "puffgen/PuffGen.h"
#include "texgen/TexGen.h"

namespace puffgen {

namespace {

using texgen::Canvas;
using texgen::Clamp01;
using texgen::Colour;
using texgen::SmoothStep;

bool Write(const Canvas& c, const std::string& outDir, const std::string& name) {
  const std::string path = "Particles/" + name + ".BMP";
  return texgen::WriteBmp(c, outDir, path) && texgen::WriteBmpAlpha(c, outDir, path);
}

// A noisy round puff filling a cell of `size` at (x0, y0): white-ish with a
// lit upper side, alpha falling off to the edge.
void Puff(Canvas& c, int x0, int y0, int size, uint32_t seed, float lumpiness, Colour tint) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
      const float v = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
      const float r = std::sqrt(u * u + v * v);
      const float n = Fbm3(u * 2.5f + 7.0f, v * 2.5f + 3.0f, float(seed % 97) * 0.37f, 4, seed);
      const float edge = 0.62f + lumpiness * (n - 0.5f);
      const float alpha = Clamp01(1.0f - SmoothStep(edge - 0.3f, edge + 0.08f, r)) * (0.55f + 0.45f * n);
      const float lit = Clamp01(0.72f + 0.28f * (-v) + 0.25f * (n - 0.5f));
      c.At(x0 + x, y0 + y) = Colour{tint.r * lit, tint.g * lit, tint.b * lit, alpha};
    }
}

// A round glow: a bright core and a soft halo.
Canvas Glow(int size, float core, float halo, Colour colour) {
  Canvas c(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
      const float v = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
      const float r = std::sqrt(u * u + v * v);
      const float a = Clamp01(std::exp(-r * r / (core * core)) + 0.6f * std::exp(-r * r / (halo * halo))) *
                      (1.0f - SmoothStep(0.85f, 1.0f, r));
      c.At(x, y) = Colour{colour.r, colour.g, colour.b, a};
    }
  return c;
}

}  // namespace

bool WriteSprites(const std::string& outDir) {
  bool ok = true;
  {
    Canvas smoke(64, 64);
    Puff(smoke, 0, 0, 64, 11, 0.5f, Colour{1.0f, 1.0f, 1.0f, 1.0f});
    ok = Write(smoke, outDir, "Smoke") && ok;
  }
  {
    Canvas sick(64, 64);
    Puff(sick, 0, 0, 64, 23, 0.8f, Colour{0.85f, 1.0f, 0.8f, 1.0f});
    ok = Write(sick, outDir, "Sick") && ok;
  }
  {
    Canvas cloud(512, 256);
    for (int cell = 0; cell < 32; ++cell)
      Puff(cloud, (cell % 8) * 64, (cell / 8) * 64, 64, 100u + uint32_t(cell) * 7u, 0.35f + 0.02f * float(cell % 8),
           Colour{1.0f, 1.0f, 1.0f, 1.0f});
    ok = Write(cloud, outDir, "Cloud") && ok;
  }
  ok = Write(Glow(64, 0.25f, 0.6f, Colour{1.0f, 1.0f, 1.0f, 1.0f}), outDir, "SmokeGlow") && ok;
  {
    // A burst: a glow with eight soft rays.
    Canvas pow = Glow(64, 0.2f, 0.45f, Colour{1.0f, 1.0f, 1.0f, 1.0f});
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float u = (float(x) + 0.5f) / 32.0f - 1.0f, v = (float(y) + 0.5f) / 32.0f - 1.0f;
        const float r = std::sqrt(u * u + v * v);
        const float rays = std::pow(std::fabs(std::cos(4.0f * std::atan2(v, u))), 12.0f) * (1.0f - SmoothStep(0.2f, 0.95f, r));
        Colour& p = pow.At(x, y);
        p.a = Clamp01(p.a + 0.8f * rays);
      }
    ok = Write(pow, outDir, "Pow") && ok;
  }
  {
    // A spark: a hot point with four thin rays.
    Canvas spark(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float u = (float(x) + 0.5f) / 16.0f - 1.0f, v = (float(y) + 0.5f) / 16.0f - 1.0f;
        const float r = std::sqrt(u * u + v * v);
        const float core = std::exp(-r * r / 0.03f);
        const float cross = (std::exp(-u * u / 0.004f) + std::exp(-v * v / 0.004f)) * (1.0f - SmoothStep(0.1f, 1.0f, r));
        spark.At(x, y) = Colour{1.0f, 1.0f, 1.0f, Clamp01(core + 0.7f * cross)};
      }
    ok = Write(spark, outDir, "Spark") && ok;
  }
  {
    // A streak: bright along u, from its root (u = 0) to its tip, thin across v.
    Canvas smash(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float u = (float(x) + 0.5f) / 64.0f, v = (float(y) + 0.5f) / 32.0f - 1.0f;
        const float across = std::exp(-v * v / (0.15f * (1.0f - 0.8f * u) + 0.01f));
        const float along = SmoothStep(0.0f, 0.15f, u) * (1.0f - SmoothStep(0.6f, 1.0f, u));
        smash.At(x, y) = Colour{1.0f, 1.0f, 1.0f, Clamp01(across * along)};
      }
    ok = Write(smash, outDir, "Smash") && ok;
  }
  return ok;
}

}  // namespace puffgen
