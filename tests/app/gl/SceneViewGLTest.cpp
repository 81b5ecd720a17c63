// The scene view's frame on the OpenGL device: a live battle map starts from
// the fog colour of the arena's preset, anything else from black; the frame
// refreshes the ray under the mouse, and the environment map's faces leave
// it as it was.

#include <gtest/gtest.h>

#include "GLFixture.h"
#include "app/game/SceneView.h"
#include "battle/RArena.h"
#include "core/math/ScreenCoords.h"
#include "render/gfx/Gfx.h"
#include "render/sky/EnvMap.h"
#include "screens/UIView.h"
#include "render/screen/ScreenInputs.h"
#include "terrain/view/EnvPresets.h"

namespace {

class SceneViewGLTest : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    if (HasFatalFailure()) return;
    mOldSize = UIScreenSize;
    UIScreenSize.w = UIScreenSize.h = kSize;
    EnvPresets::DefineColumns();
    DataRow& row = EnvPresets::Table().AddRow("SceneViewTest");
    row.Vec4At(kEnvFogCol) = {0.2f, 0.4f, 0.6f, 1.0f};
    row.Vec4At(kEnvFogCol - 1) = {1.0f, 0.0f, 0.0f, 1.0f};  // a neighbour that must not show
    mOldRow = Env::Row();
    Env::SetRow(&row);
    RArena* arena = RArena::Get();
    ASSERT_NE(arena, nullptr);
    mOldLive = arena->mLiveFlag;
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadIdentity();
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadIdentity();
    Gfx::MatrixMode(Gfx::GFX_WORLD);
  }
  void TearDown() override {
    RArena::Get()->mLiveFlag = mOldLive;
    Env::SetRow(mOldRow);
    UIScreenSize = mOldSize;
    GLGfxTest::TearDown();
  }
  UIScreenSizeRecord mOldSize{};
  DataRow* mOldRow = nullptr;
  uint8_t mOldLive = 0;
};

TEST_F(SceneViewGLTest, ALiveMapStartsFromTheFogColourAnythingElseFromBlack) {
  CRenderMap view;
  RArena::Get()->mLiveFlag = 1;
  CRenderMap::DrawMap();
  EXPECT_TRUE(Area(Snapshot(), 0, 0, kSize, kSize, Rgba{51, 102, 153, 255}));
  RArena::Get()->mLiveFlag = 0;
  Gfx::SetClearColour(1, 1, 1, 1);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT);
  // No renderer core here, so no sky backdrop: the clear alone.
  CRenderMap::DrawMap();
  EXPECT_TRUE(Area(Snapshot(), 0, 0, kSize, kSize, Rgba{0, 0, 0, 0}));
}

TEST_F(SceneViewGLTest, TheFrameRefreshesTheRayUnderTheMouse) {
  CRenderMap view;
  PickRay ray;
  view.GetPickRay(ray);
  // Until the first frame the ray looks straight down from (0, 0, 1).
  EXPECT_FLOAT_EQ(ray.origin[2], 1.0f);
  EXPECT_FLOAT_EQ(ray.direction[2], -1.0f);
  // Identity matrices: the pointer three quarters across and a quarter down
  // stands over (0.5, 0.5); the ray runs along +z from 10 units before the
  // near plane.
  GetScreenInputs().mouseX = kSize * 3 / 4;
  GetScreenInputs().mouseY = kSize / 4;
  CRenderMap::DrawMap();
  view.GetPickRay(ray);
  EXPECT_NEAR(ray.origin[0], 0.5f, 1e-4f);
  EXPECT_NEAR(ray.origin[1], 0.5f, 1e-4f);
  EXPECT_NEAR(ray.origin[2], -10.0f, 1e-4f);
  EXPECT_NEAR(ray.direction[0], 0.0f, 1e-5f);
  EXPECT_NEAR(ray.direction[2], 1.0f, 1e-5f);
  // A face of the environment map draws the scene from the weather centre:
  // the ray stays the frame's, wherever the pointer went.
  EnvMapInputs& inputs = GetEnvMapInputs();
  const EnvMapInputs oldInputs = inputs;
  inputs.drawMap = &CRenderMap::DrawMap;
  ASSERT_EQ(EnvMap::Get().OnResetDevice(), 0);
  GetScreenInputs().mouseX = 0;
  EnvMap::Get().RenderFace(0);
  EnvMap::Get().OnLostDevice();
  inputs = oldInputs;
  view.GetPickRay(ray);
  EXPECT_NEAR(ray.origin[0], 0.5f, 1e-4f);
  GetScreenInputs().mouseX = GetScreenInputs().mouseY = 0;
}

}  // namespace

TEST_F(SceneViewGLTest, WhileTheUnitViewRendersTheSkyIsItsGreyGreenAndTheRayItsOwn) {
  CRenderMap view;
  RArena::Get()->mLiveFlag = 1;
  ViewGlobals& globals = GetViewGlobals();
  const ViewGlobals found = globals;
  struct Case {
    bool viewOn;
    Rgba clear;
  } cases[] = {
      {false, Rgba{51, 102, 153, 255}},
      // The fog colour's mean brightness, (0.2 + 0.4 + 0.6) / 3, in green.
      {true, Rgba{0, 102, 0, 255}},
  };
  for (const Case& c : cases) {
    globals.mRendering = c.viewOn;
    CRenderMap::DrawMap();
    EXPECT_TRUE(Area(Snapshot(), 0, 0, kSize, kSize, c.clear)) << c.viewOn;
  }
  // The map's own ray under the pointer is left alone while the view draws.
  GetScreenInputs().mouseX = kSize * 3 / 4;
  GetScreenInputs().mouseY = kSize / 4;
  globals.mRendering = false;
  CRenderMap::DrawMap();
  PickRay before;
  view.GetPickRay(before);
  GetScreenInputs().mouseX = 0;
  globals.mRendering = true;
  CRenderMap::DrawMap();
  PickRay during;
  view.GetPickRay(during);
  EXPECT_FLOAT_EQ(during.origin[0], before.origin[0]);
  globals = found;
  GetScreenInputs().mouseX = GetScreenInputs().mouseY = 0;
}
