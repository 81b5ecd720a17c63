// The weapon effects and the smoke as a battle shows them: a Jungle
// battleground drawn through the arena scene on the OpenGL device at
// 1280 x 720, with the effect manager and the particle system the renderer
// core makes, as the game's. Every controller family fires across the view
// from the battle camera: direct fire (rifle, shotgun, machine gun, sniper,
// sonic wave, laser, railgun, muzzle flash, zero ray), arcing launchers (mortar,
// grenade, cannon, rockets, homing rockets, torpedo, smoke and poison
// shells, smoke ring), twisting bolts (vortex, plasma, storm) and
// lightning, in flight and where they land; then smoke and poison clouds
// over the ground. The images go to $ORMHOLD_TEST_OUTPUT/effects/ for a
// person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "BattleDeviceTest.h"
#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/RArena.h"
#include "battle/view/ArenaScene.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/puffs/PuffBursts.h"
#include "effects/puffs/PuffTypes.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXShot.h"
#include "effects/weapons/FXShotOwner.h"
#include "platform/os/CRand.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/GroundShading.h"
#include "terrain/view/RockSet.h"
#include "terrain/view/Water.h"
#include "support/LandingOwner.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
xm::Vector3 gEye{0, 0, 0};

using testsupport::LandingOwner;

class WeaponsOverBattlegroundGL : public BattleDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("weapons test", kWidth, kHeight); }

  void SetUp() override {
    // The effects draw their sway and flicker from the game's and the
    // effects' generators: each test starts them afresh, so that its
    // pictures do not depend on what the tests before it drew.
    SeedGameRand(42);
    SeedFxRand(42);
    os::CSRand(1);
    OpenDevice(kWidth, kHeight);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(FXMgr::Get(), nullptr) << "the renderer core makes the effect manager";
    ASSERT_NE(ParticleSystem::Get(), nullptr) << "the renderer core makes the particle system";
    ASSERT_EQ(LoadOrSavePuffs(true), 0);
    InitNoise();
    RArena::InstallLocationApplier();
    EnvPresets::Init();
    BattleCameraLinks links;
    links.locationEye = [] { return gEye; };
    SetBattleCameraLinks(links);
    ParticleSystem::ClearAll();

    int location = -1;
    for (int i = 0; i < 212 && location < 0; ++i) {
      GenCtx ctx;
      ctx.Randomise(i, true);
      if (ctx.Config.RigMode == "Jungle" && !ctx.Rain) location = i;
    }
    ASSERT_GE(location, 0);
    GenCtx ctx;
    ctx.Seed = location;
    RArena::Get()->Setup(&ctx);
    ASSERT_EQ(RArena::Get()->mTerrainFlag, 1);

    // The battle camera (pitched 117 degrees, turned 60 about z) 40 units
    // from a point between the player's entrance and the map's middle; the
    // shots cross the view along the camera's right at three depths.
    RArena& arena = *RArena::Get();
    const Vec3& main = arena.mPlayerMain;
    mFocus = Vec3(0.5f * (main.x + 64.0f), 0.5f * (main.y + 64.0f), 0.0f);
    mFocus.z = arena.GroundHeightAt(mFocus);
    xm::Vector3 look;
    gEye = BattleEye(mFocus, 40.0f, &look);
    const float flat = std::sqrt(look.x * look.x + look.y * look.y);
    mAhead = Vec3(look.x / flat, look.y / flat, 0.0f);
    mRight = Vec3(-mAhead.y, mAhead.x, 0.0f);
    mGround = Draw("battle-weapons-ground");
  }
  void TearDown() override {
    if (FXMgr* fx = FXMgr::Get()) fx->ClearShots();
    for (int i = 0; i < FXL_COUNT; ++i) FXClearList(i);
    ParticleSystem::ClearAll();
    SetBattleCameraLinks(BattleCameraLinks{});
    EnvPresets::Shutdown();
    RArena::RemoveLocationApplier();
    CWater::Get().ReleaseMesh();
    Foliage::Get().Clear();
    RockSet::Get().Clear();
    CloseDevice();
  }

  // A point on the ground of the view, raised by up.
  Vec3 OnGround(float across, float ahead, float up) const {
    Vec3 p = At(across, ahead, 0.0f);
    p.z = RArena::Get()->GroundHeightAt(p) + up;
    return p;
  }
  // A point of the view: across (to the right), ahead (away from the
  // camera) and up from the focus.
  Vec3 At(float across, float ahead, float up) const {
    return Vec3(mFocus.x + mRight.x * across + mAhead.x * ahead, mFocus.y + mRight.y * across + mAhead.y * ahead,
                mFocus.z + up);
  }
  FXShot* Fire(int type, const Vec3& from, const Vec3& to, int value = 0, FXShotOwner* owner = nullptr) {
    return FXMgr::Get()->Fire(type, &from, &to, owner, value);
  }
  // Shots and particles together in thirtieths of a second.
  void Step(float seconds) {
    const int steps = int(seconds * 30.0f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      FXMgr::Get()->Update(1.0f / 30.0f);
      ParticleSystem::Get()->Update(1.0f / 30.0f);
    }
  }

  // One frame of the scene pass as the shell draws it (its closing pass
  // draws the shots); the picture goes to effects/<file>.png.
  gfx::ReadbackImage Draw(const std::string& file) {
    mClockMs += 50;
    GameClock::Step(mClockMs, false, false);
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1, 0);
    LoadView(gEye, mFocus, 1.0f, float(kWidth) / float(kHeight), 700.0f);
    mView = Gfx::GetViewMatrix();
    mProjection = Gfx::GetProjectionMatrix();
    GroundShading::Render(false, 47.5, [] { ArenaScene::Render(); });
    return EndAndReadBack("effects", file);
  }

  // The pixel a world point is seen at (rows from the top).
  void PixelOf(const Vec3& p, int& x, int& y) const {
    const xm::Matrix& v = mView;
    const xm::Matrix& pr = mProjection;
    float a[4] = {p.x, p.y, p.z, 1.0f}, b[4], c[4];
    for (int j = 0; j < 4; ++j) b[j] = a[0] * v.m[0][j] + a[1] * v.m[1][j] + a[2] * v.m[2][j] + a[3] * v.m[3][j];
    for (int j = 0; j < 4; ++j) c[j] = b[0] * pr.m[0][j] + b[1] * pr.m[1][j] + b[2] * pr.m[2][j] + b[3] * pr.m[3][j];
    x = int((c[0] / c[3] * 0.5f + 0.5f) * kWidth);
    y = int((0.5f - c[1] / c[3] * 0.5f) * kHeight);
  }
  // The summed (r, g, b) of a box of half-size h about the point, averaged.
  double Around(const gfx::ReadbackImage& img, const Vec3& p, int h = 6) {
    int x, y;
    PixelOf(p, x, y);
    x = std::clamp(x, h, kWidth - h - 1), y = std::clamp(y, h, kHeight - h - 1);
    double sum = 0;
    for (int j = y - h; j <= y + h; ++j)
      for (int i = x - h; i <= x + h; ++i) {
        const testsupport::Rgba px = testsupport::At(img, i, j);
        sum += px.r + px.g + px.b;
      }
    return sum / double((2 * h + 1) * (2 * h + 1));
  }
  // How far the picture strays from the plain battleground about the point.
  double Change(const gfx::ReadbackImage& img, const Vec3& p, int h = 6) const {
    int x, y;
    PixelOf(p, x, y);
    x = std::clamp(x, h, kWidth - h - 1), y = std::clamp(y, h, kHeight - h - 1);
    double sum = 0;
    for (int j = y - h; j <= y + h; ++j)
      for (int i = x - h; i <= x + h; ++i) {
        const testsupport::Rgba a = testsupport::At(img, i, j), b = testsupport::At(mGround, i, j);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      }
    return sum / double((2 * h + 1) * (2 * h + 1));
  }

  Vec3 mFocus, mAhead, mRight;
  xm::Matrix mView, mProjection;
  gfx::ReadbackImage mGround;
  uint32_t mClockMs = 1000;
};

