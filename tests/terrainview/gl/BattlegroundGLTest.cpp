// Battlegrounds as the battle camera sees them, drawn on the OpenGL device
// at 1280 x 720 with the shipped effect, presets and land textures: one
// generated location of each battle look (Jungle, Desert, Mountain, Lava,
// JungleSea), with foliage and water. The images go to
// $ORMHOLD_TEST_OUTPUT/terrain/ for a person to look at; each must show
// ground that is lit and varied, not one flat colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "support/GLContext.h"
#include "support/PackedDeviceTest.h"
#include "terrain/view/ArenaShip.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/GroundShading.h"
#include "terrain/view/TerrainDraw.h"
#include "terrain/view/Water.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

RTerrain* gShown = nullptr;
RTerrain* Shown() { return gShown; }

class BattlegroundGL : public testsupport::PackedDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("terrain test", kWidth, kHeight); }

  void SetUp() override {
    OpenDevice(kWidth, kHeight);
    ASSERT_FALSE(HasFatalFailure());
    mEffect = Gfx::GetEffect();
    InitNoise();
    mTerrain = std::make_unique<RTerrain>();
    gShown = mTerrain.get();
    RTerrain::SetGetter(Shown);
    EnvPresets::Init();
  }
  void TearDown() override {
    EnvPresets::Shutdown();
    RTerrain::SetGetter(nullptr);
    gShown = nullptr;
    CWater::Get().ReleaseMesh();
    Foliage::Get().Clear();
    mTerrain.reset();
    CloseDevice();
  }

  // The first location whose settings give the look.
  static int LocationOf(const std::string& look) {
    for (int i = 0; i < 212; ++i) {
      GenCtx ctx;
      ctx.Randomise(i, true);
      if (ctx.Config.RigMode == look) return i;
    }
    return -1;
  }

  // The battle camera's angle (pitched 117 degrees, turned 60 about z) over
  // a point between the player's entrance and the middle of the map.
  Vec3 Focus() const {
    const Vec3& main = *mTerrain->Site().playerMain;
    Vec3 focus(0.5f * (main.x + 64.0f), 0.5f * (main.y + 64.0f), 0.0f);
    focus.z = mTerrain->HeightAt(focus);
    return focus;
  }

  // With a lander the camera looks up at it, the ship hanging over the focus.
  // With a play time the ground is drawn through the scene pass, under the
  // cloud shadows of that time; without one no shadow is bound.
  gfx::ReadbackImage Draw(const std::string& file, const ShipInputs* ship = nullptr, double playSeconds = -1.0) {
    RTerrain& t = *mTerrain;
    Vec3 focus = Focus();
    if (ship) focus.z += 5.0f;
    const Vec3 eye = BattleEye(focus, 40.0f);
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
    const auto fogCol = Env::Colour(kEnvFogCol);
    const uint32_t clear = 0xFF000000u | uint32_t(fogCol[0] * 255) << 16 | uint32_t(fogCol[1] * 255) << 8 |
                           uint32_t(fogCol[2] * 255);
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, clear, 1, 0);
    LoadView(eye, focus, 1.0f, float(kWidth) / float(kHeight), 700.0f);
    if (playSeconds >= 0.0) {
      GroundShading::Render(false, playSeconds, [&t] { TerrainDraw::Battleground(t, 12.0f); });
    } else {
      const float none[4] = {0, 0, 0, 0};
      mEffect->SetVector("g_vCloudOffset", none);
      TerrainDraw::Battleground(t, 12.0f);
    }
    if (ship) {
      ArenaShip::Render(*ship);
      ArenaShip::TrailLook look;
      look.eye = eye;
      const float base[4] = {0.55f, 0.6f, 0.7f, 1.0f}, highlight[4] = {0.85f, 0.85f, 0.8f, 1.0f};
      std::copy(base, base + 4, look.base);
      std::copy(highlight, highlight + 4, look.highlight);
      ArenaShip::DrawTrails(look);
    }
    // The screen shows colour only; blended water leaves its alpha behind.
    return EndAndReadBack("terrain", file);
  }

  // Ground fills the lower part of the frame with many shades.
  static void ExpectBattlefield(const gfx::ReadbackImage& img, const std::string& look) {
    std::map<int, int> shades;
    for (int y = kHeight / 2; y < kHeight; y += 4)
      for (int x = 0; x < kWidth; x += 4) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        ++shades[(p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16];
      }
    EXPECT_GT(shades.size(), 20u) << look << ": the ground is not one flat colour";
  }

  std::unique_ptr<RTerrain> mTerrain;
  gfx::Effect* mEffect = nullptr;
};

