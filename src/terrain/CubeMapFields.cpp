// The derived fields of the grid: clearance, edge codes and gradients.

#include <cmath>

#include "imaging/Image.h"
#include "imaging/ImageFilters.h"
#include "terrain/CCubeMap.h"

namespace {

// Pass 0 measures to every blocked cell, pass 1 only to the obstacles and
// rock walls that stand above the ground.
bool BlocksPass(uint8_t type, int pass) {
  if (pass == 0) return type != kCellOpen;
  return type >= kCellObstacle && type != kCellVoid;
}

}  // namespace

void CCubeMap::ComputeClearance() {
  if (mCount == 0) return;
  CImageF source;
  CImageF distance;
  source.Resize(mWidth, mHeight);
  for (int pass = 0; pass < 2; ++pass) {
    float* s = source.Data();
    for (int32_t i = 0; i < mCount; ++i) s[i] = BlocksPass(mCells[i].Type, pass) ? 1.0f : 0.0f;
    // Plants and rocks stand in the way of both measures.
    for (const int32_t i : mFoliageCells)
      if (i >= 0 && i < mCount) s[i] = 1.0f;
    DistanceFromEdges(distance, source, 255);
    const float* d = distance.Data();
    for (int32_t i = 0; i < mCount; ++i) {
      GridCell& cell = mCells[i];
      // Distances run from 0.5 to 255, so the truncation always fits a byte.
      const uint8_t value = BlocksPass(cell.Type, pass) ? 0 : static_cast<uint8_t>(d[i]);
      (pass == 0 ? cell.Clearance : cell.HighClearance) = value;
    }
  }
  ComputeEdges();
}

void CCubeMap::ComputeGradients() {
  for (int32_t y = 1; y + 1 < mHeight; ++y) {
    for (int32_t x = 1; x + 1 < mWidth; ++x) {
      // Prewitt: the column x + 1 minus the column x - 1, the row y + 1
      // minus the row y - 1.
      int gx = 0;
      int gy = 0;
      for (int k = -1; k <= 1; ++k) {
        const int l = CellAt(x - 1, y + k).Clearance;
        const int c = CellAt(x, y + k).Clearance;
        const int r = CellAt(x + 1, y + k).Clearance;
        gx += r - l;
        gy += k * (l + c + r);
      }
      Vec2 g{static_cast<float>(gx), static_cast<float>(gy)};
      const float sq = g.x * g.x + g.y * g.y;
      if (sq != 0.0f) {
        const float length = std::sqrt(sq);
        g.x /= length;
        g.y /= length;
      }
      CellAt(x, y).Gradient = g;
    }
  }
}

void CCubeMap::ComputeEdges() {
  const int32_t w = mWidth;
  // Each neighbour with HighClearance 0 lights the ring bits on its side.
  const struct {
    int32_t offset;
    int32_t bits;
  } kSides[8] = {{w, 0x81}, {w + 1, 0x03}, {1, 0x06}, {1 - w, 0x0c}, {-w, 0x18}, {-w - 1, 0x30}, {-1, 0x60}, {w - 1, 0xc0}};
  for (int32_t i = 0; i < mCount; ++i) {
    GridCell& cell = mCells[i];
    int32_t code = 0;
    if (cell.HighClearance == 0 && i >= w + 1 && i < mCount - w - 1) {
      for (const auto& side : kSides) {
        if (mCells[i + side.offset].HighClearance == 0) code |= side.bits;
      }
    }
    cell.EdgeCode = code;
    if (code == 0 || code == 255) continue;
    // Summed in double and snapped to zero when opposite sides cancel, so
    // that a balanced ring gives no direction rather than rounding noise.
    double sx = 0.0;
    double sy = 0.0;
    for (int b = 0; b < 8; ++b) {
      if (!(code & (1 << b))) continue;
      const double theta = (b + 0.5) * 2.0 * M_PI / 8.0;
      sx += std::sin(theta);
      sy += std::cos(theta);
    }
    const double length = std::sqrt(sx * sx + sy * sy);
    if (length < 1e-6) {
      cell.EdgeDir = Vec3(0.0f, 0.0f, 0.0f);
    } else {
      cell.EdgeDir = Vec3(static_cast<float>(sx / length), static_cast<float>(sy / length), 0.0f);
    }
  }
}
