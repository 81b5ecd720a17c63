#pragma once
// Small vector arithmetic for the weapons and the fight, which work in
// sums and differences of points.

#include <cmath>

#include "core/math/Vec3.h"

namespace vecops {
inline Vec3 Add(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3 Scale(const Vec3& a, float s) { return Vec3(a.x * s, a.y * s, a.z * s); }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
inline float Distance(const Vec3& a, const Vec3& b) { return Length(Sub(a, b)); }
inline float Distance2D(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Unit length; the zero vector stays zero.
inline Vec3 Unit(const Vec3& a) {
  const float l = Length(a);
  return l > 1e-9f ? Scale(a, 1.0f / l) : Vec3(0.0f, 0.0f, 0.0f);
}
// The distance from p to the segment a..b.
inline float SegmentPointDistance(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = Sub(b, a);
  const float l2 = Dot(ab, ab);
  float t = l2 > 1e-12f ? Dot(Sub(p, a), ab) / l2 : 0.0f;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return Distance(Add(a, Scale(ab, t)), p);
}
}  // namespace vecops
