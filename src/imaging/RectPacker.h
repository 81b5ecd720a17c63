#pragma once
// Places rectangles into a fixed area without overlap, largest key first, by
// splitting the free space beside and below each placed rectangle. It knows
// nothing of pixels: it only assigns positions.

#include <cstdint>
#include <vector>

struct PackRect {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mX = -1;  // left column once placed
  int32_t mY = -1;  // top row once placed
  int32_t mKey = 0;  // larger keys are placed first
  bool mPlaced = false;
  void* mUser = nullptr;  // the caller's object; not used by the packer
};

class RectPacker {
 public:
  void Add(int32_t width, int32_t height, int32_t key, void* user = nullptr);

  // Sorts the rectangles by key (largest first; equal keys keep the order
  // they were added in, so the same list always packs the same way), resets
  // them and fills the area. Always true: each rectangle's mPlaced tells
  // whether it received a position.
  bool Pack(int32_t width, int32_t height);

  // Fills the free area with corners (x0, y0) and (x1, y1), both inclusive.
  void Fit(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

  std::vector<PackRect> mRects;
};
