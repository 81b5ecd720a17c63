/*
 * Orders rectangles by key and gives those that fit a corner in a fixed area. Add collects them,
 * Pack sorts and resets them, and Fit recurses over the free space, with mPlaced in the shared
 * list keeping a rectangle from being taken twice.
 */
#include "imaging/RectPacker.h"

#include <algorithm>

void RectPacker::Add(int32_t width, int32_t height, int32_t key, void* user) {
  PackRect r;
  r.mWidth = width;
  r.mHeight = height;
  r.mKey = key;
  r.mUser = user;
  mRects.push_back(r);
}

bool RectPacker::Pack(int32_t width, int32_t height) {
  std::stable_sort(mRects.begin(), mRects.end(),
                   [](const PackRect& a, const PackRect& b) { return a.mKey > b.mKey; });
  for (PackRect& r : mRects) {
    r.mPlaced = false;
    r.mX = -1;
    r.mY = -1;
  }
  Fit(0, 0, width - 1, height - 1);
  return true;
}

void RectPacker::Fit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (;;) {
    const int64_t freeW = int64_t{x1} - x0 + 1;
    const int64_t freeH = int64_t{y1} - y0 + 1;
    auto it = std::find_if(mRects.begin(), mRects.end(), [&](const PackRect& r) {
      return !r.mPlaced && r.mWidth <= freeW && r.mHeight <= freeH;
    });
    if (it == mRects.end()) return;
    it->mX = x0;
    it->mY = y0;
    it->mPlaced = true;
    const int32_t w = it->mWidth;
    const int32_t h = it->mHeight;
    // Compares the strips beside and below: in a 100 x 100 space a 60 x 20 rectangle leaves 40 x
    // 20 = 800 beside it and 80 x 60 = 4800 below, so the full-width part below is filled first.
    const int64_t rightArea = (freeW - w) * h;
    const int64_t belowArea = (freeH - h) * w;
    if (rightArea < belowArea) {
      // The larger remainder, the full-width area below, goes first.
      if (y0 + h < y1) Fit(x0, y0 + h, x1, y1);
      x0 += w;
      if (x0 >= x1) return;
      y1 = y0 + h - 1;
      if (y0 >= y1) return;
    } else {
      if (x0 + w < x1) Fit(x0 + w, y0, x1, y1);
      y0 += h;
      if (y0 >= y1) return;
      x1 = x0 + w - 1;
      if (x0 >= x1) return;
    }
  }
}
