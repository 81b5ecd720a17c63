#include "platform/xmath/XMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

void ExpectVec(const xm::Vector3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

void ExpectMatrix(const xm::Matrix& a, const xm::Matrix& b, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.At(i), b.At(i), tol) << "element " << i;
}

}  // namespace

TEST(XMath, RowVectorConvention) {
  const xm::Matrix t = xm::Translation(1, 2, 3);
  EXPECT_EQ(t.At(12), 1);
  EXPECT_EQ(t.At(13), 2);
  EXPECT_EQ(t.At(14), 3);
  ExpectVec(xm::TransformCoord({1, 1, 1}, t), 2, 3, 4);
  ExpectVec(xm::TransformNormal({1, 1, 1}, t), 1, 1, 1);  // directions ignore translation
  ExpectVec(xm::TransformCoord({1, -2, 3}, xm::Scaling(2, 3, -1)), 2, -6, -3);
  // Left-handed quarter turns.
  ExpectVec(xm::TransformCoord({0, 1, 0}, xm::RotationX(kPi / 2)), 0, 0, 1);
  ExpectVec(xm::TransformCoord({0, 0, 1}, xm::RotationY(kPi / 2)), 1, 0, 0);
  ExpectVec(xm::TransformCoord({1, 0, 0}, xm::RotationZ(kPi / 2)), 0, 1, 0);
  // Multiplying applies the left matrix first: scale, then translate.
  ExpectVec(xm::TransformCoord({1, 0, 0}, xm::Scaling(2, 2, 2) * t), 3, 2, 3);
  ExpectVec(xm::TransformCoord({1, 0, 0}, t * xm::Scaling(2, 2, 2)), 4, 4, 6);
  const xm::Vector4 h = xm::Transform({1, 2, 3}, xm::Identity());
  EXPECT_EQ(h.w, 1);
}

TEST(XMath, MultiplyAndTranspose) {
  xm::Matrix a, b;
  for (int i = 0; i < 16; ++i) {
    a.At(i) = static_cast<float>(i + 1);
    b.At(i) = static_cast<float>((i * 7) % 5 - 2);
  }
  const xm::Matrix p = a * b;
  // Row 1 of a is (5, 6, 7, 8); column 2 of b is (b02, b12, b22, b32).
  EXPECT_EQ(p.m[1][2], 5 * b.m[0][2] + 6 * b.m[1][2] + 7 * b.m[2][2] + 8 * b.m[3][2]);
  ExpectMatrix(xm::Transpose(a * b), xm::Transpose(b) * xm::Transpose(a));
  EXPECT_EQ(xm::Transpose(a).m[0][3], a.m[3][0]);
  ExpectMatrix(xm::Identity() * a, a);
}

TEST(XMath, Inverse) {
  const xm::Matrix m = xm::Scaling(2, 3, 0.5f) * xm::RotationAxis({1, 1, 0}, 0.7f) *
                       xm::Translation(4, -5, 6);
  xm::Matrix inv;
  float det = 0;
  ASSERT_TRUE(xm::Inverse(inv, m, &det));
  EXPECT_NEAR(det, 3.0f, 1e-5f);
  ExpectMatrix(m * inv, xm::Identity());
  ExpectMatrix(inv * m, xm::Identity());
  ExpectVec(xm::TransformCoord(xm::TransformCoord({1, 2, 3}, m), inv), 1, 2, 3);

  // A general matrix, with every cofactor in play.
  const xm::Matrix g = {{{2, -1, 0, 3}, {1, 3, 2, -1}, {0, 1, 4, 2}, {-2, 0, 1, 5}}};
  ASSERT_TRUE(xm::Inverse(inv, g, &det));
  EXPECT_NEAR(det, xm::Determinant(g), 1e-4f);
  ExpectMatrix(g * inv, xm::Identity());

  xm::Matrix flat = xm::Scaling(1, 1, 0);
  inv = xm::Identity();
  EXPECT_FALSE(xm::Inverse(inv, flat, &det));
  EXPECT_EQ(det, 0);
  ExpectMatrix(inv, xm::Identity());  // left untouched
}

