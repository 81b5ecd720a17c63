#pragma once
// The matrix and vector helpers of the drawing layer. They come from the
// platform's helpers; until those are in the tree, a minimal stand-in with
// the same names and conventions (row vectors, p' = p M, translation in
// elements 12 to 14, left-handed) keeps the layer building.

#if __has_include("platform/xmath/XMath.h") && __has_include("core/math/Vec3.h")

#include "core/math/Quat.h"
#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

#else

#include <cmath>

namespace xm {

struct Vector2 {
  float x, y;
};
struct Vector3 {
  float x, y, z;
};
struct Vector4 {
  float x, y, z, w;
};
struct Quaternion {
  float x, y, z, w;
};
struct Matrix {
  float m[4][4];
  float& operator()(int row, int col) { return m[row][col]; }
  float operator()(int row, int col) const { return m[row][col]; }
};

inline Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 Normalise(const Vector3& v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? Vector3{v.x / l, v.y / l, v.z / l} : v;
}

inline Matrix Identity() { return Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

inline Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

inline Vector4 Transform(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
          v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}
inline Vector3 TransformCoord(const Vector3& v, const Matrix& m) {
  Vector4 r = Transform(v, m);
  return r.w != 0 ? Vector3{r.x / r.w, r.y / r.w, r.z / r.w} : Vector3{r.x, r.y, r.z};
}
inline Vector3 TransformNormal(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

inline Matrix Translation(float x, float y, float z) {
  Matrix r = Identity();
  r.m[3][0] = x, r.m[3][1] = y, r.m[3][2] = z;
  return r;
}
inline Matrix Scaling(float x, float y, float z) {
  Matrix r = Identity();
  r.m[0][0] = x, r.m[1][1] = y, r.m[2][2] = z;
  return r;
}
inline Matrix RotationAxis(const Vector3& axis, float angle) {
  Vector3 a = Normalise(axis);
  float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  Matrix r = Identity();
  r.m[0][0] = t * a.x * a.x + c, r.m[0][1] = t * a.x * a.y + s * a.z, r.m[0][2] = t * a.x * a.z - s * a.y;
  r.m[1][0] = t * a.x * a.y - s * a.z, r.m[1][1] = t * a.y * a.y + c, r.m[1][2] = t * a.y * a.z + s * a.x;
  r.m[2][0] = t * a.x * a.z + s * a.y, r.m[2][1] = t * a.y * a.z - s * a.x, r.m[2][2] = t * a.z * a.z + c;
  return r;
}
inline Matrix RotationQuaternion(const Quaternion& q) {
  Matrix r = Identity();
  r.m[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z), r.m[0][1] = 2 * (q.x * q.y + q.z * q.w),
  r.m[0][2] = 2 * (q.x * q.z - q.y * q.w);
  r.m[1][0] = 2 * (q.x * q.y - q.z * q.w), r.m[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z),
  r.m[1][2] = 2 * (q.y * q.z + q.x * q.w);
  r.m[2][0] = 2 * (q.x * q.z + q.y * q.w), r.m[2][1] = 2 * (q.y * q.z - q.x * q.w),
  r.m[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
  return r;
}
inline Matrix PerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
  float ys = 1 / std::tan(fovY / 2), xs = ys / aspect;
  Matrix r{};
  r.m[0][0] = xs, r.m[1][1] = ys, r.m[2][2] = zf / (zf - zn), r.m[2][3] = 1, r.m[3][2] = -zn * zf / (zf - zn);
  return r;
}
inline bool Inverse(Matrix& out, const Matrix& m, float* determinant = nullptr) {
  const float* a = &m.m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (determinant) *determinant = det;
  if (det == 0) return false;
  for (int i = 0; i < 16; ++i) (&out.m[0][0])[i] = inv[i] / det;
  return true;
}

}  // namespace xm

using Vec4 = xm::Vector4;
using Quat = xm::Quaternion;

struct Vec3 : xm::Vector3 {
  Vec3() {}
  Vec3(float vx, float vy, float vz) : xm::Vector3{vx, vy, vz} {}
  Vec3(const xm::Vector3& v) : xm::Vector3(v) {}
};

#endif
