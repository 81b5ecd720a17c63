#include <cmath>
#include <cstring>

#include "GfxFixture.h"

using namespace Gfx;
using GfxMatrixTest = GfxTest;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

bool SameBytes(const float* a, const xm::Matrix& b) { return std::memcmp(a, &b, 64) == 0; }

}  // namespace

TEST_F(GfxMatrixTest, MatrixModeCodesSelectStacks) {
  struct Case {
    int code, selected;
  };
  const Case cases[] = {{GFX_VIEW, STACK_VIEW},      {GFX_PROJECTION, STACK_PROJECTION}, {77, STACK_PROJECTION},
                        {GFX_WORLD, STACK_WORLD},    {GFX_VIEW, STACK_VIEW},             {GFX_WORLD_2, STACK_WORLD}};
  for (const auto& c : cases) EXPECT_EQ(MatrixMode(c.code), c.selected) << c.code;
}

TEST_F(GfxMatrixTest, TransformsMultiplyOnTheLocalSide) {
  // Translate then rotate: the rotation applies first to a point (row vectors).
  Translate(10, 0, 0);
  Rotate(90, 0, 0, 1);
  // Rotations turn by minus the angle: +90 degrees about z takes x to -y.
  EXPECT_TRUE(Near(TransformPoint(Vec3(1, 0, 0)), Vec3(10, -1, 0)));
  EXPECT_TRUE(Near(GetWorldPosition(), Vec3(10, 0, 0)));
  EXPECT_TRUE(Near(GetWorldAxisX(), Vec3(0, -1, 0)));

  LoadIdentity();
  RotateRad(float(M_PI / 2), 0, 0, 1);
  Scale(2, 3, 4);
  EXPECT_TRUE(Near(TransformPoint(Vec3(1, 1, 1)), Vec3(3, -2, 4)));
  EXPECT_TRUE(Near(TransformNormal(Vec3(1, 0, 0), 0.5f), Vec3(0, -1, 0)));

  // A quaternion of a quarter turn about z (w last).
  LoadIdentity();
  const float s = std::sqrt(0.5f);
  RotateQuaternion(Quat{0, 0, s, s});
  TranslateVec(Vec3(0, 0, 5));
  EXPECT_TRUE(Near(TransformPoint(Vec3(1, 0, 0)), Vec3(0, 1, 5)));

  // TransformPoint follows the world stack whichever stack is selected.
  MatrixMode(GFX_VIEW);
  Translate(100, 100, 100);
  EXPECT_TRUE(Near(TransformPoint(Vec3(1, 0, 0)), Vec3(0, 1, 5)));
}

TEST_F(GfxMatrixTest, FrustumUsesEightTimesNear) {
  MatrixMode(GFX_PROJECTION);
  LoadIdentity();
  Frustum(-2, 2, -1, 1, 0.5, 1050);
  const xm::Matrix& p = GetProjectionMatrix();
  EXPECT_FLOAT_EQ(p(0, 0), 1.0f);   // 8 x 0.5 / 4
  EXPECT_FLOAT_EQ(p(1, 1), 2.0f);   // 8 x 0.5 / 2
  EXPECT_FLOAT_EQ(p(0, 2), 0.0f);
  EXPECT_FLOAT_EQ(p(2, 2), float(1050.5 / 1049.5));
  EXPECT_FLOAT_EQ(p(2, 3), 1.0f);
  EXPECT_FLOAT_EQ(p(3, 2), float(-2 * 1050 * 0.5 / 1049.5));
  EXPECT_FLOAT_EQ(p(3, 3), 0.0f);

  // Off-centre bounds and the product with the matrix already there.
  LoadIdentity();
  Scale(2, 2, 2);
  Frustum(0, 4, 0, 2, 1, 3);
  EXPECT_FLOAT_EQ(GetProjectionMatrix()(0, 2), 2.0f);  // (r + l) / (r - l) = 1, times the scale 2
  EXPECT_FLOAT_EQ(GetProjectionMatrix()(0, 0), 4.0f);  // 8 / 4, times 2
  EXPECT_FLOAT_EQ(GetProjectionMatrix()(3, 2), -3.0f * 2);
}

TEST_F(GfxMatrixTest, StacksPushAndPopTheirOwnTop) {
  Translate(1, 2, 3);
  PushMatrix();
  EXPECT_EQ(GetStackDepth(STACK_WORLD), 1);
  Translate(5, 0, 0);
  MatrixMode(GFX_VIEW);
  PushMatrix();
  Scale(3, 3, 3);
  MatrixMode(GFX_WORLD);
  EXPECT_TRUE(Near(GetWorldPosition(), Vec3(6, 2, 3)));
  PopMatrix();
  EXPECT_TRUE(Near(GetWorldPosition(), Vec3(1, 2, 3)));
  EXPECT_EQ(GetStackDepth(STACK_VIEW), 1);
  EXPECT_FLOAT_EQ(GetViewMatrix()(0, 0), 3.0f);
  MatrixMode(GFX_VIEW);
  PopMatrix();
  EXPECT_FLOAT_EQ(GetViewMatrix()(0, 0), 1.0f);
}

