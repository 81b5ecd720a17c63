/*
 * Computes repeatable tiling noise and stores float canvases as 8-bit images. Noise starts at an
 * integer hash of lattice corners, which TileNoise2 blends and TileFbm sums over octaves; no state
 * is kept between calls, so equal arguments give equal values. The writers join the output folder
 * and game path, make the folders, convert each channel to a byte and pass a packed buffer to the
 * BMP or PNG writer.
 */
#include "texgen/TexGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "imaging/BmpFile.h"
#include "imaging/PngFile.h"

namespace texgen {

Colour Mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// The edges must differ, as their difference is the divisor. With edges 0 and 0.3, x = 0.15 gives
// t = 0.5 and the result 0.5.
float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

Canvas::Canvas(int width, int height, Colour fill)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * height, fill) {}

namespace {

uint32_t HashBits(uint32_t a, uint32_t b, uint32_t seed) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The second remainder brings negative indices into range: -1 with period 4 goes to -1, then 3.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Clamping comes first so that out-of-range values saturate instead of wrapping in the cast.
uint8_t ToByte(float x) { return uint8_t(std::lround(Clamp01(x) * 255.0f)); }

bool MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // create_directories also returns false for folders that already exist, so only the error code
  // tells failure.
  return !ec;
}

std::string Join(const std::string& outDir, const std::string& gamePath) { return outDir + "/" + gamePath; }

// BMP rows run from the bottom of the picture up.
bool WriteGreyOrColourBmp(const Canvas& c, const std::string& path, bool alphaAsGrey) {
  if (!MakeFolders(path)) {
    return false;
  }
  std::vector<uint8_t> rgb(size_t(c.Width()) * c.Height() * 3);
  for (int y = 0; y < c.Height(); ++y) {
    // In a picture 4 rows high, canvas row 0 lands in buffer row 3.
    uint8_t* row = &rgb[size_t(c.Height() - 1 - y) * c.Width() * 3];
    for (int x = 0; x < c.Width(); ++x) {
      const Colour& p = c.At(x, y);
      row[x * 3 + 0] = ToByte(alphaAsGrey ? p.a : p.r);
      row[x * 3 + 1] = ToByte(alphaAsGrey ? p.a : p.g);
      row[x * 3 + 2] = ToByte(alphaAsGrey ? p.a : p.b);
    }
  }
  return WriteBmpFromRgb(path.c_str(), rgb.data(), c.Width() * 3, c.Width(), c.Height());
}

}  // namespace

// Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
float Hash01(uint32_t a, uint32_t b, uint32_t seed) { return float(HashBits(a, b, seed) >> 8) / 16777216.0f; }

float TileNoise(float u, float v, int period, uint32_t seed) { return TileNoise2(u, v, period, period, seed); }

float TileNoise2(float u, float v, int periodU, int periodV, uint32_t seed) {
  const float x = u * periodU, y = v * periodV;
  // Floor, not truncation, keeps the fraction in 0..1 for negative input: -0.2 is cell -1 at 0.8.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  // Corners wrap before hashing, so the last cell blends into column or row 0 without a seam.
  auto at = [&](int i, int j) { return Hash01(uint32_t(Wrap(i, periodU)), uint32_t(Wrap(j, periodV)), seed); };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TileFbm(float u, float v, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Doubling keeps every octave's period whole, so the sum still tiles.
    sum += TileNoise(u, v, period << i, seed + uint32_t(i) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
  }
  // Two octaves divide by 1.5; at least one is needed, or this is 0/0.
  return sum / total;
}

bool WriteBmp(const Canvas& canvas, const std::string& outDir, const std::string& gamePath) {
  return WriteGreyOrColourBmp(canvas, Join(outDir, gamePath), false);
}

bool WriteBmpAlpha(const Canvas& canvas, const std::string& outDir, const std::string& gamePath) {
  return WriteGreyOrColourBmp(canvas, Join(outDir, MakeBmpNameA(gamePath.c_str())), true);
}

bool WritePng(const Canvas& c, const std::string& outDir, const std::string& gamePath) {
  const std::string path = Join(outDir, gamePath);
  if (!MakeFolders(path)) {
    return false;
  }
  std::vector<uint8_t> rgba(size_t(c.Width()) * c.Height() * 4);
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const Colour& p = c.At(x, y);
      uint8_t* q = &rgba[(size_t(y) * c.Width() + x) * 4];
      q[0] = ToByte(p.r);
      q[1] = ToByte(p.g);
      q[2] = ToByte(p.b);
      q[3] = ToByte(p.a);
    }
  }
  return SavePng(path.c_str(), rgba.data(), c.Width(), c.Height());
}

}  // namespace texgen
