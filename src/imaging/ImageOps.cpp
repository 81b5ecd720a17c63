/*
 * Converts images pixel by pixel, applies masks, labels connected regions and answers whether a
 * point lies inside a polygon. The image operations check channel counts and sizes first and call
 * Begin last, so a call refused by those checks has not resized the destination. LabelRegions
 * starts FloodFillRegion at each pixel still at 0, and the destination itself records what has
 * been visited. SpanTable works in a fixed order: points go in through AddPoint, Build turns them
 * into sorted crossings, and Contains reads only those crossings, so later points count only after
 * another Build.
 */
#include "imaging/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "imaging/Image.h"
#include "imaging/ImageOpsCommon.h"

using imageops::Begin;
using imageops::SameSize;

void RgbToHsl(uint8_t r, uint8_t g, uint8_t b, float& hue, float& saturation, float& lightness) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  // The 255 is half the divisor, so truncating the result rounds it: black gives 0.5 and white
  // 240.5.
  lightness = float((mx + mn) * 240 + 255) / 510.0f;
  if (mx == mn) {
    hue = 160.0f;
    saturation = 0.0f;
    return;
  }
  const float d = float(mx - mn);
  // Neither divisor can be 0 here, because mx and mn differ. Pure red has lightness 120.5 and
  // takes the second form: 255 x 240 / 255 = 240.
  saturation = lightness <= 120.0f ? d * 240.0f / float(mx + mn) : d * 240.0f / float(510 - mx - mn);
  float h;
  // Each third of the circle is centred on its largest component, at 0, 2 and 4, and one unit is
  // 40 hue steps. For (255, 0, 128) this gives about -0.5, so -20, which wraps to about 220.
  if (mx == r) h = float(g - b) / d;
  else if (mx == g) h = 2.0f + float(b - r) / d;
  else h = 4.0f + float(r - g) / d;
  h *= 40.0f;
  if (h < 0) h += 240.0f;
  hue = h;
}

void NormalToBytes(const float normal[3], uint8_t out[3]) {
  // A component of 0 becomes 128, and 1 gives 256, which the clamp brings to 255. BytesToNormal
  // scales by 255 instead, so 128 comes back as about 0.004.
  for (int k = 0; k < 3; ++k) out[k] = uint8_t(std::clamp(int32_t((normal[k] + 1.0f) * 128.0f), 0, 255));
}

void BytesToNormal(const uint8_t bytes[3], float out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = float(bytes[k]) * 2.0f / 255.0f - 1.0f;
}

void NormalsToBytesImage(CImage& destination, const CImageF& source) {
  if (source.mChannels != 3 || !Begin(destination, source, 3)) return;
  for (int32_t i = 0; i < source.mCount; ++i)
    NormalToBytes(source.Data() + int64_t(i) * 3, destination.mPixels + int64_t(i) * destination.mBytesPerPixel);
}

void BytesToNormalsImage(CImageF& destination, const CImage& source) {
  if (destination.mChannels != 3 || source.mBytesPerPixel < 3 || !Begin(destination, source, 12)) return;
  for (int32_t i = 0; i < source.mCount; ++i)
    BytesToNormal(source.mPixels + int64_t(i) * source.mBytesPerPixel, destination.Data() + int64_t(i) * 3);
}

// Outside the unit circle the max keeps the root real: z is 0 and the result is longer than 1.
Vec3 UnitVectorFromXY(float x, float y) { return Vec3{x, y, std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))}; }

void LightnessImage(CImage& destination, const CImage& source) {
  if (source.mBytesPerPixel < 3 || !Begin(destination, source, 3)) return;
  for (int32_t i = 0; i < source.mCount; ++i) {
    const uint8_t* p = source.mPixels + int64_t(i) * source.mBytesPerPixel;
    float h, s, l;
    RgbToHsl(p[0], p[1], p[2], h, s, l);
    uint8_t* o = destination.mPixels + int64_t(i) * destination.mBytesPerPixel;
    // Scales 0..240 back to bytes; white arrives as 240.5 and would give 255.5 before truncation.
    o[0] = o[1] = o[2] = uint8_t(std::clamp(int32_t(l * 255.0f / 240.0f), 0, 255));
  }
}

