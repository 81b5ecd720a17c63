// Battles as the battle camera sees them, drawn through the arena scene on
// the OpenGL device at 1280 x 720 with the shipped effect and presets: a
// Jungle battleground and a battle in rain, with the sky band, the ground,
// the rocks along the walls, the enemy base and the weather. The images go
// to $ORMHOLD_TEST_OUTPUT/battle/ for a person to look at.

#include <gtest/gtest.h>

#include "effects/lights/TransientLights.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/clock/GameClock.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "BattleDeviceTest.h"
#include "support/GLContext.h"
#include "battle/BattleCameraLinks.h"
#include "battle/RArena.h"
#include "battle/view/ArenaScene.h"
#include "battle/view/CloudPuffs.h"
#include "battle/view/FloatingBase.h"
#include "battle/CityRing.h"
#include "battle/RBattle.h"
#include "terrain/view/ArenaShip.h"
#include "strategy/base/RModule.h"
#include "support/RuleWorld.h"
#include "strategy/base/Player.h"
#include "battle/view/Weather.h"
#include "core/data/DebugOpts.h"
#include "terrain/view/RockSet.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/GroundShading.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/TerrainDraw.h"
#include "terrain/view/Water.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;
xm::Vector3 gEye{0, 0, 0};

class ArenaSceneGL : public BattleDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("battle test", kWidth, kHeight); }

  void SetUp() override {
    OpenDevice(kWidth, kHeight);
    ASSERT_FALSE(HasFatalFailure());
    InitNoise();
    RArena::InstallLocationApplier();
    EnvPresets::Init();
    BattleCameraLinks links;
    links.locationEye = [] { return gEye; };
    SetBattleCameraLinks(links);
  }
  void TearDown() override {
    SetBattleCameraLinks(BattleCameraLinks{});
    EnvPresets::Shutdown();
    RArena::RemoveLocationApplier();
    CWater::Get().ReleaseMesh();
    Foliage::Get().Clear();
    RockSet::Get().Clear();
    CloseDevice();
  }

  // The first location whose settings match.
  template <typename Pick>
  static int LocationWhere(Pick pick) {
    for (int i = 0; i < 212; ++i) {
      GenCtx ctx;
      ctx.Randomise(i, true);
      if (pick(ctx)) return i;
    }
    return -1;
  }

  // The battle camera's angle (pitched 117 degrees, turned 60 about z) over
  // a point between the player's entrance and the middle of the map; the
  // last frame goes to the file unless its name is empty.
  gfx::ReadbackImage Draw(const std::string& file, int frames, float distance = 40.0f) {
    RArena& arena = *RArena::Get();
    const Vec3& main = arena.mPlayerMain;
    Vec3 focus(0.5f * (main.x + 64.0f), 0.5f * (main.y + 64.0f), 0.0f);
    focus.z = arena.GroundHeightAt(focus);
    gEye = BattleEye(focus, distance);
    for (int frame = 0; frame < frames; ++frame) {
      // Frames 50 ms apart: the weather bands stand still while no time passes.
      mClockMs += 50;
      GameClock::Step(mClockMs, false, false);
      mDevice->BeginScene();
      mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
      mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1, 0);
      LoadView(gEye, focus, 1.0f, float(kWidth) / float(kHeight), 700.0f);
      // Through the scene pass as the shell draws it, the cloud shadows of
      // a play time at which they stand at full strength.
      GroundShading::Render(false, 47.5 + 0.05 * frame, [] { ArenaScene::Render(); });
      if (frame + 1 < frames) mDevice->EndScene();
    }
    return EndAndReadBack("battle", file);
  }

  static size_t Shades(const gfx::ReadbackImage& img, int y0, int y1) {
    std::map<int, int> shades;
    for (int y = y0; y < y1; y += 4)
      for (int x = 0; x < kWidth; x += 4) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        ++shades[(p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16];
      }
    return shades.size();
  }

  uint32_t mClockMs = 1000;
};

TEST_F(ArenaSceneGL, AJungleBattlegroundWithItsRocksAndTheEnemyBase) {
  const int location = LocationWhere([](const GenCtx& c) { return c.Config.RigMode == "Jungle" && !c.Rain; });
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  RArena::Get()->Setup(&ctx);
  ASSERT_EQ(RArena::Get()->mTerrainFlag, 1);
  EXPECT_FALSE(RockSet::Get().Records().empty());
  const gfx::ReadbackImage img = Draw("JungleBattle", 2);
  EXPECT_GT(Shades(img, kHeight / 2, kHeight), 20u) << "the ground is not one flat colour";
}

