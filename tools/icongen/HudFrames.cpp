// The battle HUD's frames, painted into cells of the icon sheet that no icon
// names: the squad bars' wide header frame, and the square frame that serves
// both a unit row of the bars and the combat buttons' three-part group
// strips (their caps are its left and right halves, their middle its centre
// column). The HUD samples them by fixed texture corners, so the boxes below
// are those corners in sheet pixels.

#include <algorithm>
#include <cmath>
#include <vector>

#include "icongen/IconSheet.h"
#include "render/textures/IconNames.h"

namespace icongen {

namespace {

struct FrameBox {
  float x0, y0, x1, y1;  // sheet pixels, y down
  float radius, border;
  unsigned char fill[4], edge[4], inner[4];
};

// A rounded box's signed distance (negative inside).
float BoxDistance(float x, float y, const FrameBox& b) {
  const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  const float hx = (b.x1 - b.x0) / 2 - b.radius, hy = (b.y1 - b.y0) / 2 - b.radius;
  const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - b.radius;
}

void Blend(unsigned char* q, const unsigned char c[4], float coverage) {
  const float a = float(c[3]) / 255 * std::clamp(coverage, 0.0f, 1.0f);
  const float under = float(q[3]) / 255;
  const float out = a + under * (1 - a);
  for (int k = 0; k < 3; ++k) {
    const float mixed = out > 0 ? (float(c[k]) * a + float(q[k]) * under * (1 - a)) / out : 0;
    q[k] = static_cast<unsigned char>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
  }
  q[3] = static_cast<unsigned char>(std::lround(out * 255));
}

// The box is painted only where no named cell lies, so icons keep every pixel.
void PaintBox(std::vector<unsigned char>& rgba, const FrameBox& b) {
  const int x0 = int(std::floor(b.x0)), x1 = int(std::ceil(b.x1)), y0 = int(std::floor(b.y0)),
            y1 = int(std::ceil(b.y1));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int cell = (y / kCellPixels) * kIconColumns + x / kCellPixels;
      if (GetIconName(cell)[0]) continue;
      const float d = BoxDistance(float(x) + 0.5f, float(y) + 0.5f, b);
      if (d > 1) continue;
      unsigned char* q = &rgba[(size_t(y) * kSheetPixels + x) * 4];
      // The fill darkens towards the bottom; a thin light line runs just
      // inside the border.
      const float v = (float(y) - b.y0) / (b.y1 - b.y0);
      unsigned char fill[4] = {b.fill[0], b.fill[1], b.fill[2],
                               static_cast<unsigned char>(float(b.fill[3]) * (0.75f + 0.25f * v))};
      Blend(q, fill, 0.5f - d);
      Blend(q, b.inner, 1 - std::fabs(d + b.border + 3) / 1.5f);
      Blend(q, b.edge, std::min(0.5f - d, d + b.border + 0.5f));
    }
  }
}

}  // namespace

void PaintHudFrames(std::vector<unsigned char>& rgba) {
  // The sheet is 4096 pixels wide; the corners are fractions of it.
  constexpr float S = float(kSheetPixels);
  const FrameBox header{0.23224f * S, (1 - 0.74552f) * S, 0.46224f * S, (1 - 0.68172f) * S, 48, 12,
                        {10, 16, 24, 190}, {236, 232, 220, 255}, {120, 170, 210, 200}};
  // The square frame starts below the row of faction emblems above it.
  const FrameBox unit{0.46379f * S, float(8 * kCellPixels) + 6, 0.53621f * S, (1 - 0.68276f) * S, 40, 12,
                      {10, 16, 24, 170}, {236, 232, 220, 255}, {120, 170, 210, 200}};
  PaintBox(rgba, header);
  PaintBox(rgba, unit);
}

}  // namespace icongen
