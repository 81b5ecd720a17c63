// The coded scenes' own drawing on the OpenGL device with the shipped effect
// and models, written under $ORMHOLD_TEST_OUTPUT/cutscenes/ for a person to
// look at: the first landing's ship at its crash site with its engine
// flame, the launch of the Ormhold halfway up with its dust and rock ring,
// its dust pass alone, the opening's lander in its two poses, and the
// mechanists' siege of it.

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
#include "battle/view/AnimEditorLinks.h"
#include "cutscenes/EngineFlame.h"
#include "cutscenes/FirstMission.h"
#include "cutscenes/LaunchDust.h"
#include "cutscenes/SceneStructures.h"
#include "cutscenes/Scenes.h"
#include "platform/gfx/Effect.h"
#include "platform/os/CRand.h"
#include "support/GLContext.h"
#include "terrain/view/ArenaShip.h"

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
  // The dust cloud is the sky scene's puffs blended over the base, not
  // black squares.
  int black = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      black += p.r + p.g + p.b < 40;
    }
  EXPECT_LT(black, 400) << "the dust's puffs drawn from their sheet";
}

// The launch's second pass alone over the sky: the dust over the six parts
// blends with what lies behind it (the sky shows through), where the old
// opaque pass blacked the base out; and the launch sets the interface's
// fader.
TEST_F(ScenePicturesGL, TheLaunchsDustPassBlendsOverTheBaseAndTheInterfaceFades) {
  if (!mDevice) return;
  const Vec3 base = CityRing::Centre();
  const Vec3 at(base.x, base.y, base.z + LaunchRise(0.6f));
  Begin(Vec3(base.x + 10, base.y - 70, base.z + 28), Vec3(base.x, base.y, base.z + 6));
  DrawOrmholdDust(at, 0.0f);
  const gfx::ReadbackImage img = EndAndReadBack("cutscenes", "launch-dust-pass");
  // Opaque, the pass would cover the base in one flat colour far from the
  // sky's; blended, most of it keeps much of the sky behind it.
  int covered = 0, dark = 0, skyShows = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      const int d = std::abs(p.r - 0x6E) + std::abs(p.g - 0x8C) + std::abs(p.b - 0xB4);
      if (d <= 6) continue;
      ++covered;
      dark += p.r + p.g + p.b < 90;
      skyShows += d < 150;
    }
  EXPECT_GT(covered, 2000) << "the dust over the parts";
  EXPECT_LT(dark, covered / 20) << "the pass does not black the base out";
  EXPECT_GT(skyShows, covered / 2) << "the sky behind shows through the dust (" << skyShows << " of " << covered << ")";

  // The fader over the interface at two heights of the launch, and its
  // second pass drawn with the dust technique.
  std::array<bool, kLaunchExplosions> armed{};
  const struct {
    float progress, fader;
  } rows[] = {{0.5f, 1 - 0.004096f}, {0.75f, 1 - 0.117649f}};
  for (const auto& r : rows) {
    Begin(Vec3(base.x + 10, base.y - 70, base.z + 28), Vec3(base.x, base.y, base.z + 6));
    LaunchScene(r.progress, 0.05f, armed);
    EndAndReadBack();
    float fader = -1;
    ASSERT_EQ(Gfx::GetEffect()->GetFloats("gUIFader", &fader, 1), 1);
    EXPECT_NEAR(fader, r.fader, 1e-5f) << r.progress;
  }
  SetUIFader(1.0f);
}

// The lander over the arena through the program's actor drawer: the
// opening's flight pose (its draw flag set from 32 s) turns it about z
// last.
CUTSCENE_INTRO_1 gIntro;
void IntroPlace(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) {
  gIntro.PlaceLander(offset, rotation, scale, flag);
}

TEST_F(ScenePicturesGL, TheOpeningsLanderTurnsAboutZLastOnceItsFlagIsSet) {
  if (!mDevice) return;
  ASSERT_NE(GetAnimEditorLinks().drawActor, nullptr);
  const Vec3 centre = CityRing::Centre();
  ShipInputs in;
  in.place = &IntroPlace;
  in.draw = GetAnimEditorLinks().drawActor;
  in.centre = centre;
  in.parked = true;
  in.cutscene = true;
  in.speedLevel = 0;
  in.shipSlot = 18;
  const float times[2] = {20.0f, 40.0f};
  xm::Matrix drawn[2];
  for (int k = 0; k < 2; ++k) {
    gIntro.mTime = times[k];
    Begin(Vec3(centre.x + 3, centre.y - 9, centre.z + 3), centre);
    ArenaShip::Render(in);
    EndAndReadBack("cutscenes", k ? "lander-flight-pose" : "lander-parked-pose");
    drawn[k] = ArenaShip::ShipMatrix();
  }
  // The parked pose (-98, 0, 90) turned z, y, x; at 40 s the same angles
  // with z a further 90 turned and taken last, scale a quarter.
  const float scale = 0.2262931f * 4.5f;
  const float rz[2] = {90.0f, 180.0f}, s[2] = {scale, scale * 0.25f};
  for (int k = 0; k < 2; ++k) {
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::PushMatrix();
    Gfx::LoadIdentity();
    Gfx::TranslateVec(centre);
    if (k == 0) Gfx::Rotate(rz[k], 0, 0, 1);
    Gfx::Rotate(0.0f, 0, 1, 0);
    Gfx::Rotate(-98.0f, 1, 0, 0);
    if (k == 1) Gfx::Rotate(rz[k], 0, 0, 1);
    Gfx::Scale(s[k], s[k], s[k]);
    const xm::Matrix want = Gfx::GetWorldMatrix();
    Gfx::PopMatrix();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(drawn[k].m[i][j], want.m[i][j], 1e-3f) << k << " " << i << j;
  }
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
