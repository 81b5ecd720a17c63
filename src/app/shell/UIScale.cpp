/*
 * Derives the UI's virtual size from the back buffer's pixels.
 */
#include "app/shell/UIScale.h"

#include <algorithm>

UIResolution gUI;

UIResolution ComputeUIResolution(int w, int h) {
  // The 0.01 floor keeps the divisions below finite for a zero-sized buffer.
  const double m1 = std::max(std::min(w / 1024.0, h / 720.0), 0.01);
  const double m2 = std::max(std::min(w / 1280.0, h / 1024.0), 0.01);
  UIResolution r;
  // For example, 2560 x 2048 gives m2 = 2, scale 0.5 and 1280 x 1024 units; 512 x 360 gives m1 =
  // 0.5, scale 2 and 1024 x 720.
  if (m2 >= 1.1) {
    r.scale = static_cast<float>(1.0 / m2);
  } else if (m1 < 1.0) {
    r.scale = static_cast<float>(1.0 / m1);
  } else {
    r.scale = 1.0f;
  }
  if (r.scale == 1.0f) {
    r.width = w;
    r.height = h;
  } else {
    r.width = static_cast<int>(static_cast<float>(w) * r.scale);
    r.height = static_cast<int>(static_cast<float>(h) * r.scale);
  }
  r.aspect = r.height > 0 ? static_cast<double>(r.width) / r.height : 1.0;
  return r;
}
