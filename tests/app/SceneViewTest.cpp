// The scene view: its start values, the wheel zoom within its bounds, and
// the one instance that the Game makes.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/game/Game.h"
#include "app/game/SceneView.h"
#include "core/math/ScreenCoords.h"

namespace {

class SceneViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mOldSize = UIScreenSize;
    UIScreenSize.h = 720;
  }
  void TearDown() override {
    UIScreenSize = mOldSize;
    AppTest::TearDown();
  }
  UIScreenSizeRecord mOldSize{};
};

TEST_F(SceneViewTest, TheWheelZoomsByAFifthWithinItsBounds) {
  CRenderMap view;
  EXPECT_EQ(CRenderMap::Get(), &view);
  EXPECT_FLOAT_EQ(view.mScale, 4.2f);
  EXPECT_FLOAT_EQ(view.mDistance, 41.6f);
  EXPECT_FLOAT_EQ(view.mPanX, 10.0f);
  view.Zoom(1);
  EXPECT_NEAR(view.mDistance, 49.92f, 1e-3f);
  view.mDistance = 41.6f;
  view.Zoom(-1);
  EXPECT_NEAR(view.mDistance, 33.28f, 1e-3f);
  // At 720 pixels the distance stays within [6, 112.5].
  for (int i = 0; i < 40; ++i) view.Zoom(1);
  EXPECT_NEAR(view.mDistance, 112.5f, 1e-3f);
  EXPECT_NEAR(view.mScale, 10.0f, 1e-5f);
  for (int i = 0; i < 40; ++i) view.Zoom(-1);
  EXPECT_FLOAT_EQ(view.mDistance, 6.0f);
  EXPECT_NEAR(view.mScale, 192.0f / 360.0f, 1e-6f);
  // The portraits of the story's table, through the view.
  EXPECT_EQ(CRenderMap::PortraitIndex(4, 1), 20);
}

TEST_F(SceneViewTest, TheGameMakesTheOneView) {
  {
    Game game;
    ASSERT_NE(CRenderMap::Get(), nullptr);
  }
  EXPECT_EQ(CRenderMap::Get(), nullptr);
}

}  // namespace
