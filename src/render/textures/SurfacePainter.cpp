/*
 * Generates sphere surfaces from Perlin noise and writes each as a set of bitmaps.
 * PaintAllSurfaces puts a height function and a bend scale into two globals, then PaintSurface
 * maps each pixel to a point on the unit sphere and calls a painter, which reads the height global
 * to fill the layers. The painter leaves its normal in the sphere's own axes, and PaintSurface
 * turns it into the tangent frame of that pixel. Because the globals are shared, surfaces with
 * different settings must be painted one after another.
 */
#include "render/textures/SurfacePainter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "core/files/FileServices.h"
#include "core/math/Colour.h"
#include "core/math/Noise.h"
#include "imaging/BmpFile.h"

const char* const kSurfaceSuffixes[kSurfaceLayers] = {".BMP", "_A.BMP", "N.BMP", "N_A.BMP"};

HeightFunction gSurfaceHeight = CraterHeight;
float gLavaHeightScale = 500.0f;

namespace {

Vec3 operator+(const Vec3& a, const Vec3& b) { return xm::Add(a, b); }
Vec3 operator*(const Vec3& a, float s) { return xm::Scale(a, s); }

float N(const Vec3& p, float f) { return float(PerlinNoise3D(double(p.x * f), double(p.y * f), double(p.z * f))); }
float AbsN(const Vec3& p, float f) { return std::abs(N(p, f)); }

uint8_t Byte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

void Grey(uint8_t* px, int v) { px[0] = px[1] = px[2] = Byte(v); }

// Blue, green, red, as the file stores them.
void Rgb(uint8_t* px, int r, int g, int b) {
  px[0] = Byte(b);
  px[1] = Byte(g);
  px[2] = Byte(r);
}

void PutNormal(uint8_t* px, const Vec3& n) {
  // Maps -1..1 to 0..1 before packing, with x ending in the third byte and z in the first;
  // GetNormal must undo the same order.
  const uint32_t packed = ColourToARGBOpaque(Vec3((n.x + 1) / 2, (n.y + 1) / 2, (n.z + 1) / 2));
  px[0] = uint8_t(packed);
  px[1] = uint8_t(packed >> 8);
  px[2] = uint8_t(packed >> 16);
}

Vec3 GetNormal(const uint8_t* px) {
  return Vec3(float(px[2]) / 255 * 2 - 1, float(px[1]) / 255 * 2 - 1, float(px[0]) / 255 * 2 - 1);
}

// Two tangents of the sphere at p, from the axis (0, 1, 0) (the x axis near
// the poles, where that one runs out).
void Tangents(const Vec3& p, Vec3& t1, Vec3& t2) {
  Vec3 c = xm::Cross(p, Vec3(0, 1, 0));
  if (xm::Length(c) < 1e-6f * std::max(1.0f, xm::Length(p))) c = xm::Cross(p, Vec3(1, 0, 0));
  t1 = xm::Normalise(c);
  t2 = xm::Normalise(xm::Cross(p, t1));
}

// The normal of the height field over the sphere at p: two tangents of the
// sphere at p, each bent outwards by the height difference a small step
// along it (heights taken around `at`, the point the height was read at),
// times the bend.
template <class Height>
Vec3 BentNormal(const Vec3& p, const Vec3& at, float h, Height height, float bend) {
  Vec3 t1, t2;
  Tangents(p, t1, t2);
  const Vec3 up = xm::Normalise(p);
  // Both heights must come from the same function as h, so that only the slope remains. A
  // difference of 0.0002 with a bend of 500 tilts the tangent by 0.1.
  const float h1 = height(at + t1 * 0.0001f), h2 = height(at + t2 * 0.0001f);
  const Vec3 b1 = t1 + up * ((h1 - h) * bend);
  const Vec3 b2 = t2 + up * ((h2 - h) * bend);
  // t1 x t2 points along p, so this operand order keeps the normal facing outwards.
  return xm::Normalise(xm::Cross(b1, b2));
}

float Ridges(float a, float b) {
  return std::max(std::abs((0.5f - a) * 2), std::abs((0.5f - (a + b) / 2) * 2));
}

// The point the lava painter takes its height at: p moved by octaves of noise.
Vec3 LavaWarp(const Vec3& p) {
  return p + Vec3(0.2f * N(p, 7.5f), 0.15f * N(p, 9.0f), 0.1f * N(p, 7.0f)) +
         Vec3(0.1f * N(p, 11.5f), 0.05f * N(p, 13.5f), 0.05f * N(p, 13.0f));
}

float LavaNormalHeight(const Vec3& p) {
  const float h = gSurfaceHeight(LavaWarp(p));
  // 0.8235294 is 210 / 255, about where PaintLava passes from crust to molten; subtracting 0.5
  // sinks the melt below the crust.
  return h > 0.8235294f ? h - 0.5f : h;
}

Vec3 RoughWarp(const Vec3& p) { return p + Vec3(N(p, 3.3f), N(p, 3.7f), N(p, 3.5f)) * 0.2f; }

struct SurfaceDef {
  const char* name;
  HeightFunction height;
  SurfacePainterFn painter;
  float frequency;
  float lavaScale;
};

}  // namespace

