/*
 * Changes, spreads or smooths pixel values where a mask or a label image allows it, and draws
 * ramps from the picture's borders. Repairing, smoothing and marker filling read neighbours from
 * an unchanged source or a copy, so the scan order cannot affect their results. PushValuesToMask
 * works directly in its input, which holds because it reads values only from unmasked pixels and
 * writes only masked ones. The two marker functions at the end share Propagate and differ in the
 * selecting byte and the number of passes.
 */
#include "imaging/MaskOps.h"

#include <algorithm>
#include <vector>

#include "imaging/Image.h"
#include "imaging/ImageOpsCommon.h"

using imageops::Begin;
using imageops::IsFloat;
using imageops::SameSize;

namespace {

bool Masked(const CImageF& mask, int32_t x, int32_t y) { return mask.At(x, y) != 0.0f; }

// First wipes the selected pixels to -1, then fills them from their surroundings, one ring per
// pass. Selected pixels more than `passes` axis steps from a value are still -1 at the end.
void Propagate(CImageF& image, const CImage& mask, uint8_t selector, int passes) {
  if (!image.mPixels || !mask.mPixels || !SameSize(image, mask)) return;
  const int32_t c = image.mChannels, w = image.mWidth, h = image.mHeight;
  std::vector<uint8_t> selected(size_t(image.mCount));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (mask.PixelAt(x, y)[0] == selector) {
        selected[size_t(int64_t(y) * w + x)] = 1;
        for (int32_t k = 0; k < c; ++k) image.At(x, y, k) = -1.0f;
      }
  // A marker is a selected pixel still at -1 in every channel.
  const auto marker = [&](const std::vector<float>& v, int64_t i) {
    for (int32_t k = 0; k < c; ++k)
      if (v[size_t(i * c + k)] != -1.0f) return false;
    return true;
  };
  for (int pass = 0; pass < passes; ++pass) {
    // Each pass reads a snapshot, so a value filled in this pass is not used until the next and
    // the front advances by exactly one pixel.
    const std::vector<float> before(image.Data(), image.Data() + int64_t(image.mCount) * c);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const int64_t i = int64_t(y) * w + x;
        // The selection is tested as well as the value, because an unselected pixel may hold a
        // real -1 and must neither be replaced nor ignored as a neighbour.
        if (!selected[size_t(i)] || !marker(before, i)) continue;
        const int32_t offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::vector<float> sum(size_t(c), 0.0f);
        int n = 0;
        for (const auto& o : offsets) {
          const int32_t nx = x + o[0], ny = y + o[1];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int64_t j = int64_t(ny) * w + nx;
          if (selected[size_t(j)] && marker(before, j)) continue;
          for (int32_t k = 0; k < c; ++k) sum[size_t(k)] += before[size_t(j * c + k)];
          ++n;
        }
        // Only neighbours with values count: 2 and 4 beside two markers give 3. With none, the
        // pixel stays a marker for the next pass.
        if (n)
          for (int32_t k = 0; k < c; ++k) image.At(x, y, k) = sum[size_t(k)] / float(n);
      }
  }
}

}  // namespace

void ClampUnderMask(CImageF& image, const CImageF& mask) {
  if (!image.mPixels || !mask.mPixels || !SameSize(image, mask)) return;
  for (int32_t y = 0; y < image.mHeight; ++y)
    for (int32_t x = 0; x < image.mWidth; ++x)
      if (!Masked(mask, x, y))
        for (int32_t k = 0; k < image.mChannels; ++k) image.At(x, y, k) = std::min(image.At(x, y, k), 32.0f);
}

void PushValuesToMask(CImageF& image, const CImageF& mask) {
  if (!IsFloat(image, 3) || !mask.mPixels || !SameSize(image, mask)) return;
  // A ray has left the picture after this many steps at the latest, so the bounds test ends one
  // that meets no masked pixel.
  const int32_t w = image.mWidth, h = image.mHeight, reach = std::max(w, h);
  const int32_t dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (Masked(mask, x, y)) continue;
      const float v[3] = {image.At(x, y, 0), image.At(x, y, 1), image.At(x, y, 2)};
      // A pixel below -0.9 in all three channels, such as a marker of -1, counts as empty and is
      // not spread.
      if (v[0] < -0.9f && v[1] < -0.9f && v[2] < -0.9f) continue;
      for (const auto& d : dirs)
        for (int32_t step = 1; step <= reach; ++step) {
          const int32_t px = x + d[0] * step, py = y + d[1] * step;
          if (px < 0 || py < 0 || px >= w || py >= h) break;
          if (!Masked(mask, px, py)) continue;
          // Only the first masked pixel on the ray is written. When several rays end at the same
          // pixel, the last one in scan order wins.
          for (int k = 0; k < 3; ++k) image.At(px, py, k) = v[k];
          break;
        }
    }
}

