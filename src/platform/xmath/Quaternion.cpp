/*
 * Converts between quaternions, matrices and angles, and interpolates rotations. The signs agree
 * with the row-vector matrices of RotationQuaternion, so a conversion there and back gives the
 * same rotation, possibly with all four signs flipped.
 */
#include <cmath>

#include "platform/xmath/XMath.h"

namespace xm {

float Dot(const Quaternion& a, const Quaternion& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion Normalise(const Quaternion& q) {
  const float sq = Dot(q, q);
  if (sq == 0.0f) return q;
  const float len = std::sqrt(sq);
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Quaternion QuaternionFromMatrix(const Matrix& mat) {
  const auto& m = mat.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion q;
  // For a rotation the trace is 4w² - 1, so here w exceeds one half and is a sound divisor: s
  // becomes 2w, then 1 / (4w).
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f);
    q.w = s * 0.5f;
    s = 0.5f / s;
    q.x = (m[1][2] - m[2][1]) * s;
    q.y = (m[2][0] - m[0][2]) * s;
    q.z = (m[0][1] - m[1][0]) * s;
    return q;
  }
  // Largest diagonal element first, so the square root is of the largest term.
  static const int kNext[3] = {1, 2, 0};
  int i = 0;
  if (m[1][1] > m[0][0]) i = 1;
  if (m[2][2] > m[i][i]) i = 2;
  const int j = kNext[i], k = kNext[j];
  float c[3];
  // A half turn about x has diagonal 1, -1, -1: s is 2, so x is 1 and the rest are 0.
  float s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
  c[i] = s * 0.5f;
  if (s != 0.0f) s = 0.5f / s;
  q.w = (m[j][k] - m[k][j]) * s;
  c[j] = (m[i][j] + m[j][i]) * s;
  c[k] = (m[k][i] + m[i][k]) * s;
  q.x = c[0];
  q.y = c[1];
  q.z = c[2];
  return q;
}

Quaternion QuaternionAxisAngle(const Vector3& axis, float angle) {
  const Vector3 v = Normalise(axis);
  const float s = std::sin(angle * 0.5f);
  return {v.x * s, v.y * s, v.z * s, std::cos(angle * 0.5f)};
}

// The product of the three half-angle quaternions written out, in the same roll, pitch, yaw order
// as RotationYawPitchRoll.
Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll) {
  const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
  const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
  const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
  return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
          cy * cp * cr + sy * sp * sr};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float c = Dot(a, b);
  // q and -q are the same rotation; flipping b selects the shorter arc.
  if (c < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  float k0 = 1.0f - t, k1 = t;
  // Nearly equal inputs keep the linear weights, since sin(omega) would approach zero and rounding
  // could push c above 1, where acos gives NaN.
  if (1.0f - c > 0.0001f) {
    const float omega = std::acos(c);
    const float s = std::sin(omega);
    k0 = std::sin((1.0f - t) * omega) / s;
    k1 = std::sin(t * omega) / s;
  }
  return {k0 * a.x + k1 * b.x, k0 * a.y + k1 * b.y, k0 * a.z + k1 * b.z, k0 * a.w + k1 * b.w};
}

}  // namespace xm
