#include "core/math/Noise.h"

#include <algorithm>
#include <cmath>

#include "platform/os/CRand.h"

namespace {

constexpr int kSize = 64;
constexpr unsigned kTableSeed = 7654567;
constexpr float kRandScale = 3.0518509e-05f;  // 1 / 32767 as a float

float gTable[kSize * kSize];
int gPerm[512];

// The permutation of the improved-noise reference.
constexpr int kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,
    103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,
    0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149,
    56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166,
    77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,
    245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187,
    208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248,
    152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107,
    49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,
    150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};

constexpr float kOctaveWeight[3] = {0.13333334f, 0.33333334f, 0.53333336f};

// Wraps a coordinate already divided by the period into [0, 1].
float Wrap(float f) {
  f = std::fmod(f, 1.0f);
  if (f < 0) f += 1.0f;
  return f;
}

float WrapD(double f) {
  f = std::fmod(f, 1.0);
  if (f < 0) f += 1.0;
  return static_cast<float>(f);
}

// Cell index and weight of a wrapped coordinate; 63 cells span one period.
void Cell(float f, int& i, float& w) {
  const float g = (kSize - 1) * f;
  i = std::min(static_cast<int>(g), kSize - 2);
  w = g - static_cast<float>(i);
}

float Lookup(float fx, float fy, bool smooth) {
  int ix, iy;
  float wx, wy;
  Cell(fx, ix, wx);
  Cell(fy, iy, wy);
  if (smooth) {
    wx = wx * wx * (3 - 2 * wx);
    wy = wy * wy * (3 - 2 * wy);
  }
  const float* row0 = gTable + iy * kSize;
  const float* row1 = row0 + kSize;
  const float top = row0[ix] + (row0[ix + 1] - row0[ix]) * wx;
  const float bottom = row1[ix] + (row1[ix + 1] - row1[ix]) * wx;
  return top + (bottom - top) * wy;
}

float ClampToOne(float v) { return v > 1.0f ? 1.0f : v; }

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double Lerp(double t, double a, double b) { return a + t * (b - a); }

double Grad(int hash, double x, double y, double z) {
  const int h = hash & 15;
  const double u = h < 8 ? x : y;
  const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

}  // namespace

void InitNoise() {
  os::CSRand(kTableSeed);
  for (float& cell : gTable) cell = static_cast<float>(os::CRand()) * kRandScale;
  // The last column and row repeat the first, so the table tiles.
  for (int y = 0; y < kSize; ++y) gTable[y * kSize + kSize - 1] = gTable[y * kSize];
  for (int x = 0; x < kSize; ++x) gTable[(kSize - 1) * kSize + x] = gTable[x];
  for (int i = 0; i < 256; ++i) gPerm[i] = gPerm[i + 256] = kPermutation[i];
}

float ValueNoise2D(float x, float y, bool smooth) {
  return Lookup(Wrap(x / 64.0f), Wrap(y / 64.0f), smooth);
}

float ValueNoiseOctaves(float x, float y) {
  float sum = 0;
  float period = 128.0f;
  for (float weight : kOctaveWeight) {
    sum += weight * Lookup(Wrap(x / period), Wrap(y / period), false);
    period *= 2;
  }
  return ClampToOne(sum);
}

float ValueNoiseOctavesD(double x, double y) {
  float sum = 0;
  double period = 128.0;
  for (float weight : kOctaveWeight) {
    sum += weight * Lookup(WrapD(x / period), WrapD(y / period), false);
    period *= 2;
  }
  return ClampToOne(sum);
}

float ValueNoiseOctavesSmooth(float x, float y) {
  float sum = 0;
  float period = 192.0f;
  for (float weight : kOctaveWeight) {
    sum += weight * Lookup(Wrap(x / period), Wrap(y / period), true);
    period *= 2;
  }
  return ClampToOne(sum);
}

double PerlinNoise3D(double x, double y, double z) {
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255,
            Z = static_cast<int>(fz) & 255;
  x -= fx;
  y -= fy;
  z -= fz;
  const double u = Fade(x), v = Fade(y), w = Fade(z);
  const int* p = gPerm;
  const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
  const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
  return Lerp(w,
              Lerp(v, Lerp(u, Grad(p[AA], x, y, z), Grad(p[BA], x - 1, y, z)),
                   Lerp(u, Grad(p[AB], x, y - 1, z), Grad(p[BB], x - 1, y - 1, z))),
              Lerp(v, Lerp(u, Grad(p[AA + 1], x, y, z - 1), Grad(p[BA + 1], x - 1, y, z - 1)),
                   Lerp(u, Grad(p[AB + 1], x, y - 1, z - 1),
                        Grad(p[BB + 1], x - 1, y - 1, z - 1))));
}
