#include "core/math/ScreenCoords.h"

// The layout the UI is designed at, until the first device reset sets the real size.
UIScreenSizeRecord UIScreenSize = {1280, 720};

Vec2& PixelToScreen(Vec2& out, const Vec2& in) {
  const float w = static_cast<float>(UIScreenSize.w);
  const float h = static_cast<float>(UIScreenSize.h);
  out = Vec2{(in.x - w / 2) / h * 2, 1 - in.y / h * 2};
  return out;
}

Vec2& ScreenToPixel(Vec2& out, const Vec2& in) {
  const float w = static_cast<float>(UIScreenSize.w);
  const float h = static_cast<float>(UIScreenSize.h);
  out = Vec2{h * in.x / 2 + w / 2, h / 2 - h * in.y / 2};
  return out;
}
