#include "render/textures/TextureImage.h"

#include <algorithm>

void ShrinkInPlace(uint8_t* p, int& width, int& height) {
  const int w = width, h = height;
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  // Every destination pixel lies at or before the first of its sources, so
  // the buffer can be shrunk front to back.
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const uint8_t* a = p + (size_t(y0) * w + x0) * 4;
      const uint8_t* b = p + (size_t(y0) * w + x1) * 4;
      const uint8_t* c = p + (size_t(y1) * w + x0) * 4;
      const uint8_t* d = p + (size_t(y1) * w + x1) * 4;
      uint8_t out[4];
      for (int k = 0; k < 4; ++k) out[k] = uint8_t((a[k] + b[k] + c[k] + d[k]) / 4);
      std::copy(out, out + 4, p + (size_t(y) * nw + x) * 4);
    }
  }
  width = nw;
  height = nh;
}

void HalveImage(TextureImage& image) {
  if (image.Empty()) return;
  int w = image.width, h = image.height;
  ShrinkInPlace(image.pixels.data(), w, h);
  image.width = w;
  image.height = h;
  image.pixels.resize(size_t(w) * size_t(h) * 4);
}

void HalveToLimit(TextureImage& image, int limit) {
  limit = std::max(limit, 1);
  while (!image.Empty() && (image.width > limit || image.height > limit)) HalveImage(image);
}

int MipLevelCount(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++levels;
  }
  return levels;
}
