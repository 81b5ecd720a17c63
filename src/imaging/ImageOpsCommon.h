#pragma once
// What the pixel operations share: the size test and the start of an
// operation (a source with pixels, a destination wide enough, resized).

#include "imaging/Image.h"

namespace imageops {

inline bool SameSize(const CImage& a, const CImage& b) { return a.mWidth == b.mWidth && a.mHeight == b.mHeight; }

// False (nothing to do) when the source has no pixels, the destination's
// pixels are narrower than minDestBytes or the resize failed.
inline bool Begin(CImage& destination, const CImage& source, int32_t minDestBytes) {
  if (!source.mPixels || destination.mBytesPerPixel < minDestBytes) return false;
  destination.Resize(source.mWidth, source.mHeight);
  return destination.mPixels != nullptr;
}

// A float image with the channel count and pixels.
inline bool IsFloat(const CImageF& image, int32_t channels) { return image.mPixels && image.mChannels == channels; }

}  // namespace imageops
