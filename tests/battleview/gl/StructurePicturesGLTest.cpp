// Structures as the battle draws them, on the OpenGL device with the
// shipped effect and models: a bunker at four moments of its construction
// (scaffold frames only, frames and panels whole, the building with a
// shrinking scaffold, finished), over a plain ground. The picture goes to
// $ORMHOLD_TEST_OUTPUT/effects/, beside the weapon effects, for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "battle/RArena.h"
#include "battle/view/ClusterCache.h"
#include "battle/view/StructureDraw.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "BattleDeviceTest.h"
#include "support/GLContext.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 480, kHeight = 240;

class StructuresGL : public BattleDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("structures test", kWidth, kHeight); }

  void SetUp() override {
    OpenDevice(kWidth, kHeight);
    ASSERT_FALSE(HasFatalFailure());
    StructureClusterCache::Instance().Clear();
  }
  void TearDown() override {
    RArena::Get()->mLiveFlag = 0;
    StructureClusterCache::Instance().Clear();
    CloseDevice();
  }

  // A finished bunker seen close from its front, under a plain daylight;
  // draw puts it there (by default DrawStructureModel at the origin).
  gfx::ReadbackImage FinishedBunker(bool (*draw)() = nullptr) {
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF6E8CB4u, 1, 0);
    LoadView(Vec3(0, -14, 5), Vec3(0, 0, 1.5f), 0.8f, float(kWidth) / kHeight, 500);
    gfx::Effect* fx = Gfx::GetEffect();
    const float sun[4] = {-0.3f, 0.5f, -0.8f, 0}, eye[4] = {0, -14, 5, 1}, white[4] = {1, 1, 1, 1};
    const float ambient[4] = {0.45f, 0.45f, 0.45f, 1}, noFog[4] = {0, 0, 0, 0};
    fx->SetVector("lhtDir", sun);
    fx->SetVector("g_vEye", eye);
    fx->SetVector("gModelCol", white);
    fx->SetVector("gSkyAmbi", ambient);
    fx->SetVector("gDifCol", white);
    fx->SetVector("fog", noFog);
    if (draw) EXPECT_TRUE(draw());
    else DrawStructureModel(41, Vec3(0, 0, 0), 4.0f, 0.0f, 0.0f, 2.0f, false);
    mDevice->EndScene();
    gfx::ReadbackImage img;
    EXPECT_TRUE(mDevice->ReadBack(img));
    return img;
  }

};

TEST_F(StructuresGL, ABunkerFromScaffoldToFinishedBuilding) {
  if (!mDevice) return;
  ASSERT_TRUE(RModels::Get().meshes[41].HasMesh()) << "the bunker model";
  mDevice->BeginScene();
  mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
  mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF6E8CB4u, 1, 0);
  LoadView(Vec3(0, -26, 12), Vec3(0, 0, 1), 0.8f, float(kWidth) / kHeight, 500);
  gfx::Effect* fx = Gfx::GetEffect();
  const float sun[4] = {-0.3f, 0.5f, -0.8f, 0}, eye[4] = {0, -26, 12, 1}, white[4] = {1, 1, 1, 1};
  fx->SetVector("lhtDir", sun);
  fx->SetVector("g_vEye", eye);
  fx->SetVector("gModelCol", white);
  // A plain daylight: grey ambient, white sun, no fog.
  const float ambient[4] = {0.45f, 0.45f, 0.45f, 1}, noFog[4] = {0, 0, 0, 0};
  fx->SetVector("gSkyAmbi", ambient);
  fx->SetVector("gDifCol", white);
  fx->SetVector("fog", noFog);
  // The ground, untextured.
  Gfx::SetShaderActive(false);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetColour(0xFF6B5A3Eu);
  Gfx::Vertex3(-40, -20, 0), Gfx::Vertex3(40, -20, 0), Gfx::Vertex3(40, 30, 0), Gfx::Vertex3(-40, 30, 0);
  Gfx::End();
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  const float progress[4] = {0.5f, 1.0f, 1.5f, 2.0f};
  for (int i = 0; i < 4; ++i) DrawStructureModel(41, Vec3(16.5f - 11.0f * float(i), 0, 0), 1.6f, 20.0f, 0.0f, progress[i], false);
  mDevice->EndScene();
  gfx::ReadbackImage img;
  ASSERT_TRUE(mDevice->ReadBack(img));
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng((fs::path(out ? out : ".") / "effects" / "structures-scaffold.png").string(), img);
  // Every one of the four stands out from the ground and sky about its place.
  for (int i = 0; i < 4; ++i) {
    const int x0 = kWidth * (2 * i + 1) / 8 - 30;
    int ink = 0;
    for (int y = 40; y < 200; ++y)
      for (int x = x0; x < x0 + 60; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        const bool sky = std::abs(p.r - 0x6E) + std::abs(p.g - 0x8C) + std::abs(p.b - 0xB4) < 12;
        const bool ground = std::abs(p.r - 0x6B) + std::abs(p.g - 0x5A) + std::abs(p.b - 0x3E) < 12;
        ink += !sky && !ground;
      }
    // The frames alone are thin beams; panels and buildings fill more.
    EXPECT_GT(ink, i == 0 ? 30 : 400) << "structure " << i << " at progress " << progress[i];
  }
}

