/*
 * Turns height fields into surface normals, normals into lit or reflecting pictures, and normals
 * back into heights. The height-to-normal functions share the checks in BeginNormals and end in
 * Normalised; they differ in which neighbours they compare. The functions that shade from normals
 * start with BeginFromNormals and handle each pixel on its own. On the way back, ScanShading adds
 * up slopes along the lines that EdgeWalkTable lists, and RelaxHeights pulls heights towards
 * agreement with the normals. Functions that read neighbouring pixels refuse to work in place or
 * take a copy first, since they would otherwise read results as input.
 */
#include "imaging/NormalOps.h"

#include <algorithm>
#include <cmath>

#include "imaging/Image.h"
#include "imaging/ImageOps.h"
#include "imaging/ImageOpsCommon.h"
#include "platform/os/CRand.h"

using imageops::Begin;
using imageops::IsFloat;
using imageops::SameSize;

namespace {

Vec3 Normalised(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  // A vector of length 0 has no direction, so it becomes the flat normal instead of dividing by 0.
  return l > 0 ? Vec3{x / l, y / l, z / l} : Vec3{0, 0, 1};
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 NormalAt(const CImageF& normals, int32_t x, int32_t y) {
  return Vec3{normals.At(x, y, 0), normals.At(x, y, 1), normals.At(x, y, 2)};
}

void PutNormal(CImageF& normals, int32_t x, int32_t y, const Vec3& n) {
  normals.At(x, y, 0) = n.x;
  normals.At(x, y, 1) = n.y;
  normals.At(x, y, 2) = n.z;
}

void PutGrey(CImage& image, int32_t x, int32_t y, int32_t v) {
  uint8_t* p = image.PixelAt(x, y);
  p[0] = p[1] = p[2] = uint8_t(std::clamp(v, 0, 255));
}

// Height at a clamped position.
float H(const CImageF& heights, int32_t x, int32_t y) {
  return heights.At(std::clamp(x, 0, heights.mWidth - 1), std::clamp(y, 0, heights.mHeight - 1));
}

bool BeginNormals(CImageF& destination, const CImageF& heights) {
  // The 12 is the size in bytes of three floats. Working in place is refused because the
  // neighbours' heights are still needed after a pixel is written.
  return &destination != &heights && IsFloat(heights, 1) && destination.mChannels == 3 && Begin(destination, heights, 12);
}

bool BeginFromNormals(CImage& destination, const CImageF& normals) {
  return IsFloat(normals, 3) && Begin(destination, normals, 3);
}

// A bilinear sample of a 3-byte image at a clamped position.
void SampleBytes(const CImage& image, float x, float y, uint8_t out[3]) {
  // After clamping the position is not negative, so the casts below round down.
  x = std::clamp(x, 0.0f, float(image.mWidth - 1));
  y = std::clamp(y, 0.0f, float(image.mHeight - 1));
  const int32_t x0 = int32_t(x), y0 = int32_t(y);
  // On the last column or row the second sample falls on the first one, which keeps the read
  // inside the picture.
  const int32_t x1 = std::min(x0 + 1, image.mWidth - 1), y1 = std::min(y0 + 1, image.mHeight - 1);
  const float fx = x - float(x0), fy = y - float(y0);
  const uint8_t *a = image.PixelAt(x0, y0), *b = image.PixelAt(x1, y0), *c = image.PixelAt(x0, y1),
                *d = image.PixelAt(x1, y1);
  for (int k = 0; k < 3; ++k)
    out[k] = uint8_t((1 - fy) * ((1 - fx) * a[k] + fx * b[k]) + fy * ((1 - fx) * c[k] + fx * d[k]));
}

// Maps x and y from -1..1 across the whole environment picture; z plays no part. In a picture 257
// pixels wide, x = 0 reads column 128, the middle.
void SphereLookup(const Vec3& n, const CImage& environment, uint8_t out[3]) {
  const float u = (n.x * 0.5f + 0.5f) * float(environment.mWidth - 1);
  const float v = (0.5f + n.y * 0.5f) * float(environment.mHeight - 1);
  SampleBytes(environment, u, v, out);
}

}  // namespace

// Points left, towards the lower rows and out of the picture. Its z is about 0.873, so a flat
// normal is lit with 255 x 0.873, which truncates to 222.
Vec3 ImageLight() { return Normalised(-0.25f, 0.5f, 1.0f); }

void NoiseFill(CImage& image) {
  if (!image.mPixels || image.mBytesPerPixel < 3) return;
  for (int32_t y = 0; y < image.mHeight; ++y)
    for (int32_t x = 0; x < image.mWidth; ++x) {
      uint8_t* p = image.PixelAt(x, y);
      p[0] = uint8_t(os::CRand() & 0xFF);
      p[1] = uint8_t(os::CRand() % 32);
      // The result is dropped, but the call counts: with three draws per pixel, leaving it out
      // would shift the numbers that all later pixels receive.
      os::CRand();
      p[2] = 0;
    }
}

Vec3 GreyGradient(const CImage& grey, int32_t x, int32_t y) {
  // Moves the centre inwards so that both neighbours exist; a border pixel therefore gets the
  // gradient of the nearest interior one. The inner max keeps the clamp's limits in order, but the
  // reads still need a picture of at least 3 x 3, which the callers here check.
  x = std::clamp(x, 1, std::max(1, grey.mWidth - 2));
  y = std::clamp(y, 1, std::max(1, grey.mHeight - 2));
  const auto p = [&grey](int32_t px, int32_t py) { return float(grey.PixelAt(px, py)[0]); };
  // The divisor is 2 x 255, so each component lies in -0.5..0.5. The y difference is upper minus
  // lower, positive where the picture brightens upwards.
  return Vec3{(p(x + 1, y) - p(x - 1, y)) / 510.0f, (p(x, y - 1) - p(x, y + 1)) / 510.0f, 0.0f};
}

void GreyGradientImage(CImage& destination, const CImage& grey) {
  if (&destination == &grey || grey.mWidth < 3 || grey.mHeight < 3 || !Begin(destination, grey, 3)) return;
  for (int32_t y = 0; y < grey.mHeight; ++y)
    for (int32_t x = 0; x < grey.mWidth; ++x) {
      const Vec3 g = GreyGradient(grey, x, y);
      const float v[3] = {g.x, g.y, g.z};
      // No slope is stored as 128, and the steepest slopes of -0.5 and 0.5 as 64 and 192. Byte 2
      // is 128 throughout, since z is 0.
      NormalToBytes(v, destination.PixelAt(x, y));
    }
}

// The same as (a - b) / (a + b): 3 and 1 give 0.5, equal values give 0. For values that are not
// negative the result stays in -1..1. With mixed signs it can leave that range, 3 and -1 giving 2,
// so the callers that build directions clamp.
float Ratio(float a, float b) { return a + b == 0.0f ? 0.0f : 2.0f * a / (a + b) - 1.0f; }

void Ratio4(const float a[4], const float b[4], float out[4]) {
  for (int k = 0; k < 4; ++k) out[k] = Ratio(a[k], b[k]);
}

float Mean(float a, float b) { return (a + b) / 2; }

// Pitch lifts the vector out of the x-y plane: 0 leaves it in the plane, and a quarter circle
// points it along z.
Vec3 UnitFromAngles(float yaw, float pitch) {
  return Vec3{std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch)};
}

