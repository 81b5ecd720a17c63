/*
 * Computes whole-image operations: a distance field grown from value edges, a blur with a radius
 * per pixel, a product of two byte images, and conversions between byte colours and floats. The
 * public functions check their inputs first and return with the destination untouched when
 * something does not fit; otherwise they give it the source's size. The distance and blur
 * functions read neighbours while writing, so they work through a temporary image when the
 * destination is also an input. Float inputs other than the blurred image are read from their
 * first channel only.
 */
#include "imaging/ImageFilters.h"

#include "core/math/Colour.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool SameSize(const CImage& a, const CImage& b) { return a.mWidth == b.mWidth && a.mHeight == b.mHeight; }

// --- DistanceFromEdges -------------------------------------------------------

constexpr float kUnreached = -1.0f;

// A pixel turns from none to front when it gets a distance, and from front to retired once all
// eight neighbours have one. A pixel without a mark is exactly one whose distance is still
// kUnreached.
enum FrontMark : uint8_t { MARK_NONE = 0, MARK_FRONT = 1, MARK_RETIRED = 2 };

// The two images must be different objects, because d is overwritten before s is read.
void DistanceInto(CImageF& d, const CImageF& s, int passes) {
  const int32_t w = s.mWidth;
  const int32_t h = s.mHeight;
  d.Resize({w, h});
  float* dist = d.Data();
  std::fill(dist, dist + d.mCount, kUnreached);
  std::vector<uint8_t> mark(static_cast<size_t>(d.mCount), MARK_NONE);

  const float* src = s.Data();
  const int32_t sc = s.mChannels;
  auto value = [&](int64_t i) { return src[i * sc]; };
  auto markPixel = [&](int64_t i) {
    mark[i] = MARK_FRONT;
    dist[i] = 0.5f;
  };

  // Slides a 2 x 2 window over the image, e at its lower right. Pixels on both sides of a value
  // change get 0.5, as the edge runs between them. An image one pixel wide or high has no window
  // and so no edges.
  for (int32_t y = 1; y < h; ++y) {
    for (int32_t x = 1; x < w; ++x) {
      const int64_t e = int64_t{y} * w + x;
      const int64_t c = e - 1;
      const int64_t b = e - w;
      const int64_t a = b - 1;
      const float vE = value(e), vC = value(c), vB = value(b), vA = value(a);
      if (vE != vC) markPixel(c);
      if (vE != vB) markPixel(b);
      if (vE != vA) markPixel(a);
      if (vC != vB) {
        markPixel(b);
        markPixel(c);
      }
      if (vE != vA || vE != vB || vE != vC) markPixel(e);
    }
  }

  // Neighbour order: the four axis neighbours first, then the diagonals.
  const int64_t offsets[8] = {-1, 1, -int64_t{w}, int64_t{w}, -int64_t{w} - 1, -int64_t{w} + 1,
                              int64_t{w} - 1, int64_t{w} + 1};
  for (int m = 0; m < passes; ++m) {
    if (h < 3) break;
    const float v = static_cast<float>(m) + 1.5f;
    // Spreading to four neighbours grows a diamond and to eight a square; mixing them keeps the
    // front closer to round. Passes 0 and 1 use four, 2 eight, 3 four, 4 eight, while pass 12 uses
    // four although it is even.
    const bool eight = m % 2 == 0 && m % 12 != 0 && m % 410 != 0;
    const bool fourRule = m % 5 == 0 && m % 45 != 0;
    const int spread = eight ? 8 : 4;
    int64_t changes = 0;
    // The outermost pixels are not spread from, as their neighbours would lie outside the block,
    // but they can still be reached from within.
    for (int32_t y = 1; y < h - 1; ++y) {
      for (int32_t x = 1; x < w - 1; ++x) {
        const int64_t p = int64_t{y} * w + x;
        // Pixels reached in this pass hold exactly v and wait for the next one; otherwise the
        // front would run on along the scan direction within a single pass.
        if (mark[p] != MARK_FRONT || !(dist[p] < v)) continue;
        int unreached = 0, nearer = 0;
        for (int64_t off : offsets) {
          const float dn = dist[p + off];
          // Tested before the comparison with v, since -1 would also count as nearer.
          if (dn == kUnreached) {
            ++unreached;
          } else if (dn < v) {
            ++nearer;
          }
        }
        if (unreached == 0) {
          mark[p] = MARK_RETIRED;
          continue;
        }
        ++changes;
        // Held back for this pass only: the pixel stays in the front and, being counted above,
        // keeps the loop going.
        if (fourRule && nearer == 4) continue;
        for (int k = 0; k < spread; ++k) {
          const int64_t n = p + offsets[k];
          if (mark[n] == MARK_NONE) {
            mark[n] = MARK_FRONT;
            dist[n] = v;
          }
        }
      }
    }
    // No front pixel has an unreached neighbour left, so further passes could do nothing.
    if (changes == 0) break;
  }

  // An image of one single value has no edges and comes out filled with the pass count.
  const float never = static_cast<float>(passes);
  for (int32_t i = 0; i < d.mCount; ++i) {
    if (dist[i] == kUnreached) dist[i] = never;
  }
}