TEST_F(BattlegroundGL, EveryBattleLookShowsABattlefield) {
  for (const char* look : {"Jungle", "Desert", "Mountain", "Lava", "JungleSea"}) {
    const int location = LocationOf(look);
    ASSERT_GE(location, 0) << look;
    GenCtx ctx;
    ctx.Seed = location;
    mTerrain->Setup(&ctx);
    ASSERT_EQ(Env::Name(), look);
    EXPECT_FALSE(Foliage::Get().mRocks.empty()) << look;
    const gfx::ReadbackImage img = Draw(std::string(look));
    ExpectBattlefield(img, look);
  }
}

TEST_F(BattlegroundGL, TheLanderHangsOverTheBattlefield) {
  const int location = LocationOf("Jungle");
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  mTerrain->Setup(&ctx);
  ResetArenaTrails();
  ShipInputs ship;
  ship.centre = Focus();
  ship.centre.z += 9.0f;
  ship.parked = true;
  ship.effectDelta = ship.frameDelta = 0.05f;
  ship.speedLevel = 2;
  // A few frames, so the trails have points behind the swaying ship.
  gfx::ReadbackImage img;
  for (int frame = 0; frame < 12; ++frame) {
    ship.effectTime = 0.05 * frame;
    img = Draw("JungleLander", &ship);
  }
  EXPECT_GE(ArenaShip::Trail(0).count, 6);
  EXPECT_TRUE(RModels::Get().meshes[size_t(ship.shipSlot)].HasMesh());
  ExpectBattlefield(img, "JungleLander");
}

TEST_F(BattlegroundGL, CloudShadowsDarkenTheGroundAndASimulatedBattleIsNotShown) {
  const int location = LocationOf("Desert");
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  mTerrain->Setup(&ctx);
  // A frame drawn before, so both frames compared follow another one.
  Draw("DesertPlain");
  const gfx::ReadbackImage plain = Draw("DesertPlain");
  // At 47.5 s the shadows stand at full strength (0.25 + 0.25 sin(pi / 2)).
  const int views = Gfx::GetStackDepth(Gfx::STACK_VIEW), projections = Gfx::GetStackDepth(Gfx::STACK_PROJECTION);
  const gfx::ReadbackImage shaded = Draw("DesertCloudShadows", nullptr, 47.5);
  EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_VIEW), views) << "the pass leaves the stacks as it found them";
  EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_PROJECTION), projections);
  int darker = 0, lighter = 0;
  for (int y = kHeight / 2; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) {
      const testsupport::Rgba a = testsupport::At(plain, x, y), b = testsupport::At(shaded, x, y);
      const int d = (b.r + b.g + b.b) - (a.r + a.g + a.b);
      darker += d < -24;
      lighter += d > 24;
    }
  EXPECT_GT(darker, 2000) << "the shadows lie over a good part of the ground";
  EXPECT_LT(lighter, darker / 10) << "a shadow only darkens";

  // A simulated battle clears to light grey and draws nothing.
  bool drawn = false;
  mDevice->BeginScene();
  mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
  GroundShading::Render(true, 47.5, [&drawn] { drawn = true; });
  mDevice->EndScene();
  gfx::ReadbackImage grey;
  ASSERT_TRUE(mDevice->ReadBack(grey));
  EXPECT_FALSE(drawn);
  const testsupport::Rgba p = testsupport::At(grey, kWidth / 2, kHeight / 2);
  EXPECT_NEAR(p.r, 204, 1);
  EXPECT_NEAR(p.g, 204, 1);
  EXPECT_NEAR(p.b, 204, 1);
}