TEST(XMath, AxisAndYawPitchRoll) {
  ExpectMatrix(xm::RotationAxis({2, 0, 0}, 0.8f), xm::RotationX(0.8f));
  ExpectMatrix(xm::RotationAxis({0, -1, 0}, 0.8f), xm::RotationY(-0.8f));
  ExpectMatrix(xm::RotationAxis({0, 0, 1}, -2.1f), xm::RotationZ(-2.1f));
  // Roll, then pitch, then yaw.
  ExpectMatrix(xm::RotationYawPitchRoll(0.3f, 0, 0), xm::RotationY(0.3f));
  ExpectMatrix(xm::RotationYawPitchRoll(0.3f, -0.6f, 1.2f),
               xm::RotationZ(1.2f) * xm::RotationX(-0.6f) * xm::RotationY(0.3f));
  // (1, 0, 0): rolled a quarter turn to (0, 1, 0), pitched a quarter turn to (0, 0, 1).
  ExpectVec(xm::TransformCoord({1, 0, 0}, xm::RotationYawPitchRoll(0, kPi / 2, kPi / 2)), 0, 0, 1);
}

TEST(XMath, Quaternions) {
  const xm::Vector3 axis{1, -2, 0.5f};
  const xm::Quaternion qa = xm::QuaternionAxisAngle(axis, 1.3f);
  EXPECT_NEAR(xm::Dot(qa, qa), 1, 1e-6f);
  ExpectMatrix(xm::RotationQuaternion(qa), xm::RotationAxis(axis, 1.3f));
  const xm::Quaternion qy = xm::QuaternionYawPitchRoll(0.3f, -0.6f, 1.2f);
  ExpectMatrix(xm::RotationQuaternion(qy), xm::RotationYawPitchRoll(0.3f, -0.6f, 1.2f));
  const xm::Quaternion back = xm::QuaternionFromMatrix(xm::RotationAxis(axis, 1.3f));
  EXPECT_NEAR(std::fabs(xm::Dot(back, qa)), 1, 1e-5f);

  const xm::Quaternion n = xm::Normalise(xm::Quaternion{0, 3, 0, 4});
  EXPECT_FLOAT_EQ(n.y, 0.6f);
  EXPECT_FLOAT_EQ(n.w, 0.8f);
  const xm::Quaternion zero = xm::Normalise(xm::Quaternion{0, 0, 0, 0});
  EXPECT_EQ(zero.w, 0);

  // A third of the way from identity to a quarter turn about x is a twelfth turn.
  const xm::Quaternion s = xm::Slerp({0, 0, 0, 1}, xm::QuaternionAxisAngle({1, 0, 0}, kPi / 2), 1.0f / 3);
  EXPECT_NEAR(s.x, std::sin(kPi / 12), 1e-6f);
  EXPECT_NEAR(s.w, std::cos(kPi / 12), 1e-6f);
}

TEST(XMath, LookAtLH) {
  // From (0, 0, -5) towards the origin with y up: the view only moves points by 5 along z.
  const xm::Matrix v = xm::LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
  ExpectMatrix(v, xm::Translation(0, 0, 5));
  // Looking along +x: the world's +x becomes depth, +z goes to the left (-x).
  const xm::Matrix side = xm::LookAtLH({1, 2, 3}, {2, 2, 3}, {0, 1, 0});
  ExpectVec(xm::TransformCoord({2, 2, 3}, side), 0, 0, 1);
  ExpectVec(xm::TransformCoord({1, 2, 4}, side), -1, 0, 0);
  ExpectVec(xm::TransformCoord({1, 3, 3}, side), 0, 1, 0);
}