float CraterHeight(const Vec3& p) {
  // The weights add up to 1, so zero noise gives height 1 and stronger noise lowers it.
  return 1.0f - (0.4f * AbsN(p, 4) + 0.3f * AbsN(p, 7) + 0.2f * AbsN(p, 15) + 0.06f * AbsN(p, 33) +
                 0.03f * AbsN(p, 77) + 0.01f * AbsN(p, 153));
}

float RidgeHeight(const Vec3& p) { return Ridges(AbsN(p, 4.8f), AbsN(p, 8.8f)); }

float WaveHeight(const Vec3& p) { return 0.5f + 0.2f * N(p, 1) + 0.01f * N(p, 32); }

float RoundedCellHeight(const Vec3& p) {
  // Distance to the nearest point of a lattice of period 2.
  const Vec3 q = p * 20.0f + Vec3(40, 40, 40);
  // Folds v to its offset from the nearest even number, within -1..1: 2.6 becomes 0.6.
  const auto cell = [](float v) { return v - 2.0f * std::round(v / 2.0f); };
  // The cap at 0.75 leaves a flat floor of sqrt(0.4375), about 0.66, between the round bumps and
  // keeps the root real.
  const float d = std::min(xm::Length(Vec3(cell(q.x), cell(q.y), cell(q.z))), 0.75f);
  return std::sqrt(1.0f - d * d);
}

void PaintLunar(const SurfacePixels& out, const Vec3& p) {
  const Vec3 at = p + Vec3(0.66f, 0.77f, 0.33f);
  const float h = gSurfaceHeight(at);
  const int g = int(h * 255);
  PutNormal(out.normal, BentNormal(p, at, h, gSurfaceHeight, 500.0f));
  Grey(out.colour, (g / 2) % 128 + 128);
  // In effect (g / 64) cubed: 200 gives 30 and 255 gives 63.
  Grey(out.second, int(uint8_t(int64_t(g) * g * g / 262144)));
  Grey(out.fourth, 0);
}

void PaintWater(const SurfacePixels& out, const Vec3& p) {
  const Vec3 at = p + Vec3(0.66f, 0.77f, 0.33f);
  const float h = gSurfaceHeight(at);
  const int g = int(h * 255);
  PutNormal(out.normal, BentNormal(p, at, h, gSurfaceHeight, 500.0f));
  Grey(out.colour, int(AbsN(p, 7) * 32) + g / 2 + 96);
  Grey(out.second, 128 + g / 2);
  Grey(out.fourth, 0);
}

void PaintLava(const SurfacePixels& out, const Vec3& p) {
  const float h = gSurfaceHeight(LavaWarp(p));
  const int b = int(h * 255);
  const float hn = h > 0.8235294f ? h - 0.5f : h;
  const float bend = gLavaHeightScale * (0.75f + 0.25f * (AbsN(p, 31) + AbsN(p, 17.7f)));
  // LavaNormalHeight warps its argument itself, so p goes in unwarped. hn must equal that
  // function's value at p, or the mismatch would be bent in as slope.
  PutNormal(out.normal, BentNormal(p, p, hn, LavaNormalHeight, bend));
  if (b < 211) {
    // Crust.
    Grey(out.colour, 255 - b);
    Grey(out.second, b / 4);
    Grey(out.fourth, 0);
  } else {
    // Molten: red to yellow, glowing in the fourth layer.
    const float mix = (AbsN(p, 19) + AbsN(p, 3)) / 2;
    Rgb(out.colour, 255, int(255 * std::min(mix, 1.0f)), 0);
    Grey(out.second, 0);
    // b = 211 gives 5, stored as 10; 232 gives 124, stored as 248; from 233 on the layer is at
    // 255.
    const int glow = (b - 210) * 255 / 45;
    Grey(out.fourth, glow >= 128 ? 255 : 2 * glow);
  }
}

