/*
 * Supplies the vector arithmetic used by the matrix, plane and quaternion code, and applies
 * matrices to row vectors. Points pick up the translation row, directions do not, and only
 * TransformCoord divides by w.
 */
#include <cmath>

#include "platform/xmath/XMath.h"

namespace xm {

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// x cross y gives z; swapping the arguments negates the result.
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

Vector3 Normalise(const Vector3& v) {
  float len = Length(v);
  // Avoids dividing by zero, which would spread NaN into whatever is built from the result.
  if (len == 0.0f) return v;
  return Scale(v, 1.0f / len);
}

Vector4 Transform(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
          v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

// Under a perspective matrix w is the view depth, so a point level with the eye has no finite
// image.
Vector3 TransformCoord(const Vector3& v, const Matrix& m) {
  Vector4 r = Transform(v, m);
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Scaling in m changes the length, and the result is not normalised again.
Vector3 TransformNormal(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace xm