TEST(XMath, Projections) {
  // Depth runs 0 at the near plane to 1 at the far plane.
  const xm::Matrix p = xm::PerspectiveFovLH(kPi / 2, 2.0f, 1, 100);
  ExpectVec(xm::TransformCoord({0, 0, 1}, p), 0, 0, 0);
  ExpectVec(xm::TransformCoord({0, 0, 100}, p), 0, 0, 1);
  ExpectVec(xm::TransformCoord({2, 1, 1}, p), 1, 1, 0);  // the top right corner of the near plane
  EXPECT_EQ(p.m[2][3], 1);
  EXPECT_EQ(p.m[3][3], 0);

  // Off-centre with symmetric bounds is the same as the field-of-view form.
  ExpectMatrix(xm::PerspectiveOffCenterLH(-2, 2, -1, 1, 1, 100), p);
  const xm::Matrix off = xm::PerspectiveOffCenterLH(0, 4, -1, 3, 2, 50);
  ExpectVec(xm::TransformCoord({0, -1, 2}, off), -1, -1, 0);
  ExpectVec(xm::TransformCoord({4, 3, 2}, off), 1, 1, 0);
  ExpectVec(xm::TransformCoord({0, 0, 50}, off), -1, -0.5f, 1);  // x = 0 is the left edge at every depth

  ExpectVec(xm::TransformCoord({4, -1, 10}, xm::OrthoLH(8, 4, 0, 10)), 1, -0.5f, 1);
  ExpectVec(xm::TransformCoord({5, 2, 2}, xm::OrthoLH(8, 4, 2, 10)), 1.25f, 1, 0);
  // A pixel box: left 0, right 640, bottom 480, top 0.
  const xm::Matrix px = xm::OrthoOffCenterLH(0, 640, 480, 0, 0, 1);
  ExpectVec(xm::TransformCoord({0, 0, 0}, px), -1, 1, 0);
  ExpectVec(xm::TransformCoord({640, 480, 1}, px), 1, -1, 1);
  ExpectVec(xm::TransformCoord({320, 240, 0.5f}, px), 0, 0, 0.5f);
}

TEST(XMath, Planes) {
  const xm::Plane p = xm::PlaneFromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
  EXPECT_FLOAT_EQ(p.c, 1);
  EXPECT_FLOAT_EQ(p.d, -2);
  EXPECT_FLOAT_EQ(xm::PlaneDotCoord(p, {5, 5, 7}), 5);
  // Clockwise order gives the opposite normal.
  EXPECT_FLOAT_EQ(xm::PlaneFromPoints({0, 0, 2}, {0, 1, 2}, {1, 0, 2}).c, -1);

  const xm::Plane n = xm::Normalise(xm::Plane{0, 3, 4, 10});
  EXPECT_FLOAT_EQ(n.b, 0.6f);
  EXPECT_FLOAT_EQ(n.c, 0.8f);
  EXPECT_FLOAT_EQ(n.d, 2);
  const xm::Plane pn = xm::PlaneFromPointNormal({1, 2, 3}, {0, 1, 0});
  EXPECT_FLOAT_EQ(pn.d, -2);

  xm::Vector3 hit{9, 9, 9};
  ASSERT_TRUE(xm::PlaneIntersectLine(hit, p, {1, 1, 0}, {1, 1, 1}));
  ExpectVec(hit, 1, 1, 2);  // beyond the second point: the whole line counts
  ASSERT_TRUE(xm::PlaneIntersectLine(hit, p, {0, 0, 0}, {4, 2, 4}));
  ExpectVec(hit, 2, 1, 2);
  hit = {9, 9, 9};
  EXPECT_FALSE(xm::PlaneIntersectLine(hit, p, {0, 0, 0}, {1, 1, 0}));
  ExpectVec(hit, 9, 9, 9);
}

TEST(XMath, Vectors) {
  ExpectVec(xm::Cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
  EXPECT_EQ(xm::Dot(xm::Vector3{1, 2, 3}, xm::Vector3{-1, 0.5f, 2}), 6);
  EXPECT_FLOAT_EQ(xm::Length({2, 3, 6}), 7);
  ExpectVec(xm::Normalise(xm::Vector3{0, 0, -3}), 0, 0, -1);
  ExpectVec(xm::Normalise(xm::Vector3{0, 0, 0}), 0, 0, 0);
}
