/*
 * Builds and combines 4x4 matrices for row vectors, so the left factor of a product acts first and
 * translation sits in the bottom row. Determinant and Inverse both start from one set of 2x2
 * minors, which spares repeating the same products for each cofactor. Translation, scaling and the
 * axis rotations start from Identity and overwrite just the elements they need.
 */
#include <cmath>

#include "platform/xmath/XMath.h"

namespace xm {

Matrix Identity() {
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// Order matters: Scaling(2, 2, 2) * Translation(1, 0, 0) takes x = 3 to 7, while the reverse order
// gives 8.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

Matrix Transpose(const Matrix& m) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
  return r;
}

namespace {

// The 2x2 minors of the lower two rows, shared by the cofactors of the upper two.
struct Minors {
  // Column pairs in order: 01, 02, 03, 12, 13, 23.
  float s0, s1, s2, s3, s4, s5;  // upper rows
  // Column pairs in the opposite order, 23, 13, 12, 03, 02, 01, so that s and c of equal index
  // cover all four columns between them.
  float c0, c1, c2, c3, c4, c5;  // lower rows
};

Minors ComputeMinors(const Matrix& m) {
  const auto& a = m.m;
  return {a[0][0] * a[1][1] - a[1][0] * a[0][1], a[0][0] * a[1][2] - a[1][0] * a[0][2],
          a[0][0] * a[1][3] - a[1][0] * a[0][3], a[0][1] * a[1][2] - a[1][1] * a[0][2],
          a[0][1] * a[1][3] - a[1][1] * a[0][3], a[0][2] * a[1][3] - a[1][2] * a[0][3],
          a[2][2] * a[3][3] - a[3][2] * a[2][3], a[2][1] * a[3][3] - a[3][1] * a[2][3],
          a[2][1] * a[3][2] - a[3][1] * a[2][2], a[2][0] * a[3][3] - a[3][0] * a[2][3],
          a[2][0] * a[3][2] - a[3][0] * a[2][2], a[2][0] * a[3][1] - a[3][0] * a[2][1]};
}

// Laplace expansion over the upper two rows. The minus signs belong to column pairs 02 and 13; for
// the identity only s0 * c0 = 1 remains.
float DeterminantOf(const Minors& n) {
  return n.s0 * n.c0 - n.s1 * n.c1 + n.s2 * n.c2 + n.s3 * n.c3 - n.s4 * n.c4 + n.s5 * n.c5;
}

}  // namespace

float Determinant(const Matrix& m) { return DeterminantOf(ComputeMinors(m)); }

bool Inverse(Matrix& out, const Matrix& m, float* determinant) {
  const Minors n = ComputeMinors(m);
  const float det = DeterminantOf(n);
  // Stored before the singularity test, so the caller receives it even when the result is false.
  if (determinant) *determinant = det;
  if (det == 0.0f || !std::isfinite(det)) return false;
  const float k = 1.0f / det;
  const auto& a = m.m;
  // Each element is a cofactor of the transposed position divided by the determinant. The result
  // is gathered in a local because a refers to m: writing straight to out would spoil the inputs
  // when both are the same matrix.
  Matrix r;
  r.m[0][0] = (a[1][1] * n.c0 - a[1][2] * n.c1 + a[1][3] * n.c2) * k;
  r.m[0][1] = (-a[0][1] * n.c0 + a[0][2] * n.c1 - a[0][3] * n.c2) * k;
  r.m[0][2] = (a[3][1] * n.s5 - a[3][2] * n.s4 + a[3][3] * n.s3) * k;
  r.m[0][3] = (-a[2][1] * n.s5 + a[2][2] * n.s4 - a[2][3] * n.s3) * k;
  r.m[1][0] = (-a[1][0] * n.c0 + a[1][2] * n.c3 - a[1][3] * n.c4) * k;
  r.m[1][1] = (a[0][0] * n.c0 - a[0][2] * n.c3 + a[0][3] * n.c4) * k;
  r.m[1][2] = (-a[3][0] * n.s5 + a[3][2] * n.s2 - a[3][3] * n.s1) * k;
  r.m[1][3] = (a[2][0] * n.s5 - a[2][2] * n.s2 + a[2][3] * n.s1) * k;
  r.m[2][0] = (a[1][0] * n.c1 - a[1][1] * n.c3 + a[1][3] * n.c5) * k;
  r.m[2][1] = (-a[0][0] * n.c1 + a[0][1] * n.c3 - a[0][3] * n.c5) * k;
  r.m[2][2] = (a[3][0] * n.s4 - a[3][1] * n.s2 + a[3][3] * n.s0) * k;
  r.m[2][3] = (-a[2][0] * n.s4 + a[2][1] * n.s2 - a[2][3] * n.s0) * k;
  r.m[3][0] = (-a[1][0] * n.c2 + a[1][1] * n.c4 - a[1][2] * n.c5) * k;
  r.m[3][1] = (a[0][0] * n.c2 - a[0][1] * n.c4 + a[0][2] * n.c5) * k;
  r.m[3][2] = (-a[3][0] * n.s3 + a[3][1] * n.s1 - a[3][2] * n.s0) * k;
  r.m[3][3] = (a[2][0] * n.s3 - a[2][1] * n.s1 + a[2][2] * n.s0) * k;
  out = r;
  return true;
}

Matrix Translation(float x, float y, float z) {
  Matrix r = Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix Scaling(float x, float y, float z) {
  Matrix r = Identity();
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// A quarter turn takes +y to +z.
Matrix RotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r = Identity();
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// A quarter turn takes +z to +x, which is why the sine signs look swapped beside RotationX and
// RotationZ.
Matrix RotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r = Identity();
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Matrix RotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r = Identity();
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

// The axis must be non-zero: Normalise leaves a zero axis as it is, and only cos(angle) would
// remain on the diagonal.
Matrix RotationAxis(const Vector3& axis, float angle) {
  const Vector3 v = Normalise(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  Matrix r = Identity();
  r.m[0][0] = t * v.x * v.x + c;
  r.m[0][1] = t * v.x * v.y + s * v.z;
  r.m[0][2] = t * v.x * v.z - s * v.y;
  r.m[1][0] = t * v.x * v.y - s * v.z;
  r.m[1][1] = t * v.y * v.y + c;
  r.m[1][2] = t * v.y * v.z + s * v.x;
  r.m[2][0] = t * v.x * v.z + s * v.y;
  r.m[2][1] = t * v.y * v.z - s * v.x;
  r.m[2][2] = t * v.z * v.z + c;
  return r;
}

Matrix RotationYawPitchRoll(float yaw, float pitch, float roll) {
  return RotationZ(roll) * RotationX(pitch) * RotationY(yaw);
}

// Expects a unit quaternion. For (0, 0, 0.7071, 0.7071) the first row comes to (0, 1, 0, 0),
// matching RotationZ of a quarter turn.
Matrix RotationQuaternion(const Quaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0},
           {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0},
           {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0},
           {0, 0, 0, 1}}};
}

}  // namespace xm