Vec3 DirectionFromRatios(float a0, float b0, float a1, float b1) {
  return UnitVectorFromXY(std::clamp(Ratio(a0, b0), -1.0f, 1.0f), std::clamp(Ratio(a1, b1), -1.0f, 1.0f));
}

Vec3 DirectionFromRatios4(const float a[4], const float b[4]) {
  float r[4];
  Ratio4(a, b, r);
  constexpr float kDiagonal = 0.70710678f;
  // The last two ratios are measured along the diagonals (1, 1) and (-1, 1). Turning them back by
  // 45 degrees gives a second estimate of x and y, which is averaged with the direct one. Ratios
  // 0.5, 0, 0.354 and -0.354 agree on x = 0.5, y = 0.
  const float x = Mean(r[0], kDiagonal * (r[2] - r[3])), y = Mean(r[1], kDiagonal * (r[2] + r[3]));
  return UnitVectorFromXY(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
}

void DirectionImage(CImageF& destination, const CImageF& pairs) {
  if (&destination == &pairs || (pairs.mChannels != 4 && pairs.mChannels != 8) || destination.mChannels != 3 ||
      !Begin(destination, pairs, 12))
    return;
  for (int32_t y = 0; y < pairs.mHeight; ++y)
    for (int32_t x = 0; x < pairs.mWidth; ++x) {
      const float* p = pairs.Data() + (int64_t(y) * pairs.mWidth + x) * pairs.mChannels;
      // Four channels hold a0, b0, a1, b1 in turn; eight hold the four a values first and then the
      // four b values.
      const Vec3 v = pairs.mChannels == 4 ? DirectionFromRatios(p[0], p[1], p[2], p[3]) : DirectionFromRatios4(p, p + 4);
      PutNormal(destination, x, y, v);
    }
}

// The z that DirectionFromRatios would give for the same values. The pairs (4, 1) and (1, 1) have
// ratios 0.6 and 0, so the height is 0.8.
float DomeHeight(float a0, float b0, float a1, float b1) {
  const float x = Ratio(a0, b0), y = Ratio(a1, b1);
  return std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
}

void DomeHeightImage(CImageF& destination, const CImageF& pairs, const CImageF& mask) {
  if (&destination == &pairs || pairs.mChannels != 4 || destination.mChannels != 1 || !mask.mPixels ||
      !SameSize(pairs, mask) || !Begin(destination, pairs, 4))
    return;
  for (int32_t y = 0; y < pairs.mHeight; ++y)
    for (int32_t x = 0; x < pairs.mWidth; ++x) {
      const float* p = pairs.Data() + (int64_t(y) * pairs.mWidth + x) * pairs.mChannels;
      destination.At(x, y) = mask.At(x, y) == 0.0f ? 0.0f : DomeHeight(p[0], p[1], p[2], p[3]);
    }
}

void HeightShading(CImage& destination, const CImage& grey) {
  if (&destination == &grey || grey.mWidth < 3 || grey.mHeight < 3 || !Begin(destination, grey, 3)) return;
  const Vec3 light = ImageLight();
  for (int32_t y = 0; y < grey.mHeight; ++y)
    for (int32_t x = 0; x < grey.mWidth; ++x) {
      // A rise of 64 over the two pixels of the difference is a 45 degree
      // slope; the gradient's y points up the picture, the normal's down.
      const Vec3 g = GreyGradient(grey, x, y);
      const Vec3 n = Normalised(-4 * g.x, 4 * g.y, 1);
      PutGrey(destination, x, y, int32_t(255 * std::max(0.0f, Dot(n, light))));
    }
}

// Writes one float per channel, so `out` must have room for all of them. An image without pixels
// leaves `out` as it was.
void SampleBilinear(const CImageF& image, float x, float y, float* out) {
  if (!image.mPixels) return;
  const float kInside = 0.001f;
  // Stopping just short of the last column keeps the right-hand sample inside the picture: in a
  // width of 5, x = 4 is read as 3.999, almost entirely from column 4. The outer max matters for a
  // width of 1, where the upper limit would otherwise fall below 0.
  x = std::clamp(x, 0.0f, std::max(0.0f, float(image.mWidth - 1) - kInside));
  y = std::clamp(y, 0.0f, std::max(0.0f, float(image.mHeight - 1) - kInside));
  const int32_t x0 = int32_t(x), y0 = int32_t(y);
  const int32_t x1 = std::min(x0 + 1, image.mWidth - 1), y1 = std::min(y0 + 1, image.mHeight - 1);
  const float fx = x - float(x0), fy = y - float(y0);
  for (int32_t k = 0; k < image.mChannels; ++k)
    out[k] = (1 - fy) * ((1 - fx) * image.At(x0, y0, k) + fx * image.At(x1, y0, k)) +
             fy * ((1 - fx) * image.At(x0, y1, k) + fx * image.At(x1, y1, k));
}

void OcclusionDarkening(CImage& destination, const CImage& colour, const CImageF& heights) {
  if (&destination == &colour || !IsFloat(heights, 1) || !SameSize(colour, heights) || colour.mBytesPerPixel < 3 ||
      destination.mBytesPerPixel != colour.mBytesPerPixel || !Begin(destination, colour, 3))
    return;
  constexpr int kDirections = 64;
  float dirX[kDirections], dirY[kDirections], reach[kDirections];
  for (int k = 0; k < kDirections; ++k) {
    const float a = float(k) * 6.2831853f / kDirections;
    dirX[k] = std::cos(a), dirY[k] = std::sin(a);
    // The distances cycle through 2 to 9 pixels. Each distance occurs eight times, 45 degrees
    // apart, so the samples cover a disc and not just one ring.
    reach[k] = float(2 + k % 8);
  }
  for (int32_t y = 0; y < colour.mHeight; ++y)
    for (int32_t x = 0; x < colour.mWidth; ++x) {
      const float own = heights.At(x, y);
      int n = 0;
      for (int k = 0; k < kDirections; ++k) {
        float h;
        // One float is enough for the result, because the heights were checked to have a single
        // channel.
        SampleBilinear(heights, float(x) + dirX[k] * reach[k], float(y) + dirY[k] * reach[k], &h);
        // A sample blocks when it rises by more than half a unit per pixel of distance: above 1 at
        // distance 2, above 4.5 at distance 9.
        n += h - own > 0.5f * reach[k];
      }
      // Runs from 1 with nothing blocking down to 0.4 with every direction blocked; 32 of 64 give
      // 0.7.
      const float factor = 0.4f + 0.6f * float(kDirections - n) / kDirections;
      const uint8_t* in = colour.PixelAt(x, y);
      uint8_t* out = destination.PixelAt(x, y);
      // Bytes after the third are copied without darkening.
      for (int c = 0; c < destination.mBytesPerPixel; ++c) out[c] = c < 3 ? uint8_t(float(in[c]) * factor) : in[c];
    }
}

void SphereMapShading(CImage& destination, const CImageF& normals, const CImage& environment) {
  // The environment is checked before BeginFromNormals, so an unusable one leaves the destination
  // at its old size and content.
  if (!environment.mPixels || environment.mBytesPerPixel < 3 || !BeginFromNormals(destination, normals)) return;
  for (int32_t y = 0; y < normals.mHeight; ++y)
    for (int32_t x = 0; x < normals.mWidth; ++x) SphereLookup(NormalAt(normals, x, y), environment, destination.PixelAt(x, y));
}

void SphereMapShadingIndexed(CImage& destination, const CImageF& normals, const CImage& index,
                             const std::vector<const CImage*>& environments) {
  if (!index.mPixels || !SameSize(index, normals) || !BeginFromNormals(destination, normals)) return;
  for (int32_t y = 0; y < normals.mHeight; ++y)
    for (int32_t x = 0; x < normals.mWidth; ++x) {
      const size_t i = index.PixelAt(x, y)[0];
      // The index is a single byte, so at most the first 256 environments can be chosen. An index
      // past the list, a null entry or an environment without usable pixels turns just that pixel
      // black. The pictures are only read, so they remain the caller's.
      const CImage* env = i < environments.size() ? environments[i] : nullptr;
      uint8_t* out = destination.PixelAt(x, y);
      if (env && env->mPixels && env->mBytesPerPixel >= 3) SphereLookup(NormalAt(normals, x, y), *env, out);
      else out[0] = out[1] = out[2] = 0;
    }
}

// The normals are used at the length they have, without normalising. A surface turned away from
// the light has a negative dot product and becomes black.
void NormalLighting(CImage& destination, const CImageF& normals) {
  if (!BeginFromNormals(destination, normals)) return;
  const Vec3 light = ImageLight();
  for (int32_t y = 0; y < normals.mHeight; ++y)
    for (int32_t x = 0; x < normals.mWidth; ++x)
      PutGrey(destination, x, y, int32_t(255 * std::max(0.0f, Dot(NormalAt(normals, x, y), light))));
}

// Takes the cosine between reflection and view, in -1..1; the powers grow very fast beyond that.
// Of t and u at most one is above 0: the first gives the highlight, sharpest in the power of 800
// and widest in that of 40, the second a faint glow from behind. A cosine of 1 gives 140.8, 0
// gives 0 and -1 gives 15.36.
float SpecularValue(float r) {
  const double t = std::max(0.0f, r), u = std::max(0.0f, -r);
  return float(256 * (0.15 * std::pow(t, 260) + 0.25 * std::pow(t, 800) + 0.15 * std::pow(t, 40) +
                      0.02 * std::pow(u, 4) + 0.04 * u * u));
}

void SpecularImage(CImage& destination, const CImageF& normals) {
  if (!BeginFromNormals(destination, normals)) return;
  const Vec3 light = ImageLight();
  for (int32_t y = 0; y < normals.mHeight; ++y)
    for (int32_t x = 0; x < normals.mWidth; ++x) {
      // The light reflected about the normal, seen from straight above.
      const Vec3 n = NormalAt(normals, x, y);
      // The viewer looks along z, so the z of the reflected light is already the cosine needed.
      // The formula assumes unit normals. A flat normal gives the light's own z, 0.873, which is
      // too far from 1 for a visible highlight and ends as grey 0.
      const float reflected = 2 * Dot(n, light) * n.z - light.z;
      PutGrey(destination, x, y, int32_t(SpecularValue(reflected)));
    }
}

// The pixels to change are those whose mask is 0. Calling it twice with the same mask restores the
// vectors.
void NegateUnderMask(CImageF& vectors, const CImageF& mask) {
  if (!IsFloat(vectors, 2) || !mask.mPixels || !SameSize(vectors, mask)) return;
  for (int32_t y = 0; y < vectors.mHeight; ++y)
    for (int32_t x = 0; x < vectors.mWidth; ++x)
      if (mask.At(x, y) == 0.0f) vectors.At(x, y, 0) = -vectors.At(x, y, 0), vectors.At(x, y, 1) = -vectors.At(x, y, 1);
}

void FlatNormalUnderMask(CImageF& normals, const CImageF& mask) {
  if (!IsFloat(normals, 3) || !mask.mPixels || !SameSize(normals, mask)) return;
  for (int32_t y = 0; y < normals.mHeight; ++y)
    for (int32_t x = 0; x < normals.mWidth; ++x)
      if (mask.At(x, y) == 0.0f) PutNormal(normals, x, y, Vec3{0, 0, 1});
}

// Looks up a source pixel for each destination pixel, not the other way round, so the result has
// no holes.
void ParallaxShift(CImage& destination, const CImage& source, const CImageF& vectors, float depth) {
  if (&destination == &source || !IsFloat(vectors, 2) || !SameSize(source, vectors) ||
      destination.mBytesPerPixel != source.mBytesPerPixel || !Begin(destination, source, 1))
    return;
  for (int32_t y = 0; y < source.mHeight; ++y)
    for (int32_t x = 0; x < source.mWidth; ++x) {
      // Limits the shift to 2 x depth pixels per axis, whatever the vector's length.
      const float vx = std::clamp(vectors.At(x, y, 0), -1.0f, 1.0f), vy = std::clamp(vectors.At(x, y, 1), -1.0f, 1.0f);
      // With depth 3 and vx 0.5 the pixel is fetched from 3 columns to the left. Positions beyond
      // the border repeat the border pixel.
      const int32_t sx = std::clamp(int32_t(std::lround(float(x) - 2 * depth * vx)), 0, source.mWidth - 1);
      const int32_t sy = std::clamp(int32_t(std::lround(float(y) - 2 * depth * vy)), 0, source.mHeight - 1);
      std::copy_n(source.PixelAt(sx, sy), source.mBytesPerPixel, destination.PixelAt(x, y));
    }
}

void NormalsFromHeightsBilinear(CImageF& destination, const CImageF& heights) {
  if (!BeginNormals(destination, heights)) return;
  for (int32_t y = 0; y < heights.mHeight; ++y)
    for (int32_t x = 0; x < heights.mWidth; ++x) {
      float l, r, u, d;
      SampleBilinear(heights, float(x) - 0.5f, float(y), &l);
      SampleBilinear(heights, float(x) + 0.5f, float(y), &r);
      SampleBilinear(heights, float(x), float(y) - 0.5f, &u);
      SampleBilinear(heights, float(x), float(y) + 0.5f, &d);
      // The samples lie one pixel apart, so the differences are slopes per pixel. Ground rising to
      // the right makes l - r negative, and the normal leans left, away from the rise.
      PutNormal(destination, x, y, Normalised(l - r, u - d, 1));
    }
}

void NormalsFromHeightsCross(CImageF& destination, const CImageF& heights) {
  if (!BeginNormals(destination, heights)) return;
  for (int32_t y = 0; y < heights.mHeight; ++y)
    for (int32_t x = 0; x < heights.mWidth; ++x) {
      const float h = heights.At(x, y);
      // Edge vectors to the right, down, left and up neighbours; the cross
      // product of each with the next (turning the same way) points up.
      const Vec3 e[4] = {{1, 0, H(heights, x + 1, y) - h},
                         {0, 1, H(heights, x, y + 1) - h},
                         {-1, 0, H(heights, x - 1, y) - h},
                         {0, -1, H(heights, x, y - 1) - h}};
      // Each of the four cross products has z = 1. With L, R, U and D for the four rises, they add
      // up to (2(L - R), 2(U - D), 4), which is the same direction that NormalsFromHeightsCentral
      // computes.
      float sx = 0, sy = 0, sz = 0;
      for (int k = 0; k < 4; ++k) {
        const Vec3& a = e[k];
        const Vec3& b = e[(k + 1) % 4];
        sx += a.y * b.z - a.z * b.y;
        sy += a.z * b.x - a.x * b.z;
        sz += a.x * b.y - a.y * b.x;
      }
      PutNormal(destination, x, y, Normalised(sx, sy, sz));
    }
}

void NormalsFromHeightsForward(CImageF& destination, const CImageF& heights) {
  if (!BeginNormals(destination, heights)) return;
  for (int32_t y = 0; y < heights.mHeight; ++y)
    for (int32_t x = 0; x < heights.mWidth; ++x) {
      // The last column and row lack a neighbour to the right or below, so they get the flat
      // normal.
      if (x + 1 >= heights.mWidth || y + 1 >= heights.mHeight) {
        PutNormal(destination, x, y, Vec3{0, 0, 1});
        continue;
      }
      const float h = heights.At(x, y);
      const float dx = heights.At(x + 1, y) - h, dy = heights.At(x, y + 1) - h, dd = heights.At(x + 1, y + 1) - h;
      PutNormal(destination, x, y, Normalised(-(dx + 0.5f * dd), -(dy + 0.5f * dd), 2));
    }
}

// At a border H repeats the edge pixel, so the difference there covers one step but is still
// halved.
void NormalsFromHeightsCentral(CImageF& destination, const CImageF& heights) {
  if (!BeginNormals(destination, heights)) return;
  for (int32_t y = 0; y < heights.mHeight; ++y)
    for (int32_t x = 0; x < heights.mWidth; ++x)
      PutNormal(destination, x, y,
                Normalised((H(heights, x - 1, y) - H(heights, x + 1, y)) / 2,
                           (H(heights, x, y - 1) - H(heights, x, y + 1)) / 2, 1));
}

Vec3 QuarterTurn(const Vec3& v, int turns) {
  // The double remainder also brings negative turns into 0..3: -1 becomes 3. One turn takes (1, 0)
  // to (0, 1), and z is kept.
  switch (((turns % 4) + 4) % 4) {
    case 1: return Vec3{-v.y, v.x, v.z};
    case 2: return Vec3{-v.x, -v.y, v.z};
    case 3: return Vec3{v.y, -v.x, v.z};
    default: return v;
  }
}

// An unknown kind gives a step of 0; EdgeWalkTable lists no lines for it, so a scan has nothing to
// walk.
void ScanStep(int kind, int32_t& dx, int32_t& dy) {
  static const int32_t kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
  dx = dy = 0;
  if (kind >= 0 && kind < 4) dx = kSteps[kind][0], dy = kSteps[kind][1];
}

// The start points fit the steps of ScanStep, and the two must change together. For each kind
// every pixel lies on exactly one line. For a 3 x 2 picture, kind 2 lists (0, 1) with length 1,
// (0, 0) and (1, 0) with length 2, and (2, 0) with length 1: six pixels in all.
std::vector<ScanLine> EdgeWalkTable(int kind, int32_t w, int32_t h) {
  std::vector<ScanLine> lines;
  if (w <= 0 || h <= 0) return lines;
  switch (kind) {
    case 0:
      for (int32_t y = 0; y < h; ++y) lines.push_back({0, y, w});
      break;
    case 1:
      for (int32_t x = 0; x < w; ++x) lines.push_back({x, 0, h});
      break;
    case 2:  // starts on the left column (bottom up), then along the top row
      for (int32_t y = h - 1; y > 0; --y) lines.push_back({0, y, std::min(w, h - y)});
      for (int32_t x = 0; x < w; ++x) lines.push_back({x, 0, std::min(w - x, h)});
      break;
    case 3:  // starts along the top row, then down the right column
      for (int32_t x = 0; x < w; ++x) lines.push_back({x, 0, std::min(x + 1, h)});
      for (int32_t y = 1; y < h; ++y) lines.push_back({w - 1, y, std::min(w, h - y)});
      break;
    default: break;
  }
  return lines;
}

namespace {

// Adds the heights integrated along every line of a kind, walked forward or
// backward, to the sum.
void IntegrateScans(CImageF& sum, const CImageF& normals, int kind, bool backward) {
  int32_t dx, dy;
  ScanStep(kind, dx, dy);
  if (backward) dx = -dx, dy = -dy;
  for (const ScanLine& line : EdgeWalkTable(kind, normals.mWidth, normals.mHeight)) {
    int32_t x = line.x, y = line.y;
    // The step is already reversed here, so subtracting it moves forward to the line's far end. A
    // row of 5 pixels starts at x = 4 and runs down to 0.
    if (backward) x += -dx * (line.length - 1), y += -dy * (line.length - 1);
    // Every line starts at height 0, since normals give slopes but no absolute height. Averaging
    // several scans evens out the offsets between lines.
    float h = 0;
    for (int32_t i = 0; i < line.length; ++i, x += dx, y += dy) {
      if (i > 0) {
        // The slope of the surface along the step, from the normal: -n.d / n.z.
        const Vec3 n = NormalAt(normals, x, y);
        // The limit of 0.1 keeps steep or backward-facing normals from producing huge or reversed
        // slopes.
        h += -(n.x * float(dx) + n.y * float(dy)) / std::max(n.z, 0.1f);
      }
      sum.At(x, y) += h;
    }
  }
}

void ScanShadingKinds(CImageF& destination, const CImageF& normals, int kinds) {
  if (&destination == &normals || !IsFloat(normals, 3) || destination.mChannels != 1 || !Begin(destination, normals, 4))
    return;
  std::fill(destination.Data(), destination.Data() + destination.mCount, 0.0f);
  for (int kind = 0; kind < kinds; ++kind)
    for (bool backward : {false, true}) IntegrateScans(destination, normals, kind, backward);
  // Each kind is walked in both directions, so 2 kinds add 4 heights per pixel and 4 kinds add 8.
  const float passes = float(2 * kinds);
  for (int32_t i = 0; i < destination.mCount; ++i) destination.Data()[i] /= passes;
}

}  // namespace

// Two kinds are rows and columns; four add both diagonals.
void ScanShading(CImageF& destination, const CImageF& normals) { ScanShadingKinds(destination, normals, 2); }
void ScanShadingDiagonal(CImageF& destination, const CImageF& normals) { ScanShadingKinds(destination, normals, 4); }

void RelaxHeights(CImageF& heights, const CImageF& normals, const CImageF& mask) {
  if (!IsFloat(heights, 1) || !IsFloat(normals, 3) || !mask.mPixels || !SameSize(heights, normals) ||
      !SameSize(heights, mask))
    return;
  // All neighbours are read from this copy, so the result does not depend on scan order. A call
  // therefore carries a height only one pixel further, and wider corrections need repeated calls.
  std::vector<float> before(heights.Data(), heights.Data() + heights.mCount);
  const auto old = [&](int32_t x, int32_t y) { return before[size_t(int64_t(y) * heights.mWidth + x)]; };
  for (int32_t y = 0; y < heights.mHeight; ++y)
    for (int32_t x = 0; x < heights.mWidth; ++x) {
      // Pixels with mask 0 keep their height but still serve as neighbours, so they act as fixed
      // anchors.
      if (mask.At(x, y) == 0.0f) continue;
      const Vec3 n = NormalAt(normals, x, y);
      const float gz = std::max(n.z, 0.1f), gx = -n.x / gz, gy = -n.y / gz;
      float sum = 0;
      int count = 0;
      const int32_t offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& o : offsets) {
        // With gx = 0.5, a right neighbour at 3 suggests 2.5 here, and so does a left neighbour at
        // 2. The new height is the mean of such suggestions.
        const int32_t nx = x + o[0], ny = y + o[1];
        if (nx < 0 || ny < 0 || nx >= heights.mWidth || ny >= heights.mHeight) continue;
        // The neighbour's height carried back to this pixel along its slope.
        sum += old(nx, ny) - (gx * float(o[0]) + gy * float(o[1]));
        ++count;
      }
      if (count) heights.At(x, y) = sum / float(count);
    }
}
