/*
 * Manages the pixel block behind the raster types and carries whole blocks between images and raw
 * files. Resize allocates a block, the move constructor takes one over and Clear frees it, and all
 * three keep width, height, stride and count in step with it. CopyImage and LoadRaw go through
 * Resize, so an image already of the right size keeps its block.
 */
#include "imaging/Image.h"

#include <cstring>
#include <new>

#include "core/files/PakFile.h"
#include "imaging/ImageLimits.h"
#include "imaging/LittleEndian.h"

CImage::CImage(int32_t bytesPerPixel) : mBytesPerPixel(bytesPerPixel) {}

CImage::CImage(CImage&& other) noexcept
    : mWidth(other.mWidth),
      mHeight(other.mHeight),
      mPixels(other.mPixels),
      mBytesPerPixel(other.mBytesPerPixel),
      mStride(other.mStride),
      mCount(other.mCount) {
  // Must come before Clear, which would otherwise free the block just handed over.
  other.mPixels = nullptr;
  other.Clear();
}

CImage::~CImage() { Clear(); }

void CImage::Clear() {
  delete[] mPixels;
  mPixels = nullptr;
  mWidth = 0;
  mHeight = 0;
  mStride = 0;
  mCount = 0;
}

void CImage::Resize(ImageSize size) {
  if (size.width == mWidth && size.height == mHeight) return;
  // Freeing first means the old and new blocks are never held together, and a failed allocation
  // leaves an empty image with zero sizes.
  Clear();
  const int64_t stride = static_cast<int64_t>(size.width) * mBytesPerPixel;
  const int64_t bytes = stride * size.height;
  const int64_t count = static_cast<int64_t>(size.width) * size.height;
  // A negative size or one whose stride or pixel count leaves 32 bits cannot
  // be represented in the fields; it fails like any other allocation.
  if (size.width < 0 || size.height < 0 || stride > INT32_MAX || count > INT32_MAX) throw std::bad_alloc();
  mPixels = new uint8_t[static_cast<size_t>(bytes)];
  mWidth = size.width;
  mHeight = size.height;
  mStride = static_cast<int32_t>(stride);
  mCount = static_cast<int32_t>(count);
}

void CopyImage(CImage& destination, const CImage& source) {
  if (!source.mPixels || &destination == &source) return;
  // Only the pixel size is compared, so a one-channel float image and a 4-byte RGBA image copy
  // into each other bit for bit.
  if (destination.mBytesPerPixel != source.mBytesPerPixel) return;
  destination.Resize({source.mWidth, source.mHeight});
  std::memcpy(destination.mPixels, source.mPixels, static_cast<size_t>(source.ByteCount()));
}

void CImageF::AddScaled(const CImageF& source, float k) {
  if (!mPixels || !source.mPixels) return;
  if (source.mWidth != mWidth || source.mHeight != mHeight || source.mChannels != mChannels) return;
  float* to = Data();
  const float* from = source.Data();
  // Counts floats, not pixels: 10 x 10 with 3 channels gives 300.
  const int64_t n = static_cast<int64_t>(mCount) * mChannels;
  for (int64_t i = 0; i < n; ++i) to[i] = to[i] + k * from[i];
}

namespace {
constexpr int32_t kRawMagic = 33152;
constexpr int32_t kRawHeaderSize = 24;
}  // namespace

int CImage::SaveRaw(const char* path) const {
  FILE* f = PakFOpen(path, "wb");
  if (!f) return 0;
  uint8_t header[kRawHeaderSize];
  const int32_t fields[6] = {kRawMagic, kRawHeaderSize, mBytesPerPixel, mWidth, mHeight,
                             mPixels ? mStride * mHeight : 0};
  for (int i = 0; i < 6; ++i) PutLE32(header + 4 * i, static_cast<uint32_t>(fields[i]));
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
  if (ok && mPixels) {
    const size_t bytes = static_cast<size_t>(ByteCount());
    ok = std::fwrite(mPixels, 1, bytes, f) == bytes;
  }
  // The close stands left of && so that the stream is closed even after a failed write; a failing
  // close also makes the result 0.
  ok = PakFClose(f) == 0 && ok;
  return ok ? 1 : 0;
}

int CImage::LoadRaw(const char* path) {
  FILE* f = PakFOpen(path, "rb");
  if (!f) return 0;
  uint8_t header[kRawHeaderSize];
  int result = 0;
  if (PakFRead(header, 1, sizeof header, f) == sizeof header) {
    const int32_t width = static_cast<int32_t>(GetLE32(header + 12));
    const int32_t height = static_cast<int32_t>(GetLE32(header + 16));
    // Uses this image's own bytes per pixel: 100 x 50 in a 3-byte image needs 15000 bytes.
    const int64_t bytes = static_cast<int64_t>(width) * mBytesPerPixel * height;
    // The header sizes the block: it must be a sane size that the rest of
    // the file can fill, or the image stays as it was.
    if (ImageSizeAllowed(width, height) && bytes <= RemainingBytes(f)) {
      Resize({width, height});
      if (PakFRead(mPixels, 1, static_cast<size_t>(bytes), f) == static_cast<size_t>(bytes)) result = 1;
    }
  }
  PakFClose(f);
  return result;
}
