// The coded scenes' own drawing on the OpenGL device with the shipped effect
// and models, written under $ORMHOLD_TEST_OUTPUT/cutscenes/ for a person to
// look at: the first landing's ship at its crash site with its engine
// flame, the launch of the Ormhold halfway up with its dust and rock ring,
// and the mechanists' siege of it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

// The device fixture reads the drawing layer's codes and techniques.
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
// clang-format off
#include "BattleDeviceTest.h"
// clang-format on
#include "battle/CityRing.h"
#include "cutscenes/EngineFlame.h"
#include "cutscenes/FirstMission.h"
#include "cutscenes/LaunchDust.h"
#include "cutscenes/SceneStructures.h"
#include "platform/gfx/Effect.h"
#include "platform/os/CRand.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 640, kH = 360;
constexpr uint32_t kSky = 0xFF6E8CB4u;

class ScenePicturesGL : public BattleDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("scene pictures", kW, kH); }
  void SetUp() override {
    OpenDevice(kW, kH, true);
    ASSERT_FALSE(HasFatalFailure());
    os::CSRand(5);
  }
  void TearDown() override { CloseDevice(); }

  void Begin(const Vec3& eye, const Vec3& focus) {
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kW, kH, 0, 1});
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, kSky, 1, 0);
    LoadView(eye, focus, 0.8f, float(kW) / kH, 800);
    gfx::Effect* fx = Gfx::GetEffect();
    const float sun[4] = {-0.3f, 0.5f, -0.8f, 0}, e[4] = {eye.x, eye.y, eye.z, 1}, white[4] = {1, 1, 1, 1};
    const float ambient[4] = {0.45f, 0.45f, 0.45f, 1}, noFog[4] = {0, 0, 0, 0};
    fx->SetVector("lhtDir", sun);
    fx->SetVector("g_vEye", e);
    fx->SetVector("gModelCol", white);
    fx->SetVector("gSkyAmbi", ambient);
    fx->SetVector("gDifCol", white);
    fx->SetVector("fog", noFog);
  }
  // Pixels of the box that are not the sky, and those that are flame-like
  // (red well above blue).
  static void Count(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, int& ink, int& fire) {
    ink = fire = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        ink += std::abs(p.r - 0x6E) + std::abs(p.g - 0x8C) + std::abs(p.b - 0xB4) > 24;
        fire += p.r > 170 && p.r > p.b + 80;
      }
  }
};

TEST_F(ScenePicturesGL, TheFirstLandingsShipAtItsCrashSiteWithItsEngineFlame) {
  if (!mDevice) return;
  Vec3 ship, angles;
  PlayerShipPose(0, ship, angles);
  Begin(Vec3(ship.x + 4, ship.y - 26, ship.z + 9), ship);
  DrawPlayerShipPath(0);
  // The engine under the ship's tail, burning at three quarters.
  xm::Matrix engine = xm::Identity();
  engine.m[0][0] = engine.m[1][1] = engine.m[2][2] = 0.6f;
  engine.m[3][0] = ship.x, engine.m[3][1] = ship.y - 2.0f, engine.m[3][2] = ship.z + 1.0f;
  EngineFlame::Get().Place(engine, 0.75f);
  const gfx::ReadbackImage img = EndAndReadBack("cutscenes", "first-landing-ship-and-flame");
  int ink = 0, fire = 0;
  Count(img, kW / 4, kH / 6, 3 * kW / 4, 5 * kH / 6, ink, fire);
  EXPECT_GT(ink, 3000) << "the ship stands out from the sky";
  EXPECT_GT(fire, 200) << "the flame burns red and yellow";
}

TEST_F(ScenePicturesGL, TheLaunchHalfwayWithItsDustAndRockRing) {
  if (!mDevice) return;
  const Vec3 base = CityRing::Centre();
  Begin(Vec3(base.x + 10, base.y - 70, base.z + 28), Vec3(base.x, base.y, base.z + 6));
  std::array<bool, kLaunchExplosions> armed{};
  ArmLaunchExplosions(armed);
  LaunchDust::Get().Reset();
  // A few frames, so the dust has moved and aged.
  for (int i = 0; i < 3; ++i) {
    if (i < 2) mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, kSky, 1, 0);
    LaunchScene(0.55f + 0.02f * float(i), 0.1f, armed);
  }
  const gfx::ReadbackImage img = EndAndReadBack("cutscenes", "launch-halfway");
  int ink = 0, fire = 0;
  Count(img, kW / 4, kH / 8, 3 * kW / 4, 7 * kH / 8, ink, fire);
  EXPECT_GT(ink, 8000) << "the rising base, its dust and rocks";
}

TEST_F(ScenePicturesGL, TheMechanistsSiegeRingsTheOrmhold) {
  if (!mDevice) return;
  const Vec3 base = CityRing::Centre();
  const Vec3 at(base.x + 4, base.y + 16, base.z + 12);
  Begin(Vec3(at.x + 20, at.y - 90, at.z + 40), at);
  EXPECT_TRUE(SiegeScene(kSiegeMechanist, false));
  const gfx::ReadbackImage img = EndAndReadBack("cutscenes", "siege-mechanist");
  int ink = 0, fire = 0;
  Count(img, 0, 0, kW, kH, ink, fire);
  EXPECT_GT(ink, 8000) << "the base and its ring of siege pieces";
}

}  // namespace