TEST_F(GfxMatrixTest, OverflowAndUnderflowStayInsideTheStack) {
  Translate(7, 0, 0);
  // 15 pushes fill the stack; five more are counted but not stored.
  for (int i = 0; i < 20; ++i) {
    PushMatrix();
    Translate(1, 0, 0);
  }
  EXPECT_EQ(GetStackDepth(STACK_WORLD), 20);
  for (int i = 0; i < 20; ++i) PopMatrix();
  EXPECT_EQ(GetStackDepth(STACK_WORLD), 0);
  EXPECT_TRUE(Near(GetWorldPosition(), Vec3(7, 0, 0)));  // the bottom entry is intact
  // Pops of an empty stack change nothing, and a later push pairs normally.
  PopMatrix();
  PopMatrix();
  EXPECT_EQ(GetStackDepth(STACK_WORLD), 0);
  PushMatrix();
  Translate(1, 0, 0);
  PopMatrix();
  EXPECT_TRUE(Near(GetWorldPosition(), Vec3(7, 0, 0)));
  // The other stacks were never touched.
  EXPECT_EQ(GetStackDepth(STACK_VIEW), 0);
  EXPECT_EQ(GetStackDepth(STACK_PROJECTION), 0);
}

TEST_F(GfxMatrixTest, UnchangedMatricesReachTheDeviceOnce) {
  int uploads = Counts().setTransform;
  Translate(1, 0, 0);
  UploadTransforms();
  UploadTransforms();
  EXPECT_EQ(Counts().setTransform, uploads + 1);
  EXPECT_TRUE(SameBytes(Dev().GetTransform(gfx::TransformKind::World), GetWorldMatrix()));

  // A change of the projection alone uploads the projection alone.
  MatrixMode(GFX_PROJECTION);
  Scale(2, 2, 1);
  UploadTransforms();
  EXPECT_EQ(Counts().setTransform, uploads + 2);
  EXPECT_TRUE(SameBytes(Dev().GetTransform(gfx::TransformKind::Projection), GetProjectionMatrix()));

  // Forgetting the cache hands all three over again.
  ResetTransformCache();
  EXPECT_EQ(Counts().setTransform, uploads + 5);
  // A drawn primitive uploads before it draws.
  MatrixMode(GFX_VIEW);
  Translate(0, 0, 9);
  Begin(GFX_POINTS);
  Vertex3(0, 0, 0);
  End();
  EXPECT_EQ(Counts().setTransform, uploads + 6);
  EXPECT_TRUE(SameBytes(Dev().GetTransform(gfx::TransformKind::View), GetViewMatrix()));
}

TEST_F(GfxMatrixTest, ResetRestoresIdentityStacksAndSelectsWorld) {
  MatrixMode(GFX_PROJECTION);
  PushMatrix();
  Scale(5, 5, 5);
  Reset();
  EXPECT_EQ(GetMatrixMode(), STACK_WORLD);
  for (int s = 0; s < STACK_COUNT; ++s) {
    EXPECT_EQ(GetStackDepth(s), 0);
    const xm::Matrix identity = xm::Identity();
    EXPECT_TRUE(SameBytes(&identity.m[0][0], GetStackTop(s)));
  }
}

TEST_F(GfxMatrixTest, WorldViewProjectionAndScreenProjection) {
  Translate(1, 0, 0);
  MatrixMode(GFX_VIEW);
  Translate(0, 0, 10);
  MatrixMode(GFX_PROJECTION);
  Perspective(90, 1, 1, 100);
  const xm::Matrix& wvp = GetWorldViewProj();
  xm::Vector4 viaWvp = xm::Transform(xm::Vector3{0, 0, 0}, wvp);
  // The point at the world origin lands at x = 1, z = 10 in view space.
  EXPECT_FLOAT_EQ(viaWvp.x, 1.0f);
  EXPECT_FLOAT_EQ(viaWvp.w, 10.0f);

  Vec3 screen = ProjectToScreen(Vec3(-1, 0, 0));  // straight ahead of the eye
  EXPECT_FLOAT_EQ(screen.x, 0.5f);
  EXPECT_FLOAT_EQ(screen.y, 0.5f);
  EXPECT_FLOAT_EQ(screen.z, 0.1f);

  // The ray through the centre pixel runs along the view axis from the eye.
  Vec3 origin, dir;
  PixelToWorldRay(320, 240, 640, 480, origin, dir);
  EXPECT_TRUE(Near(origin, Vec3(0, 0, -10)));
  EXPECT_TRUE(Near(dir, Vec3(0, 0, 1)));
  // The right edge at 90 degrees lies 45 degrees off the axis.
  PixelToWorldRay(640, 240, 640, 480, origin, dir);
  EXPECT_TRUE(Near(dir, Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f))));
}