TEST_F(WeaponsOverBattlegroundGL, DirectFireInFlight) {
  Fire(FX_RIFLE, At(-14, -18, 4), At(14, -18, 4));
  Fire(FX_SHOTGUN, At(-14, -15, 4), At(14, -15, 4));
  Fire(FX_MACHINEGUN, At(-14, -12, 4.5f), At(14, -12, 4.5f));
  Fire(FX_SNIPER, At(-14, -9, 5), At(14, -9, 5));
  Fire(FX_SONIC, At(14, -6, 5), At(-14, -6, 5));
  Fire(FX_LASER, At(-12, -3, 6), At(12, -3, 5));
  Fire(FX_RAILGUN, At(-12, 0, 6), At(12, 0, 6));
  Fire(FX_MUZZLEFLASH, At(-14, -18, 4), At(14, -18, 4));
  Fire(FX_ZERORAY, OnGround(-12, -22, 3), OnGround(12, -22, 3));
  Step(0.06f);
  const gfx::ReadbackImage img = Draw("battle-weapons-direct-fire");
  // The railgun's bolt is complete at once, from end to end; the laser's beam too.
  for (float across : {-8.0f, 0.0f, 8.0f}) {
    EXPECT_GT(Change(img, At(across, 0, 6), 3), 10.0) << "railgun at " << across;
    EXPECT_GT(Change(img, At(across, -3, 5.5f - across / 24.0f), 3), 10.0) << "laser at " << across;
  }
  Step(0.5f);
  const gfx::ReadbackImage later = Draw("battle-weapons-direct-fire-0.56s");
  // A rifle round 0.56 s in, 14 units along at 25 a second: its glowing head.
  const Vec3 head = At(-14 + 25 * 0.56f, -18, 4);
  EXPECT_GT(Around(later, head, 3), Around(mGround, head, 3) + 20);
  // The zero ray's puffs stream from its source along the ray.
  EXPECT_GT(Change(later, OnGround(-7, -22, 5), 20), 3.0) << "zero ray";
}

