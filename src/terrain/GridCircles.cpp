/*
 * Decides whether a circle overlaps a grid cell. A full square is settled by distances from its
 * centre; a shaped cell becomes a triangle, tested in turn for the circle's centre inside it, an
 * edge in reach and a vertex in reach.
 */
#include "terrain/GridCircles.h"

#include <cmath>

bool CircleTouchesCell(const Vec2& centre, float radius, const Vec2& corner) {
  const float dx = std::fabs(centre.x - corner.x - 0.5f);
  const float dy = std::fabs(centre.y - corner.y - 0.5f);
  const float reach = radius + 0.5f;
  if (dx > reach || dy > reach) return false;
  if (dx <= 0.5f || dy <= 0.5f) return true;
  const float cx = dx - 0.5f;
  const float cy = dy - 0.5f;
  return radius * radius >= cx * cx + cy * cy;
}

bool CircleTouchesCellShape(const Vec2& centre, float radius, int32_t x, int32_t y, int shape) {
  if (shape < 1 || shape > 4) return false;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const Vec2 corners[4] = {{fx, fy}, {fx + 1.0f, fy}, {fx + 1.0f, fy + 1.0f}, {fx, fy + 1.0f}};
  // The right-angle corner sits on the solid side; the other two are its
  // neighbours around the square.
  const int k = (7 - shape) % 4;
  // Shape 1 gives k = 2, the corner (x + 1, y + 1); the call below then passes (x + 1, y), (x, y +
  // 1), (x + 1, y + 1), the clockwise order PointInTriangle needs.
  const Vec2& p = corners[k];
  const Vec2& q = corners[(k + 1) % 4];
  const Vec2& r = corners[(k + 3) % 4];
  return CircleTouchesTriangle(centre, radius, r, q, p);
}

namespace {

float DistanceSquared(const Vec2& a, const Vec2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

bool CircleTouchesTriangle(const Vec2& centre, float radius, const Vec2& a, const Vec2& b, const Vec2& c) {
  if (PointInTriangle(centre, a, b, c)) return true;
  if (radius < 1e-9f) return false;
  if (CircleTouchesSegment(centre, radius, a, b) || CircleTouchesSegment(centre, radius, b, c) ||
      CircleTouchesSegment(centre, radius, c, a)) {
    return true;
  }
  // The segment test gives false when the foot falls beyond an edge's ends, so the vertices need
  // their own test.
  const float r2 = radius * radius;
  return DistanceSquared(a, centre) < r2 || DistanceSquared(b, centre) < r2 || DistanceSquared(c, centre) < r2;
}

// Each cross product is non-negative on the inner side of its edge; with the vertices the other
// way round, interior points would be rejected.
bool PointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  const float ab = (p.x - a.x) * (b.y - a.y) - (b.x - a.x) * (p.y - a.y);
  const float bc = (p.x - b.x) * (c.y - b.y) - (c.x - b.x) * (p.y - b.y);
  const float ca = (a.y - c.y) * (p.x - c.x) - (p.y - c.y) * (a.x - c.x);
  return ab >= 0.0f && bc >= 0.0f && ca >= 0.0f;
}

bool CircleTouchesSegment(const Vec2& centre, float radius, const Vec2& a, const Vec2& b) {
  const float ex = b.x - a.x;
  const float ey = b.y - a.y;
  const float length2 = ex * ex + ey * ey;
  if (length2 == 0.0f) return false;
  const float t = ((centre.x - a.x) * ex + (centre.y - a.y) * ey) / length2;
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  // Cross product over length: with a (0, 0), b (4, 0) and centre (1, 2) this is 8 / 4 = 2, so
  // radius 2 misses.
  const float distance = std::fabs((centre.x - a.x) * ey - (centre.y - a.y) * ex) / std::sqrt(length2);
  return distance < radius;
}
