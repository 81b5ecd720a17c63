#pragma once
// Pixel operations of the image library beside the filters: per-pixel
// conversions, masks, region labelling and a polygon span table. Each takes
// its destination first and resizes it to its source; a source without
// pixels (or sources of different sizes) changes nothing.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

class CImage;
class CImageF;

// Hue, saturation and lightness on a 0..240 scale; grey gives hue 160, saturation 0.
void RgbToHsl(uint8_t r, uint8_t g, uint8_t b, float& hue, float& saturation, float& lightness);

// Three floats in -1..1 to bytes, (v + 1) x 128 truncated and clamped.
void NormalToBytes(const float normal[3], uint8_t out[3]);
// Bytes to floats b x 2/255 - 1.
void BytesToNormal(const uint8_t bytes[3], float out[3]);
void NormalsToBytesImage(CImage& destination, const CImageF& source);
void BytesToNormalsImage(CImageF& destination, const CImage& source);
// (x, y) to (x, y, sqrt(max(0, 1 - x^2 - y^2))).
Vec3 UnitVectorFromXY(float x, float y);

// Every byte of a 3-byte pixel set to its lightness.
void LightnessImage(CImage& destination, const CImage& source);
// Byte 0 above 128 gives 255, else byte 1 above 128 gives 128, else 0; grey.
void ThreeLevelThreshold(CImage& destination, const CImage& source);
// Per byte min(255, a + b).
void SaturatingSum(CImage& destination, const CImage& a, const CImage& b);
// Byte 0 / 255 as one float per pixel.
void ByteToUnitFloat(CImageF& destination, const CImage& source);
// Non-zero mask values give (255, 128, 0), zero gives (0, 0, 100).
void MaskToColours(CImage& destination, const CImageF& mask);
// 0 where the mask is 0, else the source value (one-channel images).
void MaskedSelect(CImageF& destination, const CImageF& source, const CImageF& mask);
// Element-wise a - b and max(a, b) over all channels.
void DifferenceImage(CImageF& destination, const CImageF& a, const CImageF& b);
void MaximumImage(CImageF& destination, const CImageF& a, const CImageF& b);
// Float 1 at the pixels of every 2 x 2 block whose values differ, else 0.
void EdgeMarks(CImageF& destination, const CImageF& source);

// Labels the connected regions of equal value 1, 2, 3, ... in row order; a
// label equal to the source value at the seed is skipped.
void LabelRegions(CImageF& destination, const CImageF& source);
// The scanline fill behind LabelRegions.
void FloodFillRegion(int32_t x, int32_t y, float value, float label, CImageF& destination, const CImageF& source);

// A polygon's crossings per row, for inside tests of rows 0..1023.
class SpanTable {
 public:
  static constexpr int32_t kRows = 1024;
  struct Point {
    int32_t x, y;
  };
  // Appends a point, or replaces the last one when it lies on the same row.
  void AddPoint(int32_t x, int32_t y);
  void Build();
  bool Contains(int32_t x, int32_t y) const;
  void Clear() { mPoints.clear(); mRows.clear(); mFirst = mEnd = 0; }

  std::vector<Point> mPoints;
  std::vector<std::vector<float>> mRows;
  int32_t mFirst = 0;
  int32_t mEnd = 0;
};
