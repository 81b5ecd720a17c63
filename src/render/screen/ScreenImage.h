#pragma once
// A region of a texture that draws itself in screen units. Nothing in the
// game makes one; it keeps its checks for the code that may.

#include <cstdint>

class Image {
 public:
  Image() = default;
  explicit Image(int32_t textureId) : mTextureId(textureId), mWidth(1), mHeight(1) {}
  Image(int32_t textureId, float u, float v, float width, float height)
      : mTextureId(textureId), mU(u), mV(v), mWidth(width), mHeight(height) {}
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  // Says so on the standard output when it is still in use.
  virtual ~Image();

  void Set(int32_t textureId, float u, float v, float width, float height);
  virtual void Draw(float x, float y, float w, float h);
  virtual void DrawAt(float x, float y);

  int32_t mUseCount = 0;
  int32_t mTextureId = 0;
  float mU = 0, mV = 0, mWidth = 0, mHeight = 0;
};
