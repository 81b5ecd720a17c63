// The location camera, the camera shots and their rig, and the pan smoothers,
// against the fixed matrices and poses the cameras are written with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "core/files/SArc.h"
#include "core/math/Random.h"

namespace {

void ExpectVec(const xm::Vector3& v, float x, float y, float z, float tolerance = 1e-4f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectMatrix(const xm::Matrix& m, const float (&want)[4][4], float tolerance = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], want[r][c], tolerance) << r << "," << c;
}

// A camera at eye looking along look (normalised here), its right axis level.
void PlaceCamera(CGameCam& cam, xm::Vector3 eye, xm::Vector3 look) {
  look = xm::Normalise(look);
  const xm::Vector3 right = xm::Normalise(xm::Cross(look, {0, 0, 1}));
  const xm::Vector3 up = xm::Cross(right, look);
  xm::Matrix camera = xm::Identity();
  CGameCam::SetRow(camera, 0, right);
  CGameCam::SetRow(camera, 1, up);
  CGameCam::SetRow(camera, 2, look);
  CGameCam::SetRow(camera, 3, eye);
  cam.SetView(InverseOf(camera));
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    GetCameraShared() = CameraShared();
    CLocCam::ForTerrainMode(false).SetView(CGameCam::kStartView);
    for (int mode : {SHOT_MANUAL, SHOT_PAN_ORMHOLD}) {
      SoftPan& pan = SoftPan::ForMode(mode);
      pan.mTarget = pan.mCurrent = {0.0f, 0.5f, 0.5f};
      pan.mTimeA = pan.mTimeB = pan.mTimeC = 0.0f;
      pan.Drag(0, 0, 0, false);
    }
  }
};

TEST_F(CameraTest, TheCameraStartsFromItsFixedViewWithTheInverseBeside) {
  CLocCam& cam = CLocCam::ForTerrainMode(false);
  EXPECT_FLOAT_EQ(cam.mView.m[3][0], -24.2601f);
  EXPECT_FLOAT_EQ(cam.mView.m[1][2], 0.8161f);
  ExpectVec(cam.GetPosition(), 85.01049f, 84.93555f, 37.92142f, 2e-3f);
  const xm::Matrix product = cam.mView * cam.mCamera;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
  EXPECT_EQ(cam.mDrawView.m[3][1], cam.mView.m[3][1]);
  EXPECT_EQ(cam.mRenderCamera.m[3][2], cam.mCamera.m[3][2]);
  EXPECT_FLOAT_EQ(cam.FixedValue(), 1.5f);
  // The two cameras keep their own matrices.
  CLocCam& terrain = CLocCam::ForTerrainMode(true);
  terrain.SetView(CGameCam::kShotResetView);
  EXPECT_FLOAT_EQ(cam.mView.m[3][0], -24.2601f);
  EXPECT_FLOAT_EQ(terrain.mView.m[3][0], -30.6879f);
  EXPECT_EQ(&CLocCam::Get(), &cam);  // no arena in terrain mode
}

