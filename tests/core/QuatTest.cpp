/*
 * Checks the conversions between quaternions and rotation matrices, spherical interpolation, and a
 * blend of two whole matrices. A round trip alone would pass if both conversions turned the wrong
 * way, so other tests pin each of them to known rotations. The interpolation tests then cover the
 * ends, the shorter arc, opposite quaternions and an output that is also an input.
 */
#include "core/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Compares component by component, so q and -q count as different although they describe the same
// rotation: the sign of a result matters here.
void ExpectQuat(const Quat& q, float x, float y, float z, float w, float tol = 1e-6f) {
  EXPECT_NEAR(q.x, x, tol);
  EXPECT_NEAR(q.y, y, tol);
  EXPECT_NEAR(q.z, z, tol);
  EXPECT_NEAR(q.w, w, tol);
}

void ExpectMatrix(const xm::Matrix& a, const xm::Matrix& b, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.At(i), b.At(i), tol) << "element " << i;
}

}  // namespace

TEST(Quat, FromMatrixOfIdentityAndHalfTurns) {
  Quat q;
  QuatFromMatrix(xm::Identity(), q);
  ExpectQuat(q, 0, 0, 0, 1);
  // Trace -1: the largest-diagonal branch, picking x, y or z.
  const xm::Matrix halfX = {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
  const xm::Matrix halfY = {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
  const xm::Matrix halfZ = {{{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  // The diagonal 1, -1, -1 makes w = sqrt(1 + trace) / 2 = 0, so nothing can be divided by w.
  // Starting from x gives sqrt(1 + 1 + 1 + 1) / 2 = 1.
  QuatFromMatrix(halfX, q);
  ExpectQuat(q, 1, 0, 0, 0);
  QuatFromMatrix(halfY, q);
  ExpectQuat(q, 0, 1, 0, 0);
  QuatFromMatrix(halfZ, q);
  ExpectQuat(q, 0, 0, 1, 0);
}

TEST(Quat, MatrixRoundTrip) {
  const xm::Matrix rotations[] = {
      xm::RotationX(0.3f), xm::RotationY(2.9f), xm::RotationZ(-1.2f),
      xm::RotationAxis({1, 2, 3}, 2.5f), xm::RotationAxis({-1, 0.5f, 0.2f}, kPi - 0.01f),
      xm::RotationYawPitchRoll(0.4f, -1.1f, 3.0f)};
  for (const xm::Matrix& m : rotations) {
    Quat q;
    xm::Matrix back;
    QuatFromMatrix(m, q);
    EXPECT_NEAR(xm::Dot(q, q), 1.0f, 1e-5f);
    QuatToMatrix(q, back);
    // Comparing matrices rather than quaternions leaves the sign of q free.
    ExpectMatrix(back, m);
  }
}

TEST(Quat, ToMatrixRotatesRowVectors) {
  // A quarter turn about z takes x to y in the row-vector convention.
  xm::Matrix m;
  // A quaternion holds half the angle, so a turn of pi/2 uses the sine and cosine of pi/4.
  QuatToMatrix(Quat{0, 0, std::sin(kPi / 4), std::cos(kPi / 4)}, m);
  const xm::Vector3 v = xm::TransformCoord({1, 0, 0}, m);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_NEAR(v.y, 1, 1e-6f);
  EXPECT_NEAR(v.z, 0, 1e-6f);
  EXPECT_EQ(m.m[3][3], 1);
  EXPECT_EQ(m.m[0][3], 0);
  EXPECT_EQ(m.m[3][0], 0);
}

TEST(Quat, SlerpEndsAndMiddle) {
  const Quat a{0, 0, 0, 2};  // not unit: t = 0 still comes out normalised
  const Quat b{0, 0, std::sin(kPi / 4), std::cos(kPi / 4)};
  Quat q;
  QuatSlerp(a, b, 0, q);
  ExpectQuat(q, 0, 0, 0, 1);
  QuatSlerp(Quat{0, 0, 0, 1}, b, 1, q);
  ExpectQuat(q, b.x, b.y, b.z, b.w);
  QuatSlerp(Quat{0, 0, 0, 1}, b, 0.5f, q);
  ExpectQuat(q, 0, 0, std::sin(kPi / 8), std::cos(kPi / 8));
}

TEST(Quat, SlerpTakesTheShorterArc) {
  const Quat a{0, 0, 0, 1};
  const Quat far{0, 0, -std::sin(kPi / 4), -std::cos(kPi / 4)};  // the same rotation as +pi/2 about z
  Quat q;
  // The dot product of the two is -cos(pi/4), about -0.71. One end has to be negated first, which
  // is why the result has positive components.
  QuatSlerp(a, far, 1, q);
  ExpectQuat(q, 0, 0, std::sin(kPi / 4), std::cos(kPi / 4));
  QuatSlerp(a, far, 0.5f, q);
  ExpectQuat(q, 0, 0, std::sin(kPi / 8), std::cos(kPi / 8));
}

TEST(Quat, SlerpWithTheNegatedQuaternionStaysPut) {
  const Quat q1 = xm::Normalise(Quat{0.2f, -0.4f, 0.1f, 0.8f});
  // The dot product is -1. Once one end is negated both are equal and the sine of the angle
  // between them is 0, so the weights cannot be divided by it.
  const Quat q2{-q1.x, -q1.y, -q1.z, -q1.w};
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    Quat q;
    QuatSlerp(q1, q2, t, q);
    ExpectQuat(q, q1.x, q1.y, q1.z, q1.w);
  }
}

TEST(Quat, SlerpCopyAllowsAliasing) {
  Quat a{0, 0, 0, 1};
  const Quat b{std::sin(kPi / 4), 0, 0, std::cos(kPi / 4)};
  // The result overwrites the first input, so no component may be stored while the old ones are
  // still needed.
  QuatSlerpCopy(a, b, 0.5f, a);
  ExpectQuat(a, std::sin(kPi / 8), 0, 0, std::cos(kPi / 8));
}

TEST(Quat, MatrixBlend) {
  xm::Matrix m1 = xm::RotationX(0.5f), m2 = xm::RotationZ(1.0f);
  m1.m[3][0] = 1;
  m1.m[3][1] = 2;
  m1.m[3][2] = 3;
  m1.m[0][3] = 0.7f;  // a stray fourth column is not carried over
  m2.m[3][0] = 11;
  m2.m[3][1] = -2;
  m2.m[3][2] = 7;
  xm::Matrix out;
  MatrixBlend(out, m1, m2, 0, 0);
  ExpectMatrix(out, {{{1, 0, 0, 0}, {0, m1.m[1][1], m1.m[1][2], 0}, {0, m1.m[2][1], m1.m[2][2], 0},
                      {1, 2, 3, 1}}});
  MatrixBlend(out, m1, m2, 1, 1);
  xm::Matrix expect = xm::RotationZ(1.0f);
  expect.m[3][0] = 11;
  expect.m[3][1] = -2;
  expect.m[3][2] = 7;
  ExpectMatrix(out, expect);
  // Rotation and translation blend separately.
  MatrixBlend(out, xm::Identity(), m2, 0.5f, 0.25f);
  // Half of the 1.0 radian turn is 0.5, while a quarter of the translation (11, -2, 7) is (2.75,
  // -0.5, 1.75).
  expect = xm::RotationZ(0.5f);
  expect.m[3][0] = 2.75f;
  expect.m[3][1] = -0.5f;
  expect.m[3][2] = 1.75f;
  ExpectMatrix(out, expect);
}
