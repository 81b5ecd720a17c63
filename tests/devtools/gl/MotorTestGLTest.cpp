// The group-steering test drawn on the OpenGL device as its frame draws it:
// the first frame's default scene, and the 30-body crossing after a reset
// and some steps. The images go to $ORMHOLD_TEST_OUTPUT/devtools/ for a
// person to look at.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GuiGLScreen.h"
#include "app/clock/GameClock.h"
#include "devtools/motortest/MotorTest.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class MotorTestGL : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen.Open("motor test", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    VOSpiralTurns = 20;
    MotorTest::Open();
    for (VOBody& b : TestBodies) b = VOBody{};
    TestBodyCount = 2;
    TestWallCount = 1;
    TestWalls[0] = TestWall{0, 0, 0, 0};
    MotorTest::Get().mActive = true;
    GameClock::SetGameDelta(0.0f);
    Gfx::SetClearColour(0.20f, 0.22f, 0.25f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    MotorTest::Get().mActive = false;
    mScreen.Close();
  }
  // The pixel a world point is drawn at.
  static testsupport::Rgba At(const gfx::ReadbackImage& img, float wx, float wy) {
    const Vec2 p = MotorTest::WorldToPixel(Vec2{wx, wy});
    return testsupport::At(img, int(p.x), int(p.y));
  }
  // Pixels of the colour within r of the world point.
  static int Count(const gfx::ReadbackImage& img, float wx, float wy, int r, int red, int green, int blue) {
    const Vec2 p = MotorTest::WorldToPixel(Vec2{wx, wy});
    int n = 0;
    for (int y = int(p.y) - r; y <= int(p.y) + r; ++y)
      for (int x = int(p.x) - r; x <= int(p.x) + r; ++x) {
        const testsupport::Rgba c = testsupport::At(img, x, y);
        n += std::abs(c.r - red) + std::abs(c.g - green) + std::abs(c.b - blue) < 40;
      }
    return n;
  }
  GuiGLScreen mScreen;
};

TEST_F(MotorTestGL, TheFirstFrameDrawsTheDefaultSceneOnABlackField) {
  MotorTest::Get().Frame();
  const gfx::ReadbackImage img = mScreen.Snapshot("MotorTestDefault", "devtools");
  EXPECT_EQ(TestBodies[1].colour, 0xFF00FF00u);
  const testsupport::Rgba field = At(img, 25, 25);
  EXPECT_LT(field.r + field.g + field.b, 10) << "the field is black";
  const testsupport::Rgba outside = testsupport::At(img, 100, 60);
  EXPECT_GT(outside.r + outside.g + outside.b, 100) << "the field ends at (180, 120)";
  // Body 1's velocity (2, -1) is a green line from (5, 7).
  EXPECT_GT(Count(img, 6, 6.5f, 3, 0, 255, 0), 0) << "body 1's velocity";
  // The red marks at the field's corner: (0.5, 0.5) to (1, 1).
  EXPECT_GT(Count(img, 0.75f, 0.75f, 2, 255, 0, 0), 0) << "the corner mark";
}

TEST_F(MotorTestGL, AfterAResetTheBodiesCrossTowardTheWall) {
  os::CSRand(7);
  MotorTest::Reset();
  for (int i = 0; i < 500; ++i) MotorTest::Step(0.02f);
  MotorTest::Get().Frame();
  const gfx::ReadbackImage img = mScreen.Snapshot("MotorTestCrossing", "devtools");
  EXPECT_GT(Count(img, 16, 16, 2, 0, 0, 255), 0) << "the blue wall at x 16";
  int bodies = 0, moved = 0;
  for (int i = 0; i < TestBodyCount; ++i) {
    const VOBody& b = TestBodies[i];
    moved += b.px > 1.0f;
    // The circle of radius 1 passes 1 unit right of the centre.
    const uint32_t c = b.colour;
    bodies += Count(img, b.px + 1, b.py, 2, int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)) > 0;
  }
  EXPECT_GT(bodies, 20) << "most circles show where their bodies are";
  EXPECT_GT(moved, 15) << "most bodies have left the edge they started on";
}

}  // namespace
