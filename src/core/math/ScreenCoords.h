#pragma once
// Pixel positions of the UI (origin top left, y down) against screen units
// (origin at the centre, y from +1 at the top to -1 at the bottom, x scaled
// alike, so it runs from -W/H to +W/H).

#include <cstdint>

#include "core/math/Vec3.h"

// The UI screen in pixels; the shell sets it at every device reset.
struct UIScreenSizeRecord {
  int32_t w;
  int32_t h;
};
extern UIScreenSizeRecord UIScreenSize;

Vec2& PixelToScreen(Vec2& out, const Vec2& in);
Vec2& ScreenToPixel(Vec2& out, const Vec2& in);
