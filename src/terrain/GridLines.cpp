// Line of sight, straight moves and circles against the grid's cells.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "terrain/CCubeMap.h"
#include "terrain/GridCircles.h"

GridCellTest CCubeMap::sCellTest = nullptr;

namespace {

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Truncation towards zero for a sample coordinate; false when the value
// cannot be a cell of any grid (NaN, or beyond the int32 range).
bool TruncateCell(float v, int32_t& out) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool CCubeMap::LineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  const GridCellTest test = sCellTest;
  if (!test) return false;
  const int sx = Sign(int64_t{x1} - x0);
  const int sy = Sign(int64_t{y1} - y0);
  const int64_t ax = 2 * std::llabs(int64_t{x1} - x0);
  const int64_t ay = 2 * std::llabs(int64_t{y1} - y0);
  // A line longer than any grid's diagonal is blocked without a test, so no
  // caller's numbers can make the walk run on for billions of cells.
  if (std::max(ax, ay) / 2 > kMaxLineSpan) return false;
  int32_t x = x0;
  int32_t y = y0;
  if (!test(x, y)) return false;
  // One walk for both octant families: the major axis steps every time, the
  // minor axis when the error term says so. A tie steps the minor axis only
  // when the major axis runs towards larger values, so that a line and its
  // reverse visit the same cells.
  auto walk = [&](int32_t& major, int32_t& minor, int32_t majorEnd, int majorStep, int minorStep, int64_t majorSpan,
                  int64_t minorSpan) {
    int64_t e = minorSpan - majorSpan / 2;
    for (;;) {
      if (major == majorEnd) return true;
      if (e > 0 || (e == 0 && majorStep > 0)) {
        minor += minorStep;
        e -= majorSpan;
      }
      major += majorStep;
      e += minorSpan;
      if (!test(x, y)) return false;
    }
  };
  return ax >= ay ? walk(x, y, x1, sx, sy, ax, ay) : walk(y, x, y1, sy, sx, ay, ax);
}

bool CCubeMap::WalkClear(const Vec3& from, const Vec3& to, Vec3* hit, float* distance) const {
  constexpr int kMaxSamples = 50;
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Three samples per cell length; NaN and huge moves count as too long.
  if (!(d * 3.0f < static_cast<float>(kMaxSamples))) return false;
  const int count = 1 - static_cast<int>(-3.0f * d);
  if (count > kMaxSamples) return false;
  const float step = 1.0f / static_cast<float>(count);
  int crowded = 0;
  for (int j = 0; j < count; ++j) {
    const float t = static_cast<float>(j) * step;
    const Vec3 s(from.x + t * dx, from.y + t * dy, from.z + t * (to.z - from.z));
    int32_t x = 0;
    int32_t y = 0;
    bool blocked = !TruncateCell(s.x, x) || !TruncateCell(s.y, y) || !InBounds(x, y);
    if (!blocked) {
      const GridCell& cell = CellAt(x, y);
      // Two samples on occupied cells are tolerated, so a unit can leave
      // its own cell and brush past another.
      blocked = cell.Type != kCellOpen || (cell.Occupied != 0 && ++crowded == 3);
    }
    if (blocked) {
      if (distance) *distance = step * static_cast<float>(j) * d;
      if (hit) *hit = s;
      return false;
    }
  }
  return true;
}

bool CCubeMap::CircleHitsCells(const Vec2& centre, float radius) const {
  int32_t i0 = 0;
  int32_t j0 = 0;
  // A centre that is no position at all counts as blocked.
  if (!TruncateCell(centre.x - 0.5f, i0) || !TruncateCell(centre.y - 0.5f, j0)) return true;
  for (int32_t j = j0; j <= j0 + 1; ++j) {
    for (int32_t i = i0; i <= i0 + 1; ++i) {
      const Vec2 corner{static_cast<float>(i), static_cast<float>(j)};
      if (!InBounds(i, j)) {
        if (CircleTouchesCell(centre, radius, corner)) return true;
        continue;
      }
      const GridCell& cell = CellAt(i, j);
      if (cell.Type == kCellOpen) continue;
      const bool touches = cell.Shape >= 1 && cell.Shape <= 4
                               ? CircleTouchesCellShape(centre, radius, i, j, cell.Shape)
                               : CircleTouchesCell(centre, radius, corner);
      if (touches) return true;
    }
  }
  return false;
}