void ThreeLevelThreshold(CImage& destination, const CImage& source) {
  if (source.mBytesPerPixel < 2 || !Begin(destination, source, 3)) return;
  for (int32_t i = 0; i < source.mCount; ++i) {
    const uint8_t* p = source.mPixels + int64_t(i) * source.mBytesPerPixel;
    const uint8_t v = p[0] > 128 ? 255 : p[1] > 128 ? 128 : 0;
    uint8_t* o = destination.mPixels + int64_t(i) * destination.mBytesPerPixel;
    o[0] = o[1] = o[2] = v;
  }
}

void SaturatingSum(CImage& destination, const CImage& a, const CImage& b) {
  if (!b.mPixels || !SameSize(a, b) || a.mBytesPerPixel != b.mBytesPerPixel ||
      destination.mBytesPerPixel != a.mBytesPerPixel || !Begin(destination, a, 1))
    return;
  // The bytes are added as int, so 200 + 100 is 300 when min cuts it to 255, with no wrap.
  for (int64_t i = 0; i < a.ByteCount(); ++i)
    destination.mPixels[i] = uint8_t(std::min(255, a.mPixels[i] + b.mPixels[i]));
}

void ByteToUnitFloat(CImageF& destination, const CImage& source) {
  if (destination.mChannels != 1 || !Begin(destination, source, 4)) return;
  for (int32_t i = 0; i < source.mCount; ++i)
    destination.Data()[i] = float(source.mPixels[int64_t(i) * source.mBytesPerPixel]) / 255.0f;
}

void MaskToColours(CImage& destination, const CImageF& mask) {
  if (!Begin(destination, mask, 3)) return;
  for (int32_t i = 0; i < mask.mCount; ++i) {
    uint8_t* o = destination.mPixels + int64_t(i) * destination.mBytesPerPixel;
    // Only the first channel of the mask decides, whatever its channel count.
    const bool on = mask.Data()[int64_t(i) * mask.mChannels] != 0.0f;
    o[0] = on ? 255 : 0;
    o[1] = on ? 128 : 0;
    o[2] = on ? 0 : 100;
  }
}

void MaskedSelect(CImageF& destination, const CImageF& source, const CImageF& mask) {
  if (!mask.mPixels || !SameSize(source, mask) || destination.mChannels != source.mChannels ||
      !Begin(destination, source, 4))
    return;
  const int32_t c = source.mChannels;
  for (int32_t i = 0; i < source.mCount; ++i)
    for (int32_t k = 0; k < c; ++k)
      destination.Data()[int64_t(i) * c + k] =
          mask.Data()[int64_t(i) * mask.mChannels] == 0.0f ? 0.0f : source.Data()[int64_t(i) * c + k];
}

namespace {

template <class Fn>
void Elementwise(CImageF& destination, const CImageF& a, const CImageF& b, Fn fn) {
  if (!b.mPixels || !SameSize(a, b) || a.mChannels != b.mChannels || destination.mChannels != a.mChannels ||
      !Begin(destination, a, 4))
    return;
  const int64_t n = int64_t(a.mCount) * a.mChannels;
  for (int64_t i = 0; i < n; ++i) destination.Data()[i] = fn(a.Data()[i], b.Data()[i]);
}

}  // namespace

void DifferenceImage(CImageF& destination, const CImageF& a, const CImageF& b) {
  Elementwise(destination, a, b, [](float x, float y) { return x - y; });
}

void MaximumImage(CImageF& destination, const CImageF& a, const CImageF& b) {
  Elementwise(destination, a, b, [](float x, float y) { return std::max(x, y); });
}

// Not possible in place, because the fill with 0 would erase the source before it is compared.
// Both sides of a border are marked, so the lines are at least two pixels wide. An image one pixel
// wide or high has no 2 x 2 block and stays 0.
void EdgeMarks(CImageF& destination, const CImageF& source) {
  if (&destination == &source || destination.mChannels != 1 || !Begin(destination, source, 4)) return;
  std::fill(destination.Data(), destination.Data() + destination.mCount, 0.0f);
  for (int32_t y = 0; y + 1 < source.mHeight; ++y)
    for (int32_t x = 0; x + 1 < source.mWidth; ++x) {
      const float v = source.At(x, y);
      if (source.At(x + 1, y) == v && source.At(x, y + 1) == v && source.At(x + 1, y + 1) == v) continue;
      destination.At(x, y) = destination.At(x + 1, y) = destination.At(x, y + 1) = destination.At(x + 1, y + 1) = 1.0f;
    }
}