void RepairBrightPixels(CImage& destination, const CImage& source) {
  if (&destination == &source || source.mBytesPerPixel < 3 || destination.mBytesPerPixel != source.mBytesPerPixel ||
      !Begin(destination, source, 3))
    return;
  const int32_t w = source.mWidth, h = source.mHeight, n = source.mBytesPerPixel;
  const auto bright = [&](int32_t x, int32_t y) { return source.PixelAt(x, y)[2] > 250; };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // The pixel itself is the fallback, so a bright pixel with only bright neighbours is copied
      // unchanged.
      const uint8_t* from = source.PixelAt(x, y);
      if (bright(x, y)) {
        const int32_t order[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& o : order) {
          const int32_t nx = x + o[0], ny = y + o[1];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || bright(nx, ny)) continue;
          from = source.PixelAt(nx, ny);
          break;
        }
      }
      std::copy_n(from, n, destination.PixelAt(x, y));
    }
}

void SmoothWithinLabels(CImageF& destination, const CImageF& source, const CImageF& labels) {
  if (&destination == &source || !labels.mPixels || !SameSize(source, labels) ||
      destination.mChannels != source.mChannels || !Begin(destination, source, 4))
    return;
  const int32_t c = source.mChannels;
  // Copying everything first gives the outer border and the pixels next to a label change their
  // final values.
  std::copy_n(source.Data(), int64_t(source.mCount) * c, destination.Data());
  for (int32_t y = 1; y + 1 < source.mHeight; ++y)
    for (int32_t x = 1; x + 1 < source.mWidth; ++x) {
      const float label = labels.At(x, y);
      bool same = true;
      for (int32_t dy = -1; dy <= 1 && same; ++dy)
        for (int32_t dx = -1; dx <= 1 && same; ++dx) same = labels.At(x + dx, y + dy) == label;
      if (!same) continue;
      for (int32_t k = 0; k < c; ++k) {
        float sum = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) sum += source.At(x + dx, y + dy, k);
        destination.At(x, y, k) = sum / 9.0f;
      }
    }
}

void BorderRamps(CImageF& image, int32_t length) {
  if (!IsFloat(image, 1) || length <= 0) return;
  std::fill(image.Data(), image.Data() + image.mCount, 0.0f);
  const int32_t w = image.mWidth, h = image.mHeight;
  // Each direction walks inward from its border: start cell, step, the
  // border's length and the step along it.
  struct Walk {
    int32_t x, y, dx, dy, ax, ay, count;
  };
  // Left, right, top and bottom border, in that order.
  const Walk walks[4] = {{0, 0, 1, 0, 0, 1, h}, {w - 1, 0, -1, 0, 0, 1, h}, {0, 0, 0, 1, 1, 0, w}, {0, h - 1, 0, -1, 1, 0, w}};
  for (const Walk& walk : walks)
    for (int32_t i = 0; i < walk.count; ++i)
      for (int32_t d = 0; d < length; ++d) {
        const int32_t x = walk.x + walk.ax * i + walk.dx * d, y = walk.y + walk.ay * i + walk.dy * d;
        if (x < 0 || y < 0 || x >= w || y >= h) break;
        // With length 4 a ramp runs 1, 0.75, 0.5, 0.25. In a row 4 pixels wide the left and right
        // ramps overlap, and the larger values give 1, 0.75, 0.75, 1, leaving the top and bottom
        // ramps aside.
        image.At(x, y) = std::max(image.At(x, y), 1.0f - float(d) / float(length));
      }
}

void InterpolateRows(CImageF& destination, const CImageF& source, const CImageF& labels) {
  if (&destination == &source || !IsFloat(source, 1) || !labels.mPixels || !SameSize(source, labels) ||
      destination.mChannels != 1 || !Begin(destination, source, 4))
    return;
  std::copy_n(source.Data(), source.mCount, destination.Data());
  for (int32_t y = 0; y < source.mHeight; ++y) {
    // -1 means no change seen yet in this row. Pixels before the first change and after the last
    // one therefore keep their source values.
    int32_t last = -1;
    for (int32_t x = 1; x < source.mWidth; ++x) {
      if (labels.At(x, y) == labels.At(x - 1, y)) continue;
      if (last >= 0) {
        const float a = source.At(last, y), b = source.At(x, y);
        // Changes at x = 2 with value 10 and at x = 6 with value 30 turn pixels 3, 4 and 5 into
        // 15, 20 and 25. The end points keep their own values.
        for (int32_t i = last + 1; i < x; ++i) destination.At(i, y) = a + (b - a) * float(i - last) / float(x - last);
      }
      last = x;
    }
  }
}

void PropagateMarkers(CImageF& image, const CImage& mask) { Propagate(image, mask, 0x80, 4); }
void PropagateZeroMarkers(CImageF& image, const CImage& mask) { Propagate(image, mask, 0x00, 6); }
