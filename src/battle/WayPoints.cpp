#include "battle/WayPoints.h"

#include <algorithm>

#include "terrain/CCubeMap.h"

namespace {

constexpr float kClearRadius = 0.3f;
constexpr int kRelaxPasses = 6;

bool IsClear(const CCubeMap& map, const Vec3& p) { return !map.CircleHitsCells(Vec2{p.x, p.y}, kClearRadius); }

Vec3 Midpoint(const Vec3& a, const Vec3& b) {
  return Vec3(0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z));
}

}  // namespace

void WayPoints::FromCells(const CCubeMap& map, const int32_t* cells, int32_t n) {
  n = std::clamp(n, 0, kMaxPoints);
  for (int32_t i = 0; i < n; ++i) points[i] = map.CellCentre(cells[i]);
  count = n;
  cursor = 0;
}

void WayPoints::Smooth(const CCubeMap& map) {
  const int32_t n = count;
  if (n < 2) return;
  // Thinning: a point goes when the middle of its neighbours is clear.
  int32_t kept = 1;
  int32_t k = 1;
  while (k < n - 1) {
    if (IsClear(map, Midpoint(points[kept - 1], points[k + 1]))) {
      points[kept++] = points[k + 1];
      k += 2;
    } else {
      points[kept++] = points[k];
      k += 1;
    }
  }
  // The last point always stays (it may just have been kept by the thinning).
  if (k == n - 1) points[kept++] = points[n - 1];
  count = kept;
  // Relaxation: each inner point moves to the middle of its neighbours.
  for (int pass = 0; pass < kRelaxPasses; ++pass) {
    for (int32_t i = 1; i < count - 1; ++i) {
      const Vec3 m = Midpoint(points[i - 1], points[i + 1]);
      if (IsClear(map, m)) points[i] = m;
    }
  }
}