// Fills by horizontal runs from a queue of seeds, through four-neighbour contact. The destination
// must already have the source's size, and pixels that already hold the label count as filled,
// which is what ends the loop.
void FloodFillRegion(int32_t x, int32_t y, float value, float label, CImageF& destination, const CImageF& source) {
  auto fillable = [&](int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < source.mWidth && py < source.mHeight && source.At(px, py) == value &&
           destination.At(px, py) != label;
  };
  std::deque<std::pair<int32_t, int32_t>> queue{{x, y}};
  while (!queue.empty()) {
    const auto [qx, qy] = queue.front();
    queue.pop_front();
    // Two runs can queue the same stretch, so a seed is tested again when its turn comes.
    if (!fillable(qx, qy)) continue;
    int32_t left = qx, right = qx;
    while (fillable(left - 1, qy)) --left;
    while (fillable(right + 1, qy)) ++right;
    for (int32_t i = left; i <= right; ++i) destination.At(i, qy) = label;
    for (int32_t dy : {-1, 1}) {
      bool inStretch = false;
      for (int32_t i = left; i <= right; ++i) {
        // One seed per unbroken stretch is enough, since a seed widens to its whole run. Cells
        // that are free, free, blocked, free queue two seeds.
        const bool can = fillable(i, qy + dy);
        if (can && !inStretch) queue.emplace_back(i, qy + dy);
        inStretch = can;
      }
    }
  }
}

void LabelRegions(CImageF& destination, const CImageF& source) {
  if (&destination == &source || destination.mChannels != 1 || !Begin(destination, source, 4)) return;
  // 0 means not yet labelled, so labels start at 1.
  std::fill(destination.Data(), destination.Data() + destination.mCount, 0.0f);
  float next = 1.0f;
  for (int32_t y = 0; y < source.mHeight; ++y)
    for (int32_t x = 0; x < source.mWidth; ++x) {
      if (destination.At(x, y) != 0.0f) continue;
      const float value = source.At(x, y);
      float label = next;
      if (label == value) label += 1.0f;  // a label equal to the region's own value would stop the fill
      FloodFillRegion(x, y, value, label, destination, source);
      next = label + 1.0f;
    }
}

// Of several points in a row on one line only the last stays: (0, 5) followed by (9, 5) keeps (9,
// 5).
void SpanTable::AddPoint(int32_t x, int32_t y) {
  if (!mPoints.empty() && mPoints.back().y == y) mPoints.back() = {x, y};
  else mPoints.push_back({x, y});
}

void SpanTable::Build() {
  mRows.assign(kRows, {});
  mFirst = mEnd = 0;
  // With fewer than three points the row range stays empty and Contains answers false everywhere.
  if (mPoints.size() < 3) return;
  std::vector<Point> poly = mPoints;
  // Drop a closing point on the first point's row, so every vertex row differs from its neighbours'.
  while (poly.size() > 3 && poly.back().y == poly.front().y) poly.pop_back();
  int32_t lo = poly[0].y, hi = poly[0].y;
  for (const Point& p : poly) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  mFirst = std::max(lo, 0);
  mEnd = std::min(hi + 1, kRows);
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Point a = poly[i], b = poly[(i + 1) % n];
    if (a.y == b.y) continue;
    // Half-open rows [min, max): a vertex counts once where the edges go on
    // in the same vertical direction and twice (or not at all) at a turn.
    const int32_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int32_t y = std::max(y0, 0); y < std::min(y1, kRows); ++y) {
      // An edge from (0, 0) to (10, 4) adds x = 0, 2.5, 5 and 7.5 to rows 0 to 3; row 4 belongs to
      // the next edge. A closed outline thus crosses a row an even number of times.
      const float t = (float(y) - float(a.y)) / float(b.y - a.y);
      mRows[size_t(y)].push_back(float(a.x) + t * float(b.x - a.x));
    }
  }
  for (auto& row : mRows) std::sort(row.begin(), row.end());
}

bool SpanTable::Contains(int32_t x, int32_t y) const {
  if (y < mFirst || y >= mEnd || size_t(y) >= mRows.size()) return false;
  const auto& row = mRows[size_t(y)];
  // Sorted crossings pair up as entry and exit, and both ends count as inside. The polygon's
  // lowest row has no crossings because of the half-open edges, so points on it are outside.
  for (size_t i = 0; i + 1 < row.size(); i += 2)
    if (row[i] <= float(x) && float(x) <= row[i + 1]) return true;
  return false;
}
