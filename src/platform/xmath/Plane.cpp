/*
 * Builds planes and measures points and lines against them.
 */
#include <cmath>

#include "platform/xmath/XMath.h"

namespace xm {

Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal) {
  return {normal.x, normal.y, normal.z, -Dot(point, normal)};
}

Plane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c) {
  // The order of the points picks the side: (0,0,0), (1,0,0), (0,1,0) give normal +z.
  const Vector3 n = Normalise(Cross(Subtract(b, a), Subtract(c, a)));
  return PlaneFromPointNormal(a, n);
}

Plane Normalise(const Plane& p) {
  const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (len == 0.0f) return p;
  const float k = 1.0f / len;
  // d shrinks with the normal, so the plane stays put and PlaneDotCoord then yields a signed
  // distance.
  return {p.a * k, p.b * k, p.c * k, p.d * k};
}

float PlaneDotCoord(const Plane& p, const Vector3& v) {
  return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

bool PlaneIntersectLine(Vector3& out, const Plane& p, const Vector3& p1, const Vector3& p2) {
  const Vector3 dir = Subtract(p2, p1);
  const Vector3 n = {p.a, p.b, p.c};
  const float along = Dot(n, dir);
  if (along == 0.0f) return false;
  // Not limited to 0..1: for plane z = 0, heights 4 and 2 give t = 2, beyond p2.
  const float t = -PlaneDotCoord(p, p1) / along;
  out = Add(p1, Scale(dir, t));
  return true;
}

}  // namespace xm
