/*
 * Wraps the xm quaternion calls and builds on them a blend that splits two transforms into
 * rotation and translation and interpolates each with its own weight.
 */
#include "core/math/Quat.h"

void QuatFromMatrix(const xm::Matrix& m, Quat& out) { out = xm::QuaternionFromMatrix(m); }

void QuatToMatrix(const Quat& q, xm::Matrix& out) { out = xm::RotationQuaternion(q); }

void QuatSlerp(const Quat& q1, const Quat& q2, float t, Quat& out) {
  out = xm::Normalise(xm::Slerp(q1, q2, t));
}

void QuatSlerpCopy(const Quat& q1, const Quat& q2, float t, Quat& out) {
  const Quat a = q1, b = q2;
  QuatSlerp(a, b, t, out);
}

void MatrixBlend(xm::Matrix& out, const xm::Matrix& m1, const xm::Matrix& m2, float a, float b) {
  Quat q1, q2, q;
  QuatFromMatrix(m1, q1);
  QuatFromMatrix(m2, q2);
  QuatSlerpCopy(q1, q2, a, q);
  xm::Matrix r;
  QuatToMatrix(q, r);
  // Row 3 holds the translation: b = 0.25 takes a quarter of m2's and three quarters of m1's.
  for (int c = 0; c < 3; ++c) r.m[3][c] = b * m2.m[3][c] + (1 - b) * m1.m[3][c];
  // Written last, so out may be m1 or m2.
  out = r;
}
