#pragma once
// Decoded texture pixels: 4 bytes each in the order blue, green, red, alpha
// (the texture format's memory order), rows from the bottom of the picture
// to the top.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TextureImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width x height x 4

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  uint8_t* At(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  void Allocate(int32_t w, int32_t h) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
  }
};

// Width and height halve (integer division, never below 1); each new pixel
// is the truncated average of a 2 x 2 block, per channel. Works in place on
// the buffer, as the mip chain is built from one buffer.
void ShrinkInPlace(uint8_t* pixels, int& width, int& height);
// The size ShrinkInPlace leaves.
void HalveSize(int32_t& width, int32_t& height);
// ShrinkInPlace on the image, dropping the freed tail of its buffer.
void HalveImage(TextureImage& image);
// Halves until neither side exceeds the limit.
void HalveToLimit(TextureImage& image, int limit);
// The size HalveToLimit leaves an image of this size.
void HalveSizeToLimit(int32_t& width, int32_t& height, int limit);
// Levels of a full mip chain down to 1 x 1.
int MipLevelCount(int width, int height);
