/*
 * Blurs a float image with a box whose radius varies per pixel. One line routine serves both
 * passes: the rows go from a copy of the source into a buffer, then the columns from that buffer
 * into a second one. Prefix sums make a cell's mean cost the same whatever its radius. The ascent
 * function builds a four-channel field and passes it to the blur with its uphill counts as the
 * radius.
 */
#include "imaging/BlurOps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "imaging/Image.h"
#include "imaging/ImageOpsCommon.h"

using imageops::Begin;
using imageops::IsFloat;
using imageops::SameSize;

namespace {

class Progress {
 public:
  // A total of at least 1 keeps the divisions in Step defined for an empty image.
  explicit Progress(int64_t total) : mTotal(std::max<int64_t>(1, total)) {}
  void Step() {
    ++mDone;
    // Whole tenths by integer division: with a total of 25, the third step gives 30 / 25 = 1 and
    // prints 12%.
    const int64_t tenth = mDone * 10 / mTotal;
    if (tenth > mShown) {
      mShown = tenth;
      std::printf("Progress: %.0f%%\n", 100.0 * double(mDone) / double(mTotal));
    }
  }

 private:
  int64_t mTotal;
  int64_t mDone = 0;
  int64_t mShown = 0;
};

// One pass along lines of `count` cells, `stride` floats apart in the
// buffers, `step` floats between cells: prefix sums of the masked values
// give each cell's box mean.
void BlurLines(const std::vector<float>& in, std::vector<float>& out, int32_t lines, int32_t count, int64_t lineStride,
               int64_t cellStride, int32_t channels, const CImageF& radius, const CImageF* mask, int32_t maxRadius,
               bool alongRows, Progress& progress) {
  // One entry more than the cells, with entry 0 left at zero, so cells a to b sum to sums[b + 1] -
  // sums[a]. For i = 5 and r = 2 that is sums[8] - sums[3], cells 3 to 7.
  std::vector<double> sums(size_t(count + 1)), weights(size_t(count + 1));
  for (int32_t line = 0; line < lines; ++line) {
    for (int32_t k = 0; k < channels; ++k) {
      for (int32_t i = 0; i < count; ++i) {
        const int32_t x = alongRows ? i : line, y = alongRows ? line : i;
        const bool inMask = !mask || mask->At(x, y) != 0.0f;
        const float v = in[size_t(line * lineStride + i * cellStride + k)];
        sums[size_t(i + 1)] = sums[size_t(i)] + (inMask ? v : 0.0);
        weights[size_t(i + 1)] = weights[size_t(i)] + (inMask ? 1.0 : 0.0);
      }
      for (int32_t i = 0; i < count; ++i) {
        const int32_t x = alongRows ? i : line, y = alongRows ? line : i;
        const size_t at = size_t(line * lineStride + i * cellStride + k);
        if (mask && mask->At(x, y) == 0.0f) {
          out[at] = in[at];
          continue;
        }
        const float rv = radius.At(x, y);
        // The clamp comes before the rounding so that a huge radius cannot overflow the integer; a
        // NaN or infinite one counts as 0.
        const int32_t r = std::isfinite(rv) ? std::clamp(int32_t(std::lround(std::clamp(rv, 0.0f, float(maxRadius)))), 0, maxRadius) : 0;
        // The window is cut at the line's ends and divided by the masked cells really inside it,
        // so borders do not fade towards zero.
        const int32_t a = std::max(0, i - r), b = std::min(count - 1, i + r);
        const double weight = weights[size_t(b + 1)] - weights[size_t(a)];
        out[at] = weight > 0 ? float((sums[size_t(b + 1)] - sums[size_t(a)]) / weight) : in[at];
      }
    }
    progress.Step();
  }
}

}  // namespace

void VariableBlur(CImageF& destination, const CImageF& source, const CImageF& radius, const CImageF* mask) {
  if (!IsFloat(radius, 1) || !SameSize(source, radius) || (mask && (!mask->mPixels || !SameSize(source, *mask))) ||
      destination.mChannels != source.mChannels || !source.mPixels)
    return;
  const int32_t w = source.mWidth, h = source.mHeight, c = source.mChannels;
  const int32_t maxRadius = std::max(w, h) / 2;
  // The passes work on copies, and the destination is touched only after both are done.
  const std::vector<float> in(source.Data(), source.Data() + int64_t(source.mCount) * c);
  std::vector<float> rows(in.size()), columns(in.size());
  Progress progress(int64_t(w) + h);
  BlurLines(in, rows, h, w, int64_t(w) * c, c, c, radius, mask, maxRadius, true, progress);
  BlurLines(rows, columns, w, h, c, int64_t(w) * c, c, radius, mask, maxRadius, false, progress);
  if (!Begin(destination, source, 4)) return;
  std::copy(columns.begin(), columns.end(), destination.Data());
}

void SteepestAscent(CImageF& destination, const CImageF& heights) {
  if (!IsFloat(heights, 1) || destination.mChannels != 4) return;
  const int32_t w = heights.mWidth, h = heights.mHeight;
  CImageF field(4), count(1);
  field.Resize(w, h);
  count.Resize(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const float own = heights.At(x, y);
      float best = 0, bx = 0, by = 0;
      int uphill = 0;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          // Diagonal neighbours lie farther away: a rise of 1 there is a slope of about 0.707 and
          // loses to a straight rise of 0.8.
          const float slope = (heights.At(nx, ny) - own) / (dx != 0 && dy != 0 ? 1.4142135f : 1.0f);
          if (slope <= 0) continue;
          ++uphill;
          // Strictly greater, so of equal slopes the first in scan order wins.
          if (slope > best) best = slope, bx = float(dx), by = float(dy);
        }
      field.At(x, y, 0) = bx;
      field.At(x, y, 1) = by;
      field.At(x, y, 2) = best;
      field.At(x, y, 3) = float(uphill);
      count.At(x, y) = float(uphill);
    }
  // A peak has count 0, so its own zero step and slope pass through unblurred.
  VariableBlur(destination, field, count, nullptr);
}