TEST_F(CameraTest, AResetLooksDownAtTheTerrainFromItsFixedRotation) {
  CLocCam& cam = CLocCam::ForTerrainMode(false);
  cam.Reset();
  // RotationX(117 degrees) x RotationZ(60 degrees), the eye 42 back from (32, 32, 0)
  // horizontally and 32 vertically, then levelled for its height by Zoom(0).
  ExpectVec(CGameCam::Row(cam.mCamera, 3), -0.40864f, 50.71114f, 14.52769f);
  ExpectVec(CGameCam::Row(cam.mCamera, 2), 0.80031f, -0.46206f, -0.38210f);
  ExpectVec(CGameCam::Row(cam.mOverview, 0), 0.5f, 0.86603f, 0.0f);
  ExpectVec(CGameCam::Row(cam.mOverview, 2), 0.85536f, -0.49384f, -0.15643f);
  ExpectVec(CGameCam::Row(cam.mOverview, 3), -25.10094f, 64.96724f, 14.52769f);
  EXPECT_EQ(cam.mRenderCamera.m[2][0], cam.mOverview.m[2][0]);
  EXPECT_NEAR((cam.mRenderView * cam.mOverview).m[0][0], 1.0f, 1e-5f);
  EXPECT_EQ(cam.mDrawCamera.m[3][1], cam.mCamera.m[3][1]);
  // The axes stay a right-angled set.
  EXPECT_NEAR(xm::Dot(CGameCam::Row(cam.mCamera, 0), CGameCam::Row(cam.mCamera, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(xm::Dot(CGameCam::Row(cam.mCamera, 1), CGameCam::Row(cam.mCamera, 2)), 0.0f, 1e-5f);
}

TEST_F(CameraTest, ZoomMovesByHeightAndPitchesForTheNewHeight) {
  CLocCam& cam = CLocCam::ForTerrainMode(false);
  struct Case {
    float height, amount;
    float newHeight, pitch;
  };
  const Case cases[] = {
      {100.0f, 0.0f, 80.0f, -1.1f},  // above 80: brought down, 63 degrees down
      {3.0f, 0.0f, 3.0f, 0.0f},      // below 5: keeps its height, looks level
      {20.0f, 1.0f, 15.0f, -1.1f * std::sqrt(10.0f / 75.0f)},  // (20 / 5 + 1) x 1 lower
      {20.0f, -2.0f, 30.0f, -1.1f * std::sqrt(25.0f / 75.0f)},
  };
  for (const Case& c : cases) {
    PlaceCamera(cam, {10.0f, 20.0f, c.height}, {3.0f, 4.0f, -2.0f});
    cam.Zoom(c.amount);
    const xm::Vector3 eye = cam.GetPosition(), look = CGameCam::Row(cam.mCamera, 2);
    ExpectVec(eye, 10.0f, 20.0f, c.newHeight);
    // The heading (0.6, 0.8) stays; the pitch follows the height.
    ExpectVec(look, 0.6f * std::cos(c.pitch), 0.8f * std::cos(c.pitch), std::sin(c.pitch));
    EXPECT_NEAR(CGameCam::Row(cam.mCamera, 0).z, 0.0f, 1e-5f);
    EXPECT_NEAR((cam.mView * cam.mCamera).m[3][3], 1.0f, 1e-4f);
  }
}

TEST_F(CameraTest, TheLocationCameraSectionIsItsSevenMatricesInOrder) {
  CLocCam& cam = CLocCam::ForTerrainMode(false);
  cam.Reset();
  cam.mDrawView.m[0][1] = 7.0f;
  unsigned char bytes[448] = {};
  SArc out(false, bytes, sizeof bytes);
  cam.Serialise(out);
  ASSERT_FALSE(out.Failed());
  EXPECT_EQ(out.Cursor(), 448u);
  float f[112];
  std::memcpy(f, bytes, sizeof f);
  EXPECT_EQ(f[0], cam.mView.m[0][0]);
  EXPECT_EQ(f[16 + 12], cam.mCamera.m[3][0]);
  EXPECT_EQ(f[32 + 1], 7.0f);
  EXPECT_EQ(f[64 + 14], cam.mRenderView.m[3][2]);
  EXPECT_EQ(f[96 + 13], cam.mOverview.m[3][1]);
  CLocCam& other = CLocCam::ForTerrainMode(true);
  SArc in(true, bytes, sizeof bytes);
  other.Serialise(in);
  EXPECT_EQ(other.mDrawView.m[0][1], 7.0f);
  EXPECT_EQ(other.mOverview.m[3][0], cam.mOverview.m[3][0]);
  // Short by one byte: the load fails.
  SArc cut(true, bytes, sizeof bytes - 1);
  other.Serialise(cut);
  EXPECT_TRUE(cut.Failed());
}

TEST_F(CameraTest, TheRigBuildsItsFortyShotsInOrder) {
  CameraRig rig;
  EXPECT_EQ(CameraRig::Get(), &rig);
  ASSERT_EQ(rig.Count(), 40);
  const std::pair<int, const char*> names[] = {
      {0, "Rise"},
      {1, "Spin"},
      {2, "Track: Player Closest Player"},
      {4, "Track: Closest Both Closest Enemy"},
      {11, "Track: Closest Enemy Closest Both"},
      {12, "Glide, NULL Pullback: 60"},
      {23, "Glide, Closest Both Pullback: 40"},
      {29, "Glide, Closest Both Pullback: 20"},
      {30, "Manual"},
      {31, "Arena [0,0,0]"},
      {34, "Arena [-33,105,18]"},
      {37, "Arena [0,-24,0]"},
      {38, "Arena Dynamic"},
      {39, "Pan Ormhold"},
      {-2, "ScriptCam"},
      {-1, "FreeCam"},
      {40, "FreeCam"},
  };
  for (const auto& [n, name] : names) EXPECT_EQ(rig.ShotName(n), name) << n;
  EXPECT_FLOAT_EQ(rig.Shot(18)->mJitter, 0.05f);
  EXPECT_FLOAT_EQ(rig.Shot(24)->mJitter, 0.04f);
  EXPECT_FLOAT_EQ(rig.Shot(35)->mJitter, 0.0005f);
  ExpectVec(rig.Shot(15)->mDirection, 1.0f, 0.0f, 0.0f);  // 90 degrees
  EXPECT_FLOAT_EQ(rig.Shot(37)->mHeading, 2.6703538f);
  EXPECT_FLOAT_EQ(rig.Shot(36)->mHeading, 0.0f);
  EXPECT_TRUE(rig.IsPanShot(30));
  EXPECT_TRUE(rig.IsPanShot(39));
  EXPECT_FALSE(rig.IsPanShot(38));
}

TEST_F(CameraTest, CyclingPassesThroughNone) {
  CameraRig rig;
  struct Case {
    int from, kind, to;
  };
  const Case cases[] = {{39, 0, -1}, {-1, 0, 0}, {-1, 1, 39}, {0, 1, -1}, {5, 0, 6}, {5, 1, 4}, {12, 4, -1}};
  for (const Case& c : cases) {
    rig.SetCurrent(c.from);
    rig.CycleShot(c.kind);
    EXPECT_EQ(rig.Current(), c.to) << c.from << " kind " << c.kind;
  }
}

TEST_F(CameraTest, TheDistantPickNeverTakesTheNearestQuarter) {
  CameraRig rig;
  for (int i = 0; i < rig.Count(); ++i) rig.Shot(i)->mEyeRaw = {static_cast<float>(i) * 10.0f, 0.0f, 0.0f};
  ShotScene scene;
  scene.terrainMode = true;  // the track and glide shots, 2..29: 28 of them
  SeedGameRand(7);
  std::set<int> picked;
  for (int k = 0; k < 400; ++k) {
    rig.SetCurrent(2);
    rig.PickDistantShot(scene);
    picked.insert(rig.Current());
  }
  EXPECT_EQ(*picked.begin(), 9);  // the seven nearest to shot 2 (2..8) are never taken
  EXPECT_EQ(*picked.rbegin(), 29);
  EXPECT_EQ(picked.size(), 21u);
  // Outside terrain mode only the arena shots, from the first fixed one on.
  scene.terrainMode = false;
  for (int k = 0; k < 50; ++k) {
    rig.SetCurrent(-1);
    rig.PickDistantShot(scene);
    EXPECT_GE(rig.Current(), 33);
  }
}

TEST_F(CameraTest, MoveTowardSpeedsUpWhenFarAndMixesByTheFrame) {
  ExpectVec(MoveToward({0, 0, 0}, {20, 0, 0}, 1.0f, 0.1f), 0.35f, 0, 0);   // ((20-10)/25+1) x 5 x 0.1
  ExpectVec(MoveToward({0, 0, 0}, {0, 4, 0}, 1.0f, 0.1f), 0, 0.25f, 0);    // 0.5 along, half mixed
  ExpectVec(MoveToward({0, 0, 0}, {0, 0, 0.1f}, 10.0f, 0.2f), 0, 0, 0.05f);  // lands; the mix caps at 0.1
  const xm::Vector3 slow = ExpSmoothSlow({0, 0, 0}, {10, 0, 0}, 1.0f / 60.0f);
  EXPECT_NEAR(slow.x, 0.05f, 1e-5f);
}

TEST_F(CameraTest, TrackShotsFallBackToTheSidePointsAndPushSidesApart) {
  CameraRig rig;
  ShotScene scene;
  scene.frameStep = scene.effectStep = 0.2f;
  scene.sidePoints[0] = {10, 0, 0};
  scene.sidePoints[1] = {0, 20, 0};
  RCamera& track = *rig.Shot(3);  // Track: Player Enemy
  track.Update(0.2f, scene);
  // No units: p1 the second side point and p2 the first, both raised by 16;
  // the middle target lands on 0.75 p1 + 0.25 p2 and is half mixed in.
  ExpectVec(track.mTargetMid, 1.25f, 7.5f, 8.0f);

  // The two groups closer than 5: the enemy point is pushed sideways, the
  // player point is replaced by the first side point.
  RCamera& close = *rig.Shot(3);
  close.mTargetMid = {0, 0, 0};
  scene.groups[TARGET_PLAYER] = {true, {0, 0, 0}, 1.0f};
  scene.groups[TARGET_ENEMY] = {true, {3, 0, 0}, 1.0f};
  close.Update(0.2f, scene);
  ExpectVec(close.mTargetMid, 2.375f, 0.39375f, 2.0f);
}

TEST_F(CameraTest, WithoutTheBaseArenaDynamicSettlesOnItsFixedHeading) {
  CameraRig rig;
  ShotScene scene;
  scene.arenaCentre = {64, 64, 2};
  rig.Reset(scene);
  EXPECT_EQ(rig.Current(), 39);  // outside terrain mode: the base pan
  EXPECT_EQ(GetCameraShared().arenaView, 6);
  RCamera& dynamic = *rig.Shot(38);
  EXPECT_FLOAT_EQ(dynamic.mHeading, 5.0f * 3.14159265f / 4.0f);
  EXPECT_EQ(dynamic.mBlend, 0.0f);
  EXPECT_TRUE(GetCameraShared().postLoad);  // the pans were reset
  // The base pan starts from its fixed state and flies in.
  ExpectVec(SoftPan::ForMode(SHOT_PAN_ORMHOLD).mCurrent, 0.32552084f, 0.40364575f, 0.0f);
  ExpectVec(rig.Shot(39)->mEyeRaw, 0, 32, 32);
  // The location camera took the shot-reset view.
  EXPECT_FLOAT_EQ(CLocCam::Get().mView.m[3][0], -30.6879f);

  // Terrain mode with the spin requested starts on the spin, its orbit 15
  // degrees past the side points' direction.
  scene.terrainMode = true;
  scene.requestSpin = true;
  scene.sidePoints[0] = {0, 0, 0};
  scene.sidePoints[1] = {0, 10, 0};
  rig.Reset(scene);
  EXPECT_EQ(rig.Current(), 1);
  EXPECT_NEAR(rig.Shot(1)->mTime, 35.0f, 1e-4f);  // atan2(1, 0) x 120 / 2 pi + 5
  ExpectVec(rig.Shot(1)->mEyeRaw, 120.0f, 5.0f, 16.0f);
}

TEST_F(CameraTest, TheCameraSectionHoldsBothPansAndTheViewIndex) {
  SoftPan::ForMode(SHOT_PAN_ORMHOLD).mTarget = {1.5f, 0.25f, 0.75f};
  SoftPan::ForMode(SHOT_MANUAL).mTimeC = 9.0f;
  GetCameraShared().arenaView = 4;
  unsigned char bytes[204] = {};
  SArc out(false, bytes, sizeof bytes);
  CameraRig::Serialise(out);
  ASSERT_FALSE(out.Failed());
  EXPECT_EQ(out.Cursor(), 204u);
  float first;
  std::memcpy(&first, bytes, 4);
  EXPECT_EQ(first, 1.5f);  // the base pan comes first
  Reset();
  SArc in(true, bytes, sizeof bytes);
  CameraRig::Serialise(in);
  EXPECT_EQ(SoftPan::ForMode(SHOT_PAN_ORMHOLD).mTarget.z, 0.75f);
  EXPECT_EQ(SoftPan::ForMode(SHOT_MANUAL).mTimeC, 9.0f);
  EXPECT_EQ(GetCameraShared().arenaView, 4);
}

TEST_F(CameraTest, SmoothStepAndTheEasing) {
  EXPECT_EQ(SmoothStep(-1.0f), 0.0f);
  EXPECT_EQ(SmoothStep(2.0f), 1.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(SmoothStep(0.5f), 0.5f);
  xm::Vector3 v = {0, 0, 0};
  ExpSmooth(1.0f / 60.0f, v, {10, 20, 0});
  ExpectVec(v, 0.5f, 1.0f, 0.0f);
}

TEST_F(CameraTest, TheManualPanBuildsItsMatrixAroundTheTarget) {
  SoftPanManual& pan = static_cast<SoftPanManual&>(SoftPan::ForMode(SHOT_MANUAL));
  RCamera shot("Manual", SHOT_MANUAL);
  pan.mCurrent = {0.0f, 0.0f, 0.0f};
  pan.BuildMatrix(shot);
  const float low[4][4] = {{1, 0, 0, 0}, {0, 0.5226872f, 0.8525245f, 0}, {0, 0.8525245f, -0.5226872f, 0},
                           {0, -20.4605885f, 12.5444935f, 1}};
  ExpectMatrix(pan.mMatrix, low);
  pan.mCurrent = {0.0f, 1.0f, 1.0f};
  shot.mTargetRaw = {5, 6, 7};
  pan.BuildMatrix(shot);
  const float high[4][4] = {{1, 0, 0, 0}, {0, 0.9854497f, 0.1699671f, 0}, {0, 0.1699671f, -0.9854497f, 0},
                            {5, -9.2970429f, 95.6904757f, 1}};
  ExpectMatrix(pan.mMatrix, high, 2e-4f);
}

TEST_F(CameraTest, APanUpdateZoomsByTheWheelAndTurnsAboutTheFocus) {
  SoftPan& pan = SoftPan::ForMode(SHOT_MANUAL);
  RCamera shot("Manual", SHOT_MANUAL);
  ShotScene scene;
  scene.frameStep = scene.effectStep = 0.01f;
  scene.wheelSteps = 30;
  pan.mTimeB = 20.0f;
  pan.Update(shot, 0.01f, scene);
  EXPECT_EQ(pan.mTarget.z, 1.0f);
  scene.wheelSteps = -40;
  pan.Update(shot, 0.01f, scene);
  EXPECT_EQ(pan.mTarget.z, 0.0f);
  scene.hudHoldsInput = true;
  scene.wheelSteps = 5;
  pan.Update(shot, 0.01f, scene);
  EXPECT_EQ(pan.mTarget.z, 0.0f);
  EXPECT_FLOAT_EQ(pan.mTimeA, 0.03f);

  // A quarter turn of heading turns the camera's eye about the focus.
  SoftPanManual& manual = static_cast<SoftPanManual&>(pan);
  manual.mIdle = 0.0f;
  shot.mTargetRaw = shot.mTargetMid = shot.mEyeRaw = {0, 0, 0};
  pan.mTarget = pan.mCurrent = {0.25f, 0.0f, 0.0f};
  scene.hudHoldsInput = false;
  scene.wheelSteps = 0;
  scene.frameStep = 0.0f;
  pan.Update(shot, 0.0f, scene);
  // Unturned the eye is at (0, -20.46, 12.54); turned by -90 degrees about z.
  ExpectVec(CGameCam::Row(pan.mMatrix, 3), -20.4605885f, 0.0f, 12.5444935f, 2e-3f);
}

TEST_F(CameraTest, AManualPanThatIsNotFiniteSnapsToTheBattle) {
  SoftPanManual& pan = static_cast<SoftPanManual&>(SoftPan::ForMode(SHOT_MANUAL));
  RCamera shot("Manual", SHOT_MANUAL);
  ShotScene scene;
  scene.sidePoints[0] = {0, 0, 0};
  scene.sidePoints[1] = {20, 40, 0};
  shot.mTargetMid = {NAN, 0, 0};
  pan.mIdle = 0.0f;
  GetCameraShared().postLoad = true;  // set, but the manual shot is not current
  pan.Input(shot, 0.0f, scene);
  EXPECT_FALSE(GetCameraShared().postLoad);
  ExpectVec(shot.mTargetRaw, 10, 20, 0);
  ExpectVec(shot.mEyeRaw, 10, 32.8f, 10.656f);

  // With enemies the focus leans a quarter toward them and the heading faces them.
  scene.groups[TARGET_ENEMY] = {true, {10, 30, 0}, 2.0f};
  shot.mTargetRaw = {INFINITY, 0, 0};
  pan.Input(shot, 0.0f, scene);
  ExpectVec(shot.mTargetRaw, 10, 22.5f, 0);
  ExpectVec(shot.mEyeRaw, 10, 28.9f, 5.328f);
  EXPECT_FLOAT_EQ(pan.mCurrent.x, -0.0625f);
  EXPECT_FLOAT_EQ(pan.mTarget.x, -0.0625f);

  // The first encounter has its own fixed place.
  scene.encounter = 1;
  pan.mCurrent.y = NAN;
  pan.Input(shot, 0.0f, scene);
  ExpectVec(shot.mEyeRaw, 62.22721f, 81.35861f, 15.410457f);
  ExpectVec(pan.mTarget, -0.828313f, 0.16253722f, 0.5f);
}

TEST_F(CameraTest, DragsTurnWithoutWrappingAndTiltWithinBounds) {
  SoftPan& pan = SoftPan::ForMode(SHOT_PAN_ORMHOLD);
  pan.mTarget = {0.0f, 0.5f, 0.5f};
  pan.Drag(2, 0.5f, 0.5f, true);
  pan.Drag(1, 0.7f, 0.6f, true);
  ExpectVec(pan.mTarget, 0.1f, 0.7f, 0.5f);
  for (int k = 0; k < 30; ++k) pan.Drag(1, 0.7f + 0.4f * (k + 1), 0.6f + 0.1f * (k + 1), true);
  EXPECT_NEAR(pan.mTarget.x, 6.1f, 1e-3f);  // past a full turn, never wrapped
  EXPECT_EQ(pan.mTarget.y, 1.0f);
  // The release was lost: the next event with the button up ends the drag.
  pan.Drag(1, 50.0f, 50.0f, false);
  pan.Drag(1, 60.0f, 60.0f, true);
  EXPECT_NEAR(pan.mTarget.x, 6.1f, 1e-3f);
}

TEST_F(CameraTest, TheBasePanDrawsANewStartEachResetOnceThereIsABase) {
  SoftPanOrmhold& pan = static_cast<SoftPanOrmhold&>(SoftPan::ForMode(SHOT_PAN_ORMHOLD));
  ShotScene scene;
  scene.baseFlag = true;
  SeedFxRand(3);
  const xm::Vector3 a = pan.StartState(scene), b = pan.StartState(scene);
  EXPECT_NE(a.x, b.x);
  for (const xm::Vector3& v : {a, b}) {
    EXPECT_GE(v.y, 0.27f);
    EXPECT_LT(v.y, 0.64f);
    EXPECT_GE(v.z, 0.5f);
    EXPECT_LT(v.z, 0.8f);
  }
  pan.SetTarget({0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f});
  EXPECT_EQ(pan.mTimeA, 0.0f);
  EXPECT_EQ(pan.mTimeB, 20.0f);
  EXPECT_EQ(pan.mTimeC, 20.0f);
  ExpectVec(pan.mTarget, 0.4f, 0.5f, 0.6f);
}

// The base pan's pose: the tilt runs along the two key curves, the zoom
// blends from the near curve to the far one, and the fly-in starts beyond
// the far curve (1.25) and settles over 3 seconds.
TEST_F(CameraTest, TheBasePanBlendsItsKeyPosesByTiltZoomAndFlyIn) {
  SoftPanOrmhold& pan = static_cast<SoftPanOrmhold&>(SoftPan::ForMode(SHOT_PAN_ORMHOLD));
  RCamera shot("Base", SHOT_PAN_ORMHOLD);
  // The first key of each curve: its eye and its look.
  const xm::Vector3 nearEye{63.8f, 37.0f, -15.4f}, farEye{60.7f, -37.9f, -18.8f};
  const xm::Vector3 nearLook = xm::Normalise(xm::Vector3{0.0296f, 0.767f, 0.64f});
  const xm::Vector3 farLook = xm::Normalise(xm::Vector3{0.0379f, 0.98f, 0.194f});
  const struct {
    float zoom, timeC;
    float blend;  // from the near curve (0) to the far one (1)
  } cases[] = {
      {0.0f, 10.0f, 0.0f},  // settled, fully zoomed in
      {1.0f, 10.0f, 1.0f},  // settled, fully zoomed out
      {0.5f, 3.0f, 0.25f},  // the zoom's square
      {0.0f, 0.0f, 1.25f},  // just reset: beyond the far curve
      {1.0f, 1.5f, 0.75f + 1.25f * 0.25f},
  };
  for (const auto& c : cases) {
    pan.mCurrent = {0.0f, 0.0f, c.zoom};
    pan.mTimeC = c.timeC;
    pan.BuildMatrix(shot);
    const xm::Matrix& m = pan.mMatrix;
    const xm::Vector3 eye = xm::Add(nearEye, xm::Scale(xm::Subtract(farEye, nearEye), c.blend));
    const xm::Vector3 look = xm::Normalise(xm::Add(nearLook, xm::Scale(xm::Subtract(farLook, nearLook), c.blend)));
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " timeC " << c.timeC);
    ExpectVec(CGameCam::Row(m, 3), eye.x, eye.y, eye.z, 1e-3f);
    ExpectVec(CGameCam::Row(m, 2), look.x, look.y, look.z, 1e-4f);
    // Level and unrolled: the right axis lies in the ground plane.
    const xm::Vector3 right = CGameCam::Row(m, 0), up = CGameCam::Row(m, 1);
    EXPECT_NEAR(xm::Length(right), 1.0f, 1e-4f);
    EXPECT_NEAR(right.z, 0.0f, 1e-5f);
    EXPECT_NEAR(xm::Dot(up, CGameCam::Row(m, 2)), 0.0f, 1e-4f);
    EXPECT_GT(up.z, 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
  }
  // Tilted all the way up, fully zoomed in and settled: the near curve at
  // 0.6, the blend of its keys 0 to 1 at 0.84 and 1 to 2 at 0.36 by 0.648.
  pan.mCurrent = {0.0f, 1.0f, 0.0f};
  pan.mTimeC = 10.0f;
  pan.BuildMatrix(shot);
  ExpectVec(CGameCam::Row(pan.mMatrix, 3), 63.798944f, 44.867776f, 21.854336f, 1e-3f);
}

// Outside the terrain the base pan is the shot the location camera takes
// between battles: a frame of it leaves a whole camera, not a bare eye.
TEST_F(CameraTest, ABasePanFrameGivesTheLocationCameraAWholeView) {
  SoftPan& pan = SoftPan::ForMode(SHOT_PAN_ORMHOLD);
  RCamera shot("Base", SHOT_PAN_ORMHOLD);
  ShotScene scene;
  scene.frameStep = scene.effectStep = 0.01f;
  pan.mCurrent = pan.mTarget = {0.25f, 0.5f, 0.5f};
  pan.mTimeB = pan.mTimeC = 20.0f;
  pan.Update(shot, 0.01f, scene);
  shot.Apply(scene);
  const CLocCam& cam = CLocCam::ForTerrainMode(false);
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(xm::Length(CGameCam::Row(cam.mCamera, r)), 1.0f, 1e-3f) << r;
  // The inverse is the view: the eye maps to the origin.
  const xm::Vector3 eye = CGameCam::Row(cam.mCamera, 3);
  const xm::Matrix& v = cam.mView;
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(eye.x * v.m[0][c] + eye.y * v.m[1][c] + eye.z * v.m[2][c] + v.m[3][c], 0.0f, 1e-2f) << c;
}

}  // namespace
