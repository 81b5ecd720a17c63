// The scene helpers: the fade window, the three-key blend of vectors and of
// camera matrices, and a scene that overrides nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "cutscenes/PlayScript.h"

namespace {

TEST(SceneHelpersTest, TheFadeWindowRisesAndFallsOverItsRamp) {
  const struct {
    float time, duration, ramp, want;
  } rows[] = {
      {0.5f, 16.0f, 2.0f, 0.25f},  // rising
      {15.0f, 16.0f, 2.0f, 0.5f},  // falling
      {8.0f, 16.0f, 2.0f, 1.0f},   // held
      {-1.0f, 16.0f, 2.0f, 0.0f},  // before
      {1.5f, 3.0f, 2.0f, 0.75f},   // shorter than two ramps: peaks below 1
  };
  for (const auto& r : rows) EXPECT_FLOAT_EQ(FadeWindow(r.time, r.duration, r.ramp), r.want) << r.time;
  EXPECT_FLOAT_EQ(ClampRatio(3, 12), 0.25f);
  EXPECT_FLOAT_EQ(ClampRatio(30, 12), 1.0f);
  EXPECT_FLOAT_EQ(EaseOut(0.5f), 0.75f);
}

// lerp(A, B, 1 - (1 - x)^2) and lerp(B, C, x^2) mixed by 3x^2 - 2x^3, per
// channel; the expected values are worked out by hand from that rule.
TEST(SceneHelpersTest, ThreeKeyBlend) {
  const xm::Vector4 a{0, 10, -4, 1}, b{8, 20, 4, 3}, c{2, -10, 16, 7};
  const xm::Vector4 at0 = ThreeKeyBlend(a, b, c, 0), at1 = ThreeKeyBlend(a, b, c, 1);
  EXPECT_FLOAT_EQ(at0.x, 0);
  EXPECT_FLOAT_EQ(at0.y, 10);
  EXPECT_FLOAT_EQ(at1.z, 16);
  EXPECT_FLOAT_EQ(at1.w, 7);
  // x = 0.5: first = A + 0.75 (B - A), second = B + 0.25 (C - B), s = 0.5.
  const xm::Vector4 half = ThreeKeyBlend(a, b, c, 0.5f);
  EXPECT_FLOAT_EQ(half.x, 0.5f * 6.0f + 0.5f * 6.5f);
  EXPECT_FLOAT_EQ(half.y, 0.5f * 17.5f + 0.5f * 12.5f);
  EXPECT_FLOAT_EQ(half.z, 0.5f * 2.0f + 0.5f * 7.0f);
  EXPECT_FLOAT_EQ(half.w, 0.5f * 2.5f + 0.5f * 4.0f);
  // x = 0.25: first factor 0.4375, second 0.0625, s = 0.15625.
  const xm::Vector4 q = ThreeKeyBlend(a, b, c, 0.25f);
  EXPECT_NEAR(q.x, (1 - 0.15625f) * 3.5f + 0.15625f * 7.625f, 1e-5f);
  EXPECT_NEAR(q.y, (1 - 0.15625f) * 14.375f + 0.15625f * 18.125f, 1e-5f);
}

TEST(SceneHelpersTest, TheCameraBlendPassesThroughItsKeysAndNeverRolls) {
  const xm::Matrix a = CameraKey(xm::Normalise(xm::Vector3{0.0401f, 0.943f, 0.329f}), {74.3f, -107.0f, -42.6f});
  const xm::Matrix b = CameraKey(xm::Normalise(xm::Vector3{0.085f, 0.968f, -0.238f}), {61.9f, -1.54f, -17.4f});
  const xm::Matrix c = CameraKey(xm::Normalise(xm::Vector3{0.038f, 0.984f, -0.171f}), {63.5f, 29.8f, 10.2f});
  for (const auto& [x, key] : {std::pair{0.0f, &a}, std::pair{1.0f, &c}}) {
    const xm::Matrix m = ThreeKeyBlend(a, b, c, x);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.m[r][k], key->m[r][k], 1e-4f) << x << " " << r << k;
  }
  const xm::Matrix m = ThreeKeyBlend(a, b, c, 0.4f);
  // Eye: the plain blend of the eyes.
  EXPECT_NEAR(m.m[3][1], ThreeKeyBlend(xm::Vector4{0, -107.0f, 0, 0}, xm::Vector4{0, -1.54f, 0, 0},
                                       xm::Vector4{0, 29.8f, 0, 0}, 0.4f).y, 1e-3f);
  // Right is level (world up is +z), and the frame is orthonormal.
  EXPECT_NEAR(m.m[0][2], 0.0f, 1e-6f);
  const xm::Vector3 right{m.m[0][0], m.m[0][1], m.m[0][2]}, up{m.m[1][0], m.m[1][1], m.m[1][2]},
      look{m.m[2][0], m.m[2][1], m.m[2][2]};
  EXPECT_NEAR(xm::Length(look), 1.0f, 1e-5f);
  EXPECT_NEAR(xm::Dot(right, look), 0.0f, 1e-5f);
  EXPECT_NEAR(xm::Dot(up, look), 0.0f, 1e-5f);
  EXPECT_GT(up.z, 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
}

TEST(SceneHelpersTest, ASceneThatOverridesNothing) {
  PlayScript scene;
  EXPECT_EQ(scene.mDuration, 5.0f);
  EXPECT_EQ(scene.Speed(), 2.0f);
  EXPECT_TRUE(scene.ShowsLander());
  EXPECT_FALSE(scene.ShowsPlanet());
  EXPECT_FALSE(scene.RenderScene());
  EXPECT_EQ(scene.TrailScale(), 1.0f);
  scene.mTime = 5.0f;
  EXPECT_FALSE(scene.IsFinished());
  scene.mTime = 5.01f;
  EXPECT_TRUE(scene.IsFinished());
}

}  // namespace