// The foliage rocks are drawn in the rock colour texture of the map's rock
// kind, as the cliff rocks are: stone-painted rocks close by the camera
// read as weathered stone, not the pale grey of the models' own strip
// under the bright ground light, and the rock kind changes their colour.
TEST_F(BattlegroundGL, FoliageRocksTakeTheColourOfTheMapsRockKind) {
  const int location = LocationOf("Jungle");
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  mTerrain->Setup(&ctx);
  Foliage& foliage = Foliage::Get();
  foliage.mPlants.clear();
  foliage.mPlantsBatched = false;
  // A 5 x 5 block of the stone-painted rock models round the focus, raised
  // a little out of the ground.
  const Vec3 focus = Focus();
  std::vector<FoliageItem> rocks;
  const int stone[] = {31, 32, 34, 35, 37};
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      FoliageItem it;
      it.position = Vec3(focus.x + 2.5f * float(i - 2), focus.y + 2.5f * float(j - 2), 0.0f);
      it.position.z = mTerrain->HeightAt(it.position) + 0.3f;
      it.angle = 37.0f * float(i + 5 * j);
      it.model = stone[(i + j) % 5];
      rocks.push_back(it);
    }
  // Rock pixels are the ones the rocks change; their mean colour per kind.
  auto draw = [&](const std::vector<FoliageItem>& items, int kind, const std::string& file) {
    mTerrain->Site().settings->Config.CliffMode = kind;
    foliage.mRocks = items;
    foliage.mRocksBatched = false;
    return Draw(file);
  };
  const gfx::ReadbackImage bare = draw({}, 0, "FoliageRocksNone");
  struct Mean {
    int pixels = 0;
    double r = 0, g = 0, b = 0;
  };
  auto rockColour = [&](int kind) {
    const gfx::ReadbackImage img = draw(rocks, kind, kind ? "FoliageRocksCrag" : "FoliageRocksCliff");
    Mean m;
    for (int y = 0; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; x += 2) {
        const testsupport::Rgba a = testsupport::At(bare, x, y), p = testsupport::At(img, x, y);
        if (std::abs(a.r - p.r) + std::abs(a.g - p.g) + std::abs(a.b - p.b) < 30) continue;
        ++m.pixels;
        m.r += p.r, m.g += p.g, m.b += p.b;
      }
    if (m.pixels > 0) m.r /= m.pixels, m.g /= m.pixels, m.b /= m.pixels;
    return m;
  };
  const Mean cliff = rockColour(0), crag = rockColour(1);
  for (const Mean& m : {cliff, crag}) {
    ASSERT_GT(m.pixels, 2000) << "the rocks are not in view";
    // Both kinds' stone cells are weathered (98, 88, 76) and (110, 94, 84):
    // red over green over blue, and darker than the models' own pale strip
    // (122, 128, 124), which under this light reads about 100 a channel.
    EXPECT_GT(m.r, m.g) << m.r << " " << m.g << " " << m.b << ": not the rock kind's stone";
    EXPECT_GT(m.g, m.b) << m.r << " " << m.g << " " << m.b << ": not the rock kind's stone";
    EXPECT_LT((m.r + m.g + m.b) / 3, 90.0) << m.r << " " << m.g << " " << m.b << ": pale rocks";
  }
  // The crag kind's stone is the lighter one.
  EXPECT_GT((crag.r + crag.g + crag.b) - (cliff.r + cliff.g + cliff.b), 12.0)
      << "the rock kind does not change the rocks' colour";
}

// Every frame of an island battle in the open sea shows the sea round the
// map, not only the first: the plane is drawn from a vertex pointer right
// after the buffers of the last frame's rocks and plants were drawn.
TEST_F(BattlegroundGL, TheSeaRoundAnIslandStaysFrameAfterFrame) {
  int location = -1;
  for (int i = 0; i < 212 && location < 0; ++i) {
    GenCtx ctx;
    ctx.Randomise(i, true);
    if (ctx.Island && ctx.SurroundWater && !ctx.Lava) location = i;
  }
  ASSERT_GE(location, 0);
  GenCtx ctx;
  ctx.Seed = location;
  mTerrain->Setup(&ctx);
  ASSERT_TRUE(mTerrain->Site().settings->SurroundWater);
  // The clear is the sand-coloured fog, the ground sand, rocks and plants:
  // only the water is bluer than it is red.
  auto sea = [](const gfx::ReadbackImage& img) {
    int n = 0;
    for (int y = 0; y < kHeight; y += 4)
      for (int x = 0; x < kWidth; x += 4) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.b > p.r + 16;
      }
    return n;
  };
  for (int frame = 0; frame < 4; ++frame) {
    const gfx::ReadbackImage img = Draw("IslandSea" + std::to_string(frame));
    EXPECT_GT(sea(img), kWidth * kHeight / 16 / 5) << "frame " << frame << ": less than a fifth of the view is sea";
  }
}

}  // namespace