// An explosion's flash lights the ground round it: the frame's free point
// lights reach the scene's shader. The same view with a flash spawned at
// its focus is brighter and redder there than without, and no brighter far
// from it.
TEST_F(ArenaSceneGL, AFlashLightsTheGroundRoundIt) {
  const int location = LocationWhere([](const GenCtx& c) { return c.Config.RigMode == "Jungle" && !c.Rain; });
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  RArena::Get()->Setup(&ctx);
  TransientLights::Get().ResetAll();
  const auto centreMean = [](const gfx::ReadbackImage& img, int x0, int y0, int size) {
    double r = 0.0, g = 0.0;
    int n = 0;
    for (int y = y0; y < y0 + size; ++y)
      for (int x = x0; x < x0 + size; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        r += p.r, g += p.g, ++n;
      }
    return std::pair<double, double>{r / n, g / n};
  };
  const gfx::ReadbackImage dark = Draw("", 1);
  const RArena& arena = *RArena::Get();
  Vec3 focus(0.5f * (arena.mPlayerMain.x + 64.0f), 0.5f * (arena.mPlayerMain.y + 64.0f), 0.0f);
  focus.z = arena.GroundHeightAt(focus);
  ASSERT_GE(TransientLights::Get().Spawn(focus, 2.0f, 0xFFFF8844u), 0);
  const gfx::ReadbackImage lit = Draw("FlashOnTheGround", 1);
  const auto [darkRed, darkGreen] = centreMean(dark, kWidth / 2 - 20, kHeight / 2 - 20, 40);
  const auto [litRed, litGreen] = centreMean(lit, kWidth / 2 - 20, kHeight / 2 - 20, 40);
  EXPECT_GT(litRed, darkRed + 20.0) << darkRed << " " << litRed;
  EXPECT_GT(litRed - darkRed, litGreen - darkGreen);
  const auto [farDark, farDarkGreen] = centreMean(dark, 4, 4, 24);
  const auto [farLit, farLitGreen] = centreMean(lit, 4, 4, 24);
  EXPECT_NEAR(farLit, farDark, 3.0);
}

// The arenas outlive the device: once it goes, the same battleground set
// up again on the next device is drawn as before, its ground lit and not
// black for a land texture or buffers made on the device that went.
TEST_F(ArenaSceneGL, TheSameBattlegroundOnTheNextDeviceIsDrawnAsBefore) {
  const int location = LocationWhere([](const GenCtx& c) { return c.Config.RigMode == "Jungle" && !c.Rain; });
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  RArena::Get()->Setup(&ctx);
  auto darkGround = [](const gfx::ReadbackImage& img) {
    int n = 0;
    for (int y = kHeight / 2; y < kHeight; y += 4)
      for (int x = 0; x < kWidth; x += 4) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b < 30;
      }
    return n;
  };
  const int first = darkGround(Draw("", 2));
  CloseDevice();
  OpenDevice(kWidth, kHeight);
  ASSERT_FALSE(HasFatalFailure());
  // Drawn on the new device before any new set-up: the map still stands,
  // its mesh uploads again instead of drawing the gone device's buffers.
  const int standing = darkGround(Draw("", 2));
  EXPECT_LT(standing, first + kWidth * kHeight / 16 / 50) << first << " dark before, " << standing << " standing";
  GenCtx again;
  again.Seed = location;
  RArena::Get()->Setup(&again);
  const int second = darkGround(Draw("JungleBattleNextDevice", 2));
  EXPECT_LT(second, first + kWidth * kHeight / 16 / 50) << first << " dark before, " << second << " after";
}

TEST_F(ArenaSceneGL, ABattleInRainShowsTheRainBands) {
  const int location = LocationWhere([](const GenCtx& c) { return c.Rain && c.Whistle; });
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  RArena::Get()->Setup(&ctx);
  ASSERT_TRUE(RArena::Get()->mGenCtx.Rain);
  const gfx::ReadbackImage img = Draw("RainBattle", 6);
  EXPECT_GT(Shades(img, kHeight / 2, kHeight), 20u);
}

TEST_F(ArenaSceneGL, ACityBattleInTheOpenFieldShowsTheSkySceneOfCloudPuffs) {
  GenCtx ctx;
  ctx.Terrain = false;
  ctx.City = true;
  ctx.CloudBall = false;
  RArena::Get()->Setup(&ctx);
  ASSERT_EQ(RArena::Get()->mTerrainFlag, 0);
  ASSERT_EQ(CloudPuffs::Get().mPuffs.size(), 4800u) << "the set-up builds the sky scene in the open field";
  // The player holds the base: the floating city shows at the map's middle,
  // its inner ring full (hydroponics and the lab with their domes, the
  // constructor with its companion) and one module building on the outer ring.
  CPlayer& player = CPlayer::Get();
  player.SetFlag(12);
  player.ClearFlag(14);
  testsupport::TechListBuilder tech;
  const int kinds[] = {65, 60, 68, 56, 62, 66, 64};
  for (int slot = 0; slot < 7; ++slot) {
    TechItem& item = tech.Add("Module" + std::to_string(slot), 0);
    item.mModuleKind = kinds[slot];
    RModule& module = player.mModules[slot];
    module.mTarget = item.mIndex;
    module.mDone = slot < 6;
    module.mProgress = slot < 6 ? 1.0f : 0.4f;
  }
  ASSERT_TRUE(FloatingBase::Shown());
  RArena::Get()->mPlayerMain = Vec3(64.0f, 64.0f, 0.0f);
  const gfx::ReadbackImage img = Draw("CityBattle", 2, 45.0f);
  EXPECT_TRUE(CityRing::Get().MountAt(7).mPlaced) << "the city's drawing places the turret mounts";
  EXPECT_TRUE(player.IsFlag(14)) << "a full inner ring marks the base";
  for (int slot = 0; slot < 7; ++slot) player.mModules[slot].Reset();
  player.ClearFlag(12);
  player.ClearFlag(14);
  EXPECT_GT(Shades(img, 0, kHeight), 20u) << "no cloud puffs in the frame";
}