TEST_F(WeaponsOverBattlegroundGL, ArcingShellsInFlightAndWhereTheyLand) {
  LandingOwner owner;
  FXShot* mortar = Fire(FX_MORTAR, At(-14, -16, 2), At(6, -16, 0), 0, &owner);
  Fire(FX_GRENADELAUNCHER, At(-14, -12, 2), At(-2, -12, 0), 0, &owner);
  Fire(FX_CANNON, At(14, -9, 2), At(-6, -9, 0), 0, &owner);
  Fire(FX_ROCKETLAUNCHER, At(14, -6, 3), At(-4, -4, 1), 0, &owner);
  Fire(FX_HOMINGROCKET, At(-12, -2, 3), At(10, -2, 1), 1, &owner);
  Fire(FX_TORPEDO, At(-12, 1, 2), At(8, 1, 1), 0, &owner);
  Fire(FX_SMOKELAUNCHER, At(14, -20, 2), At(8, -18, 0), 0, &owner);
  Fire(FX_POISONLAUNCHER, At(-14, -20, 2), At(-8, -18, 0), 0, &owner);
  Fire(FX_DONUT, At(0, -22, 2), At(4, -22, 0), 0, &owner);
  ASSERT_NE(mortar, nullptr);
  const float flight = mortar->mDuration;
  Step(flight / 2.0f);
  const gfx::ReadbackImage mid = Draw("battle-weapons-arcs-midflight");
  // The smoke strands over the mortar's rising path stand out from the ground.
  const Vec3 shell = mortar->mPosition;
  EXPECT_GT(Change(mid, Vec3(shell.x - mRight.x * 2, shell.y - mRight.y * 2, shell.z), 4), 12.0);
  Step(flight / 2.0f + 0.15f);
  Fire(FX_BOMB, At(-6, -6, 0.2f), At(-6, -6, 0.2f), 0, &owner);
  Step(0.1f);
  const gfx::ReadbackImage landed = Draw("battle-weapons-impacts");
  // The mortar's fireball over its target.
  EXPECT_GT(Around(landed, At(6, -16, 1), 8), Around(mGround, At(6, -16, 1), 8) + 40);
  Step(2.0f);
  Draw("battle-weapons-impacts-2s");
}

TEST_F(WeaponsOverBattlegroundGL, TwistingBoltsAndLightning) {
  // Each bolt flies 3 units over the ground in the middle of its path.
  const auto over = [this](float ahead) { return OnGround(0, ahead, 3).z - mFocus.z; };
  FXShot* vortex = Fire(FX_VORTEX, At(-14, -20, over(-20)), At(14, -20, over(-20)));
  FXShot* plasma = Fire(FX_PLASMA, At(-14, -16, over(-16)), At(14, -14, over(-16)));
  FXShot* storm = Fire(FX_STORMSTAFF, At(14, -11, over(-11)), At(-14, -11, over(-11)));
  Step(0.8f);
  const gfx::ReadbackImage img = Draw("battle-weapons-twisters");
  for (const FXShot* shot : {vortex, plasma, storm}) {
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(Change(img, shot->mPosition, 8), 10.0) << FXTypeName(shot->mType);
  }
  FXMgr::Get()->ClearShots();
  Fire(FX_LIGHTNING_NATURAL, At(2, -8, 45), At(0, -12, 0));
  Step(0.03f);
  const gfx::ReadbackImage bolt = Draw("battle-weapons-lightning");
  // The bolt's glow lights the ground about its foot.
  EXPECT_GT(Around(bolt, At(0, -12, 0), 30), Around(mGround, At(0, -12, 0), 30) + 20);
}

TEST_F(WeaponsOverBattlegroundGL, SmokeAndPoisonOverTheGround) {
  PuffBursts::SpawnSmokeCloud(OnGround(-6, -14, 0), 5.0f, 24, 20.0f);
  PuffBursts::SpawnPoisonCloud(OnGround(7, -10, 0), 4.0f, 16, 20.0f);
  Step(2.0f);
  const gfx::ReadbackImage img = Draw("battle-smoke");
  EXPECT_GT(Change(img, OnGround(-6, -14, 1.5f), 20), 15.0) << "the smoke cloud";
  EXPECT_GT(Change(img, OnGround(7, -10, 1.5f), 20), 15.0) << "the poison cloud";
  // Away from the clouds the battleground is as it was.
  EXPECT_LT(Change(img, OnGround(-30, 30, 0), 10), 3.0);
}

}  // namespace