void PaintRough(const SurfacePixels& out, const Vec3& p) {
  const Vec3 q = RoughWarp(p);
  const float ridge = RidgeHeight(q), crater = CraterHeight(q);
  const int c = std::clamp(int(ridge * crater * 255), 0, 255);
  const float h = gSurfaceHeight(q);
  PutNormal(out.normal, BentNormal(p, q, h, gSurfaceHeight, gLavaHeightScale));
  Grey(out.colour, c);
  Grey(out.second, c * c / 1024);
  Grey(out.fourth, 0);
}

// The upper half holds two caps side by side, the left one at negative y, each reaching 0.707 in x
// and z so that its corners touch y = 0. The lower half is the band around the y axis: at size
// 512, row 384 and column 128 give (1, 0, 0).
Vec3 SurfaceSamplePoint(int row, int column, int size) {
  const float quarter = float(size / 4);
  constexpr float kHalfRoot = 0.70710678f;
  if (row < size / 2) {
    const float u = (float(row) - quarter) / quarter;
    const bool left = column < size / 2;
    const float d = (float(column) - (left ? quarter : 3 * quarter)) / quarter;
    const float x = d * kHalfRoot, z = (left ? -u : u) * kHalfRoot;
    const float y = std::sqrt(std::max(0.0f, 1.0f - x * x - z * z));
    return Vec3(x, left ? -y : y, z);
  }
  const float y = (float(row) - 3 * quarter) / quarter;
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const float a = float(column) * 2.0f * std::numbers::pi_v<float> / float(size);
  return Vec3(r * std::sin(a), y, r * std::cos(a));
}

void SurfaceTangentFrame(const Vec3& point, bool cap, Vec3& tangent, Vec3& binormal, Vec3& normal) {
  normal = xm::Normalise(point);
  Vec3 t = xm::Cross(cap ? Vec3(1, 0, 0) : Vec3(0, 1, 0), normal);
  // The band's first row lies at y = -1, parallel to the reference axis, where the first cross
  // product vanishes.
  if (xm::Length(t) < 1e-6f) t = xm::Cross(cap ? Vec3(0, 0, 1) : Vec3(1, 0, 0), normal);
  tangent = xm::Normalise(t);
  binormal = xm::Cross(normal, tangent);
}

bool PaintSurface(SurfacePainterFn painter, float frequency, const char* name, int size) {
  // At least 4 and rounded down to a multiple of 4, so 10 becomes 8. Rows of size x 3 bytes then
  // need no BMP padding, which the pixel offset below relies on.
  size = std::max(size, 4) & ~3;
  BmpFile layers[kSurfaceLayers];
  for (BmpFile& b : layers) b.Allocate(size, size);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const size_t at = (size_t(row) * size_t(size) + size_t(column)) * 3;
      const SurfacePixels px{layers[0].mPixels + at, layers[1].mPixels + at, layers[2].mPixels + at,
                             layers[3].mPixels + at};
      const Vec3 p = SurfaceSamplePoint(row, column, size);
      painter(px, p * frequency);
      Vec3 t, b, n;
      SurfaceTangentFrame(p, row < size / 2, t, b, n);
      const Vec3 w = GetNormal(px.normal);
      // The three axes are orthonormal, so dot products suffice; an unbent normal comes out near
      // (0, 0, 1).
      PutNormal(px.normal, Vec3(xm::Dot(w, t), xm::Dot(w, b), xm::Dot(w, n)));
    }
  }
  bool written = true;
  for (int i = 0; i < kSurfaceLayers; ++i) {
    const std::string path = std::string("Town/") + name + kSurfaceSuffixes[i];
    CreatePathFolders(path);
    // Save stands first in the expression so that one failed layer doesn't keep the later ones
    // from being written.
    written = layers[i].Save(path.c_str()) && written;
  }
  return written;
}

int PaintAllSurfaces(int size) {
  const SurfaceDef surfaces[] = {
      {"Lunar", CraterHeight, PaintLunar, 1.0f, gLavaHeightScale},
      {"lava3", RidgeHeight, PaintLava, 3.0f, 100.0f},
      {"lava", RidgeHeight, PaintLava, 1.0f, 500.0f},
      {"rough", RidgeHeight, PaintRough, 3.0f, 500.0f},
      {"water", WaveHeight, PaintWater, 1.0f, 500.0f},
  };
  int written = 0;
  for (const SurfaceDef& s : surfaces) {
    // Both globals are set before the call because the painters read them; afterwards they keep
    // the last entry's values.
    gSurfaceHeight = s.height;
    gLavaHeightScale = s.lavaScale;
    if (PaintSurface(s.painter, s.frequency, s.name, size)) ++written;
  }
  return written;
}
