#pragma once
// Vector arithmetic for the effect recipes, which are written as sums of
// scaled vectors. The operators live in a namespace of their own; a file of
// recipes opts in with `using namespace fxvec;`.

#include "core/math/Vec3.h"

namespace fxvec {

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3 operator-(const Vec3& a) { return Vec3(-a.x, -a.y, -a.z); }
inline Vec3 operator*(float s, const Vec3& v) { return Vec3(s * v.x, s * v.y, s * v.z); }
inline Vec3 operator*(const Vec3& v, float s) { return Vec3(s * v.x, s * v.y, s * v.z); }
inline Vec3 operator/(const Vec3& v, float s) { return Vec3(v.x / s, v.y / s, v.z / s); }
inline Vec3& operator+=(Vec3& a, const Vec3& b) {
  a.x += b.x, a.y += b.y, a.z += b.z;
  return a;
}
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A unit vector along v; the zero vector stays zero.
inline Vec3 Normalised(Vec3 v) {
  v.Normalise();
  return v;
}
inline const Vec3 kUp(0.0f, 0.0f, 1.0f);

}  // namespace fxvec
