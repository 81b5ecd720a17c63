/*
 * Implements the vector arithmetic and the small scalar helpers, with results going through
 * references that are also returned, so calls can be chained.
 */
#include "core/math/Vec3.h"

#include <cmath>

Vec3& Vec3::AddAssign(const Vec3& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}

Vec3& Vec3::Add(Vec3& out, const Vec3& v) const {
  // The sum is complete before out is written, so out may be this vector or v.
  out = Vec3(x + v.x, y + v.y, z + v.z);
  return out;
}

Vec3& Vec3::Sub(Vec3& out, const Vec3& v) const {
  out = Vec3(x - v.x, y - v.y, z - v.z);
  return out;
}

float Vec3::Length() const { return std::sqrt(x * x + y * y + z * z); }

float Vec3::Distance(const Vec3& v) const {
  Vec3 d;
  return Sub(d, v).Length();
}

void Vec3::Normalise() {
  const float sq = x * x + y * y + z * z;
  // Avoids dividing by zero; (0, 3, 4) has sq = 25 and is scaled by 0.2.
  if (sq == 0.0f) return;
  const float k = 1.0f / std::sqrt(sq);
  x *= k;
  y *= k;
  z *= k;
}

Vec3& Vec3Scale(Vec3& out, float s, const Vec3& v) {
  out = Vec3(v.x * s, v.y * s, v.z * s);
  return out;
}

void SwapFloats(float& a, float& b) {
  const float t = a;
  a = b;
  b = t;
}

float SinF(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }

Vec2& Vec2DivAssign(Vec2& v, float s) {
  const float k = 1.0f / s;
  v.x *= k;
  v.y *= k;
  return v;
}
