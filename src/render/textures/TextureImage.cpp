#include "render/textures/TextureImage.h"

#include <algorithm>

void ShrinkInPlace(uint8_t* p, int& width, int& height) {
  const int w = width, h = height;
  int nw = w, nh = h;
  HalveSize(nw, nh);
  // Every destination pixel lies at or before the first of its sources, so
  // the buffer can be shrunk front to back. A side of 1 repeats its one
  // pixel; otherwise an odd side's last pixel is dropped.
  const size_t row = size_t(w) * 4;
  const size_t step = w > 1 ? 4 : 0;
  for (int y = 0; y < nh; ++y) {
    const uint8_t* r0 = p + size_t(std::min(2 * y, h - 1)) * row;
    const uint8_t* r1 = p + size_t(std::min(2 * y + 1, h - 1)) * row;
    uint8_t* o = p + size_t(y) * size_t(nw) * 4;
    for (int x = 0; x < nw; ++x, r0 += 2 * step, r1 += 2 * step, o += 4) {
      uint8_t out[4];
      for (int k = 0; k < 4; ++k) out[k] = uint8_t((r0[k] + r0[step + k] + r1[k] + r1[step + k]) / 4);
      std::copy(out, out + 4, o);
    }
  }
  width = nw;
  height = nh;
}

void HalveSize(int32_t& width, int32_t& height) {
  width = std::max(1, width / 2);
  height = std::max(1, height / 2);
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

void HalveSizeToLimit(int32_t& width, int32_t& height, int limit) {
  limit = std::max(limit, 1);
  while (width > 0 && height > 0 && (width > limit || height > limit)) HalveSize(width, height);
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