// The first colours of the batches one frame draws through Gfx (the hook
// keeps them instead of drawing).
std::vector<uint32_t> gBatchColours;
int KeepBatchColour() {
  if (Gfx::GetBatchCount() > 0) gBatchColours.push_back(Gfx::GetBatch()[0].colour);
  return 0;
}

TEST_F(ArenaSceneGL, ALavaSeaHasDarkShoreMarksAndAnIslandFoamByItsRocks) {
  const struct {
    const char* file;
    bool lava;
  } cases[] = {{"LavaBattle", true}, {"IslandBattle", false}};
  for (const auto& c : cases) {
    const bool lava = c.lava;
    const int location = LocationWhere([lava](const GenCtx& g) {
      return g.SurroundWater && (lava ? g.Lava : g.Island && !g.Lava);
    });
    ASSERT_GE(location, 0) << c.file;
    GenCtx ctx;
    ctx.Seed = location;
    RArena::Get()->Setup(&ctx);
    ASSERT_EQ(RArena::Get()->mTerrainFlag, 1);
    int rocksBySea = 0;
    for (const RockRecord& r : RockSet::Get().Records()) rocksBySea += r.bySea;
    const uint32_t foam = RockSet::FoamColour(Env::Colour(kEnvWaterC).data());
    gBatchColours.clear();
    Gfx::SetEndHook(&KeepBatchColour);
    Draw("", 1);
    Gfx::SetEndHook(nullptr);
    const bool marks = std::find(gBatchColours.begin(), gBatchColours.end(), 0xBB000000u) != gBatchColours.end();
    const bool foamDrawn = std::find(gBatchColours.begin(), gBatchColours.end(), foam) != gBatchColours.end();
    if (lava) {
      EXPECT_FALSE(RArena::Get()->mMap.ShoreShadowList().empty());
      EXPECT_TRUE(marks) << "the lava's shore marks";
      EXPECT_FALSE(foamDrawn) << "no foam on a lava sea";
    } else {
      ASSERT_GT(rocksBySea, 0);
      EXPECT_TRUE(foamDrawn) << "foam by the rocks on the open sea";
    }
    const gfx::ReadbackImage img = Draw(c.file, 2);
    EXPECT_GT(Shades(img, kHeight / 2, kHeight), 20u) << c.file;
  }
}

TEST_F(ArenaSceneGL, TheReflectionCubeIsMadeOnTheDeviceWithItsSixFaceColours) {
  CloudPuffs& sky = CloudPuffs::Get();
  sky.CreateReflectionCube();
  gfx::CubeTexture* cube = const_cast<gfx::CubeTexture*>(sky.ReflectionCube());
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->Width(), 128);
  EXPECT_EQ(cube->Levels(), 1);
  // Face 2: blue 255, green 128, red 128, stored blue first.
  const gfx::LockedRect rect = cube->Lock(2, 0, gfx::LOCK_READONLY);
  ASSERT_NE(rect.bits, nullptr);
  const uint8_t* texel = rect.bits + 77 * rect.pitch + 4 * 31;
  EXPECT_EQ(texel[0], 255);
  EXPECT_EQ(texel[1], 128);
  EXPECT_EQ(texel[2], 128);
  EXPECT_EQ(texel[3], 255);
  cube->Unlock(2, 0);
  sky.ReleaseReflectionCube();
  EXPECT_EQ(sky.ReflectionCube(), nullptr);
}

TEST_F(ArenaSceneGL, TheLanderHangsOverTheStaticSetUpButNotOverALocationsBattle) {
  RArena::Get()->Setup(&StaticDefaultSetup());
  ASSERT_EQ(RArena::Get()->mLiveFlag, 0);
  RArena::Get()->mPlayerMain = Vec3(64.0f, 64.0f, 0.0f);
  GameClock::SetSpeedLevel(3);
  ArenaShip::ResetClock();
  Draw("OpenFieldLander", 3, 30.0f);
  EXPECT_GT(ArenaShip::Clock(), 0.0) << "the sky scene moved and drew the lander";
  GenCtx location;
  location.Terrain = false;
  RArena::Get()->Setup(&location);
  ASSERT_EQ(RArena::Get()->mLiveFlag, 1);
  ArenaShip::ResetClock();
  Draw("OpenFieldBattle", 2, 30.0f);
  EXPECT_EQ(ArenaShip::Clock(), 0.0);
}

}  // namespace