// The battle map's structures stand in the scaffold's model space, from
// their base at 0 to their top at 1, where the scaffold's rising front
// stops; so a scaffold at its fullest closes over the whole building.
TEST_F(StructuresGL, BattleStructuresStandFromZeroToTheScaffoldsTop) {
  for (const int kind : {41, 42, 43}) {
    const RiggedMesh& entry = RModels::Get().meshes[size_t(kind)];
    ASSERT_TRUE(entry.HasMesh()) << kind;
    const ClusterBox& bounds = StructureClusterCache::Instance().Get(&entry).Bounds();
    EXPECT_NEAR(bounds.mMin.z, 0.0f, 0.02f) << kind;
    EXPECT_NEAR(bounds.mMax.z, 1.0f, 0.02f) << kind;
  }
}

// A battle map's enemy base is the structure of its settings' kind, 41 +
// Structure, finished, at the enemy's main point; the open field has none.
TEST_F(StructuresGL, TheEnemyBaseIsItsSettingsStructureAtTheEnemysMainPoint) {
  RArena& arena = *RArena::Get();
  const uint8_t terrain = arena.mTerrainFlag;
  const int structure = arena.mGenCtx.Structure;
  const Vec3 main = arena.mEnemyMain;
  arena.mTerrainFlag = 0;
  EXPECT_FALSE(DrawEnemyBase()) << "no battle map";
  arena.mTerrainFlag = 1;
  arena.mGenCtx.Structure = 0;
  arena.mEnemyMain = Vec3(0, 0, 0);
  const gfx::ReadbackImage base = FinishedBunker(&DrawEnemyBase);
  const gfx::ReadbackImage bunker = FinishedBunker();
  arena.mTerrainFlag = terrain;
  arena.mGenCtx.Structure = structure;
  arena.mEnemyMain = main;
  int building = 0, differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const testsupport::Rgba a = testsupport::At(base, x, y), b = testsupport::At(bunker, x, y);
      building += std::abs(a.r - 0x6E) + std::abs(a.g - 0x8C) + std::abs(a.b - 0xB4) >= 12;
      differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }
  EXPECT_GT(building, 5000) << "the bunker fills the middle of the view";
  EXPECT_LT(differ, building / 20) << "the same bunker as kind 41 drawn there";
}

// A finished building's windows glow in the window colour: warm light, or
// in a running battle a red flicker; the rest of it looks the same.
TEST_F(StructuresGL, AFinishedBunkersWindowsShowTheWindowLight) {
  // Outside a battle first, whatever set-up an earlier test left.
  const uint8_t live = RArena::Get()->mLiveFlag;
  RArena::Get()->mLiveFlag = 0;
  const gfx::ReadbackImage lit = FinishedBunker();
  RArena::Get()->mLiveFlag = 1;
  const gfx::ReadbackImage battle = FinishedBunker();
  RArena::Get()->mLiveFlag = live;
  const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng((fs::path(out ? out : ".") / "effects" / "structure-windows.png").string(), lit);
  testsupport::WritePng((fs::path(out ? out : ".") / "effects" / "structure-windows-battle.png").string(), battle);
  int window = 0, building = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const testsupport::Rgba a = testsupport::At(lit, x, y), b = testsupport::At(battle, x, y);
      const bool sky = std::abs(a.r - 0x6E) + std::abs(a.g - 0x8C) + std::abs(a.b - 0xB4) < 12;
      building += !sky;
      // The warm light has far more green in it than any red flicker.
      window += a.g > b.g + 40;
    }
  EXPECT_GT(window, 20) << "the window band lights up";
  EXPECT_LT(window, building / 4) << "only the windows, not the walls";
}

}  // namespace