// --- StarBlur ----------------------------------------------------------------

constexpr int kMaxBlurRadius = 32;
constexpr int kRays[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// 32.9 is cut to 32, while 33.0 gives 0, as do 0.9 and negative values.
int BlurRadius(float value) {
  // Truncated towards zero; anything above 32 (and NaN) counts as no blur.
  if (!(value < kMaxBlurRadius + 1.0f)) return 0;
  if (!(value > 0.0f)) return 0;
  return static_cast<int>(value);
}

void StarBlurInto(CImageF& d, const CImageF& s, const CImageF& radius, const CImageF* mask) {
  const int32_t w = s.mWidth;
  const int32_t h = s.mHeight;
  const int32_t c = s.mChannels;
  d.Resize({w, h});
  const float* src = s.Data();
  float* dst = d.Data();
  const float* rad = radius.Data();
  const int32_t rc = radius.mChannels;
  const float* msk = mask ? mask->Data() : nullptr;
  const int32_t mc = mask ? mask->mChannels : 0;

  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int64_t i = int64_t{y} * w + x;
      const float* here = src + i * c;
      float* out = dst + i * c;
      int r = 0;
      if (!msk || msk[i * mc] > 0.0f) {
        r = BlurRadius(rad[i * rc]);
        // Shortened to the distance from the nearest image border, so that no ray leaves the
        // image; the outermost pixels always get 0 and are copied.
        r = std::min({r, x, y, w - 1 - x, h - 1 - y});
      }
      if (r < 1) {
        std::copy(here, here + c, out);
        continue;
      }
      for (int32_t ch = 0; ch < c; ++ch) {
        float sum = here[ch];
        float weights = 1.0f;
        for (const auto& ray : kRays) {
          for (int step = 1; step <= r; ++step) {
            // Falls evenly to 0 at the last step, so a radius of 1 changes nothing. With r 2, the
            // eight rays add 0.5 each and the weights sum to 5.
            const float weight = static_cast<float>(r - step) / static_cast<float>(r);
            const int64_t j = int64_t{y + step * ray[1]} * w + (x + step * ray[0]);
            sum += weight * src[j * c + ch];
            weights += weight;
          }
        }
        out[ch] = sum / weights;
      }
    }
  }
}

// --- FloatImageToColour ------------------------------------------------------

uint8_t ColourToByte(float c) {
  // 0.5 gives 128, and 1.0 gives 256, which is clamped to 255. The negated test below also sends
  // NaN to 0.
  const float v = c * 256.0f;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

uint8_t GreyByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

}  // namespace

void DistanceFromEdges(CImageF& destination, const CImageF& source, int passes) {
  if (!source.mPixels || destination.mChannels != 1) return;
  if (&destination == &source) {
    CImageF copy(source.mChannels);
    CopyImage(copy, source);
    DistanceInto(destination, copy, passes);
    return;
  }
  DistanceInto(destination, source, passes);
}

void StarBlur(CImageF& destination, const CImageF& source, const CImageF& radius, const CImageF* mask) {
  if (!source.mPixels || !radius.mPixels || !SameSize(source, radius)) return;
  if (destination.mChannels != source.mChannels) return;
  // An unusable mask is dropped rather than refused, and the blur then covers the whole image.
  if (mask && (!mask->mPixels || !SameSize(*mask, source))) mask = nullptr;
  const bool aliased = &destination == &source || &destination == &radius || &destination == mask;
  if (!aliased) {
    StarBlurInto(destination, source, radius, mask);
    return;
  }
  CImageF result(source.mChannels);
  StarBlurInto(result, source, radius, mask);
  CopyImage(destination, result);
}

