// The smoky particles' animated atlas "Out/Fluid/SmokeAnim.BMP" (512 x 512,
// 256 frames in 32 x 32 cells): lit grey smoke with its coverage as alpha.
// Each frame is a ball of noisy smoke ray-marched front to back; the noise
// field turns once about a horizontal axis over the whole animation, so the
// last frame leads back into the first. The game's textures keep the
// picture's rows from the bottom, so texture v runs up the picture: the
// smoky draw gives a cell's larger v to the top of its quad (frames upright,
// rows from the bottom). The puffs' own atlas comes from the game's fluid
// generator (FluidAtlas.cpp).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "puffgen/PuffGen.h"
#include "texgen/TexGen.h"

namespace puffgen {

namespace {

using texgen::Canvas;
using texgen::Clamp01;
using texgen::Colour;

struct V3 {
  float x, y, z;
};
V3 Normalised(V3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0.0f ? V3{v.x / l, v.y / l, v.z / l} : V3{0.0f, 0.0f, 1.0f};
}
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The smoke ball at animation angle `a`: above 0 inside.
struct Ball {
  float angle;
  float radius;
  float roughness;
  uint32_t seed;

  float Field(V3 p) const {
    const float c = std::cos(angle), s = std::sin(angle);
    const V3 q{p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    const float n = Fbm3(q.x * 2.0f + 5.3f, q.y * 2.0f + 1.7f, q.z * 2.0f + 9.1f, 4, seed);
    return radius - std::sqrt(Dot(p, p)) + roughness * (n - 0.5f);
  }
  V3 Normal(V3 p) const {
    const float e = 0.03f;
    const float gx = Field({p.x + e, p.y, p.z}) - Field({p.x - e, p.y, p.z});
    const float gy = Field({p.x, p.y + e, p.z}) - Field({p.x, p.y - e, p.z});
    const float gz = Field({p.x, p.y, p.z + e}) - Field({p.x, p.y, p.z - e});
    return Normalised({-gx, -gy, -gz});
  }
};

struct Sample {
  bool hit = false;
  float thickness = 0.0f;
  float distance = 1.0f;  // of the front surface from the centre
  V3 normal{0.0f, 0.0f, 1.0f};
};

// Marches from the viewer's side (z = +1) to the back.
Sample March(const Ball& ball, float u, float v, int steps) {
  Sample s;
  const float dz = 2.0f / float(steps);
  for (int i = 0; i < steps; ++i) {
    const V3 p{u, v, 1.0f - (float(i) + 0.5f) * dz};
    const float f = ball.Field(p);
    if (f <= 0.0f) continue;
    s.thickness += std::min(1.0f, f * 5.0f) * dz;
    if (!s.hit) {
      s.hit = true;
      s.distance = std::sqrt(Dot(p, p));
      s.normal = ball.Normal(p);
    }
  }
  return s;
}

const V3 kLightA = Normalised({-0.6f, 0.65f, 0.45f});

void SmokeFrame(Canvas& c, int frame) {
  const Ball ball{2.0f * std::numbers::pi_v<float> * float(frame) / 256.0f, 0.55f, 0.6f, 777u};
  const int x0 = (frame % 16) * 32, y0 = (15 - frame / 16) * 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float u = (float(x) + 0.5f) / 16.0f - 1.0f;
      const float v = 1.0f - (float(y) + 0.5f) / 16.0f;
      const Sample s = March(ball, u, v, 12);
      const float grey = s.hit ? Clamp01(0.55f + 0.45f * Dot(s.normal, kLightA)) : 0.0f;
      c.At(x0 + x, y0 + y) = Colour{grey, grey, grey, Clamp01(s.thickness * 2.2f)};
    }
}

}  // namespace

bool WriteAtlases(const std::string& outDir) {
  Canvas smoke(512, 512, Colour{0.0f, 0.0f, 0.0f, 0.0f});
  for (int frame = 0; frame < 256; ++frame) SmokeFrame(smoke, frame);
  const bool ok = texgen::WriteBmp(smoke, outDir, "Out/Fluid/SmokeAnim.BMP");
  return texgen::WriteBmpAlpha(smoke, outDir, "Out/Fluid/SmokeAnim.BMP") && ok;
}

}  // namespace puffgen
