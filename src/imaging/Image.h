#pragma once
// The in-memory raster every image computation of the game works on: a width,
// a height and one owned block of pixel bytes, rows back to back with no
// padding. The subclass fixes the bytes per pixel; what the bytes mean (channel
// order, whether row 0 is the top or the bottom of a picture) is a convention
// of each operation.

#include <cstdint>
#include <cstdio>

struct ImageSize {
  int32_t width = 0;
  int32_t height = 0;
};

class CImageF;

class CImage {
 public:
  explicit CImage(int32_t bytesPerPixel);
  virtual ~CImage();

  // Images are never copied as objects; contents go through CopyImage. A
  // move hands the pixel block over and leaves the source empty.
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  CImage(CImage&& other) noexcept;

  // Same size: nothing changes, contents included. Any other size frees the
  // block and allocates a new one whose contents are undefined. A size whose
  // byte count cannot be allocated throws std::bad_alloc and leaves the image
  // without pixels.
  void Resize(ImageSize size);
  void Resize(int32_t width, int32_t height) { Resize(ImageSize{width, height}); }

  // Frees the pixels; the image is empty again.
  void Clear();

  bool HasPixels() const { return mPixels != nullptr; }
  uint8_t* PixelAt(int32_t x, int32_t y) {
    return mPixels + static_cast<int64_t>(y) * mStride + static_cast<int64_t>(x) * mBytesPerPixel;
  }
  const uint8_t* PixelAt(int32_t x, int32_t y) const {
    return mPixels + static_cast<int64_t>(y) * mStride + static_cast<int64_t>(x) * mBytesPerPixel;
  }
  // Bytes in the pixel block.
  int64_t ByteCount() const { return static_cast<int64_t>(mStride) * mHeight; }

  // 24-bit BMP of a 3-byte image whose bytes are red, green, blue; row 0 is
  // written first, so it becomes the bottom row of the picture.
  bool SaveBmp(const char* path) const;
  // A 24-bit BMP into a 3-byte image: bytes blue, green, red as the file
  // holds them, row 0 the picture's bottom row. A file that cannot be read
  // (or is not a sound 24-bit BMP) leaves the image unchanged.
  bool LoadBmp(const char* path);
  // An 8-bit RGBA PNG of a 4-byte image (red, green, blue, alpha), row 0 the
  // top row of the file.
  bool SavePng(const char* path) const;
  // A PNG into a 4-byte image, rows in file order (row 0 the top row) for
  // every picture, so what SavePng wrote reads back as it was; RGB pictures
  // get alpha 255. Returns 0 and leaves the image unchanged when the image
  // is not a 4-byte one or the file cannot be read.
  int LoadPng(const char* path);
  // The same from a stream opened by the caller, which this closes.
  int LoadPngStream(FILE* stream);

  // Raw dump: six little-endian int32 (33152, 24, bytes per pixel, width,
  // height, byte count), then the pixel block. Both return 0 on failure.
  int SaveRaw(const char* path) const;
  int LoadRaw(const char* path);

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  uint8_t* mPixels = nullptr;
  const int32_t mBytesPerPixel;
  int32_t mStride = 0;
  int32_t mCount = 0;
};

class CImageRGB : public CImage {
 public:
  CImageRGB() : CImage(3) {}
  ~CImageRGB() override = default;
  CImageRGB(CImageRGB&&) noexcept = default;
};

class CImageRGBA : public CImage {
 public:
  CImageRGBA() : CImage(4) {}
  ~CImageRGBA() override = default;
  CImageRGBA(CImageRGBA&&) noexcept = default;
};

// mChannels 32-bit floats per pixel.
class CImageF : public CImage {
 public:
  explicit CImageF(int32_t channels = 1) : CImage(4 * channels), mChannels(channels) {}
  ~CImageF() override = default;
  CImageF(CImageF&&) noexcept = default;

  float* Data() { return reinterpret_cast<float*>(mPixels); }
  const float* Data() const { return reinterpret_cast<const float*>(mPixels); }
  float& At(int32_t x, int32_t y, int32_t channel = 0) {
    return Data()[(static_cast<int64_t>(y) * mWidth + x) * mChannels + channel];
  }
  float At(int32_t x, int32_t y, int32_t channel = 0) const {
    return Data()[(static_cast<int64_t>(y) * mWidth + x) * mChannels + channel];
  }

  // this[i] += k * source[i] over every value. The images must have the same
  // size and channel count; otherwise nothing happens (no resize).
  void AddScaled(const CImageF& source, float k);

  const int32_t mChannels;
};

class CImageS32 : public CImage {
 public:
  CImageS32() : CImage(4) {}
  ~CImageS32() override = default;
  CImageS32(CImageS32&&) noexcept = default;

  int32_t* Data() { return reinterpret_cast<int32_t*>(mPixels); }
  const int32_t* Data() const { return reinterpret_cast<const int32_t*>(mPixels); }
};

// A pair of unsigned bytes (x, y) per pixel: the face warp's coarse
// displacement grid.
class CImageXY : public CImage {
 public:
  CImageXY() : CImage(2) {}
  ~CImageXY() override = default;
  CImageXY(CImageXY&&) noexcept = default;
};

// Nothing when the source has no pixels; otherwise the destination takes the
// source's size and bytes. Both must have the same bytes per pixel; when they
// do not, nothing is copied.
void CopyImage(CImage& destination, const CImage& source);