void MultiplyImages(CImage& destination, const CImage& first, const CImage& second) {
  if (!first.mPixels || !second.mPixels || !SameSize(first, second)) return;
  const int32_t bpp = first.mBytesPerPixel;
  if (bpp < 3 || second.mBytesPerPixel != bpp || destination.mBytesPerPixel != bpp) return;
  destination.Resize({first.mWidth, first.mHeight});
  const uint8_t* f = first.mPixels;
  const uint8_t* g = second.mPixels;
  uint8_t* d = destination.mPixels;
  for (int64_t i = 0, n = int64_t{first.mCount} * bpp; i < n; i += bpp) {
    // Dividing by 256 instead of 255 darkens slightly: 255 x 255 gives 254, and 128 x 128 gives
    // 64. Each byte depends only on its own position, so the destination may be one of the inputs.
    for (int k = 0; k < 3; ++k) d[i + k] = static_cast<uint8_t>((f[i + k] * g[i + k]) >> 8);
  }
}

void ImageToColourCodes(CImageF& destination, const CImage& source) {
  if (!source.mPixels || source.mBytesPerPixel < 3) return;
  if (static_cast<const CImage*>(&destination) == &source) return;
  destination.Resize({source.mWidth, source.mHeight});
  const uint8_t* p = source.mPixels;
  float* out = destination.Data();
  const int32_t bpp = source.mBytesPerPixel;
  const int32_t dc = destination.mChannels;
  for (int64_t i = 0; i < source.mCount; ++i, p += bpp) {
    // The largest code, 16777215, still fits a float exactly, so different colours never share a
    // value. Bytes 1, 2, 3 give 66051.
    out[i * dc] = static_cast<float>(p[0] * 65536 + p[1] * 256 + p[2]);
  }
}

void FloatToInvertedGrey(CImage& destination, const CImageF& source) {
  if (!source.mPixels || destination.mBytesPerPixel < 3) return;
  if (&destination == &source) return;
  destination.Resize({source.mWidth, source.mHeight});
  const float* v = source.Data();
  uint8_t* d = destination.mPixels;
  const int32_t bpp = destination.mBytesPerPixel;
  for (int64_t i = 0; i < source.mCount; ++i, d += bpp) {
    // 0 and below give white, 40.7 gives 215, and 255 or more gives black.
    const uint8_t grey = static_cast<uint8_t>(255 - GreyByte(std::trunc(v[i * source.mChannels])));
    d[0] = d[1] = d[2] = grey;
  }
}

void FloatImageToColour(CImage& destination, const CImageF& source) {
  if (!source.mPixels || destination.mBytesPerPixel < 3) return;
  if (&destination == &source) return;
  const float* v = source.Data();
  const int32_t sc = source.mChannels;
  float lo = 1e9f, hi = -1e9f;
  for (int64_t i = 0; i < source.mCount; ++i) {
    lo = std::min(lo, v[i * sc]);
    hi = std::max(hi, v[i * sc]);
  }
  // The larger magnitude scales both signs, which keeps zero at 0.5. Values from -2 to 6 give d 6,
  // so -2 maps to about 0.33 and 6 to 1.
  const float d = std::max(hi, -lo);
  destination.Resize({source.mWidth, source.mHeight});
  uint8_t* out = destination.mPixels;
  const int32_t bpp = destination.mBytesPerPixel;
  for (int64_t i = 0; i < source.mCount; ++i, out += bpp) {
    // An all-zero field has nothing to scale by: it shows as the middle.
    const float g = d > 0.0f ? (v[i * sc] + d) / (2.0f * d) : 0.5f;
    Vec3 rgb;
    // The hue tells positive values from the rest, and the lightness grows with the distance from
    // zero, from 0.1 at zero to 0.65 at the largest magnitude.
    HSLToRGB(Vec3(g > 0.5f ? 0.0f : 0.5f, 0.5f, 0.1f + 1.1f * std::fabs(g - 0.5f)), rgb);
    out[0] = ColourToByte(rgb.x);
    out[1] = ColourToByte(rgb.y);
    out[2] = ColourToByte(rgb.z);
  }
}
