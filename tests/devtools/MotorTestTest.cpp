// The group-steering test screen: its toggle, the 30-body scenario, one
// simulation step of the bodies, the step clock and the clicks.

#include <gtest/gtest.h>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/shell/DeviceEvents.h"
#include "app/shell/UIScale.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "core/math/ScreenCoords.h"
#include "devtools/motortest/MotorTest.h"
#include "events/EventCodes.h"
#include "gui/tree/UIRouting.h"
#include "platform/os/CRand.h"

namespace {

// A step paints a body red when it overlaps no other and orange when it does, so the colour tells
// the tests what the step found.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kOrange = 0xFFFF8800u;

class MotorTestScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen = UIScreenSize;
    UIScreenSize = {1280, 720};
    VOSpiralTurns = 20;
    MotorTest::Open();
    MotorTest::Get().mActive = false;
    // The bodies and both counts are globals shared by all tests. Clearing them leaves two bodies
    // at rest and no walls, so the steering tests see only the bodies they place.
    for (VOBody& b : TestBodies) b = VOBody{};
    TestBodyCount = 2;
    TestWallCount = 0;
  }
  void TearDown() override {
    UIScreenSize = mScreen;
    // The click test leaves the spiral at 21 turns. The count goes back to 20 before the
    // candidates are laid out, so later tests get the spiral their numbers assume.
    VOSpiralTurns = 20;
    VOLayoutCandidates();
    MotorTest::Get().mActive = false;
    GameClock::SetGameDelta(0.0f);
  }
  UIScreenSizeRecord mScreen{};
};

TEST_F(MotorTestScreen, Event96SwitchesTheTestOnAndTwiceBackAsItWas) {
  EXPECT_EQ(MotorTest::Get().mToggleCode, CT_TOGGLE_MOTION_TEST);
  EXPECT_EQ(CT_TOGGLE_MOTION_TEST, 96);
  // SetUp has already opened the test once, so the count taken here includes it and the second
  // Open must add nothing.
  const int modes = UIModes::Count();
  MotorTest::Open();
  EXPECT_EQ(UIModes::Count(), modes) << "listed once however often it opens";
  UIModes::OnUIEvent(UIEvent{96, 0}, 1);
  EXPECT_TRUE(MotorTest::Get().mActive);
  UIModes::OnUIEvent(UIEvent{95, 0}, 1);
  EXPECT_TRUE(MotorTest::Get().mActive) << "another code leaves it";
  UIModes::OnUIEvent(UIEvent{96, 0}, 1);
  EXPECT_FALSE(MotorTest::Get().mActive);
}

TEST_F(MotorTestScreen, ResetScattersThirtyBodiesAlongTheLeftEdgeTowardTheRight) {
  // A fixed seed makes the scatter repeatable, so single positions can be checked against known
  // draws.
  os::CSRand(5);
  MotorTest::Reset();
  EXPECT_EQ(TestBodyCount, 30);
  // The C generator seeded with 5 draws 54, 28693, 12255, 24449 first.
  EXPECT_NEAR(TestBodies[0].px, -1.0f + 2.0f * 54 / 32768, 1e-5f);
  // Each body takes three draws in the order px, py, ty, and body 1 starts with the fourth. A draw
  // over 32768 is a fraction below 1: 28693 gives 0.8756, so py is about 18.756.
  EXPECT_NEAR(TestBodies[0].py, 10.0f + 10.0f * 28693 / 32768, 1e-4f);
  EXPECT_NEAR(TestBodies[0].ty, 10.0f + 10.0f * 12255 / 32768, 1e-4f);
  EXPECT_NEAR(TestBodies[1].px, -1.0f + 2.0f * 24449 / 32768, 1e-5f);
  for (int i = 0; i < 30; ++i) {
    const VOBody& b = TestBodies[i];
    EXPECT_GE(b.px, -1.0f);
    EXPECT_LT(b.px, 1.0f);
    EXPECT_GE(b.py, 10.0f);
    EXPECT_LT(b.py, 20.0f);
    EXPECT_EQ(b.vx, 0.0f);
    EXPECT_EQ(b.vy, 0.0f);
    EXPECT_EQ(b.tx, 32.0f);
    EXPECT_EQ(b.colour, kRed);
    EXPECT_EQ(b.radius, 1.0f);
  }
  EXPECT_EQ(TestWalls[0].x0, 16.0f);
  EXPECT_EQ(TestWalls[0].y0, 15.0f);
  EXPECT_EQ(TestWalls[0].x1, 16.0f);
  EXPECT_EQ(TestWalls[0].y1, 17.0f);
  EXPECT_EQ(TestWallCount, 0) << "the wall count keeps its value";
}

TEST_F(MotorTestScreen, ALoneBodyTurnsTowardItsBestCandidate) {
  // The best of the 20-turn spiral is candidate 104: 1.8028 straight ahead.
  TestBodyCount = 1;
  // The values are position, velocity, target, colour and radius. This body rests at (5, 5) and
  // aims at (15, 5), straight along x.
  TestBodies[0] = VOBody{5, 5, 0, 0, 15, 5, kRed, 1};
  MotorTest::Step(0.02f);
  EXPECT_FLOAT_EQ(TestBodies[0].px, 5.0f);
  // The blend is 40 * 0.02 = 0.8, so from rest the body takes on 0.8 of the candidate's 1.8028,
  // about 1.442. Its position stays at 5 because it moved while its velocity was still zero.
  EXPECT_NEAR(TestBodies[0].vx, 0.8f * 1.8027756f, 1e-4f) << "blended by 40 dt";
  EXPECT_NEAR(TestBodies[0].vy, 0.0f, 1e-4f);
  EXPECT_EQ(TestBodies[0].colour, kRed);
}

TEST_F(MotorTestScreen, OverlappingBodiesTurnOrangeAndLargeOnesShrinkToOne) {
  TestBodyCount = 3;
  TestBodies[0] = VOBody{5, 5, 0, 0, 30, 5, kRed, 1};
  TestBodies[1] = VOBody{5.5f, 5, 0, 0, 30, 5, kRed, 1};
  // This body lies far from the other two and starts orange with radius 3, so the step has to undo
  // both. Bodies 0 and 1 are only 0.5 apart with radii of 1, and so overlap.
  TestBodies[2] = VOBody{20, 25, 0, 0, 30, 25, kOrange, 3};
  MotorTest::Step(0.02f);
  EXPECT_EQ(TestBodies[0].colour, kOrange);
  EXPECT_EQ(TestBodies[1].colour, kOrange);
  EXPECT_EQ(TestBodies[2].colour, kRed) << "alone again";
  EXPECT_EQ(TestBodies[2].radius, 1.0f);
  EXPECT_EQ(TestBodies[0].radius, 1.0f);
  // The overlap pushes body 0 away from body 1, back along -x, against the
  // pull to the right of 1 + 0 / 3: its velocity is not the lone body's.
  EXPECT_LT(TestBodies[0].vx, 0.8f * 1.8027756f - 0.01f);
}

TEST_F(MotorTestScreen, TheBodiesMoveBeforeTheySteer) {
  TestBodyCount = 1;
  TestBodies[0] = VOBody{5, 5, 1, 2, 15, 5, kRed, 1};
  // The move uses the velocity from before the step: 5 + 1 * 0.5 = 5.5 and 5 + 2 * 0.5 = 6.
  // Steering first would change both results.
  MotorTest::Step(0.5f);
  EXPECT_FLOAT_EQ(TestBodies[0].px, 5.5f);
  EXPECT_FLOAT_EQ(TestBodies[0].py, 6.0f);
}

TEST_F(MotorTestScreen, OneStepOfTwoHundredthsForEveryTenthOfGameTime) {
  TestBodyCount = 1;
  TestBodies[0] = VOBody{5, 5, 1, 0, 15, 5, kRed, 1};
  // The clock's totals carry over from earlier tests, so the checks work from the values found
  // here and don't assume zero.
  const float total = MotorTest::TotalTime();
  const float held = MotorTest::Accumulated();
  // This delta brings the held time to 0.06, short of a step. The next 0.06 makes it 0.12, which
  // pays for one step of 0.1 and leaves 0.02.
  GameClock::SetGameDelta(0.1f - held - 0.04f);
  MotorTest::Tick();
  EXPECT_FLOAT_EQ(TestBodies[0].px, 5.0f) << "not yet past a tenth";
  GameClock::SetGameDelta(0.06f);
  MotorTest::Tick();
  EXPECT_FLOAT_EQ(TestBodies[0].px, 5.02f) << "one step of 0.02 s at speed 1";
  EXPECT_NEAR(MotorTest::Accumulated(), 0.02f, 1e-5f);
  EXPECT_NEAR(MotorTest::TotalTime() - total, 0.12f - held, 1e-5f);
}

TEST_F(MotorTestScreen, AClickAimsBodyZeroAtThePointAndGrowsTheSpiral) {
  // At 1280 x 720 the field spans (180, 120) to (1264, 704): 18.25 pixels a unit.
  TestBodies[0] = VOBody{5, 13, 0, 0, 0, 0, kRed, 0};
  const struct {
    float px, py, wx, wy;
  } points[] = {{362.5f, 193.0f, 10.0f, 4.0f}, {180.0f, 704.0f, 0.0f, 32.0f}};
  for (const auto& p : points) {
    // For the first point, (362.5 - 180) / 18.25 = 10 and (193 - 120) / 18.25 = 4. The second is
    // the lower left corner, at (0, 32), and both must also convert back.
    const Vec2 w = MotorTest::PixelToWorld(Vec2{p.px, p.py});
    EXPECT_NEAR(w.x, p.wx, 1e-4f);
    EXPECT_NEAR(w.y, p.wy, 1e-4f);
    const Vec2 back = MotorTest::WorldToPixel(Vec2{p.wx, p.wy});
    EXPECT_NEAR(back.x, p.px, 1e-3f);
    EXPECT_NEAR(back.y, p.py, 1e-3f);
  }
  UpdateHoverAt(362.5f, 193.0f);
  EXPECT_FALSE(UIModes::OnClickThrough(1));
  EXPECT_EQ(VOSpiralTurns, 20) << "switched off, the test sees no click";
  MotorTest::Get().mActive = true;
  EXPECT_FALSE(UIModes::OnClickThrough(1)) << "the click goes on to the world";
  EXPECT_EQ(VOSpiralTurns, 21);
  // The velocity is the whole way from the body to the clicked point: (10, 4) less (5, 13) gives
  // (5, -9).
  EXPECT_NEAR(TestBodies[0].vx, 5.0f, 1e-4f);
  EXPECT_NEAR(TestBodies[0].vy, -9.0f, 1e-4f);
  EXPECT_EQ(TestBodyCount, 2);
  // The right button only resets.
  EXPECT_FALSE(UIModes::OnClickThrough(4));
  EXPECT_EQ(VOSpiralTurns, 21);
  EXPECT_EQ(TestBodyCount, 30);
}

// The way the game starts it: the device reset lists the test, and the
// event the debug menu posts reaches it through the UI event road.
TEST(MotorTestStartUp, TheDeviceResetListsTheTestAndEvent96ReachesIt) {
  const UIScreenSizeRecord before = UIScreenSize;
  // Out of the list, as before the game's first reset.
  UIMode::Unregister(&MotorTest::Get());
  gfx::NullDevice device(1280, 720);
  ASSERT_TRUE(OnDeviceCreated(&device, {1280, 720}));
  ASSERT_TRUE(OnDeviceReset(&device, {1280, 720}));
  // An earlier test may have left the switch either way, and the two events below are checked as
  // on and then off.
  MotorTest::Get().mActive = false;
  PostUIEvent(UIEvent{CT_TOGGLE_MOTION_TEST, 0}, 1);
  EXPECT_TRUE(MotorTest::Get().mActive);
  PostUIEvent(UIEvent{CT_TOGGLE_MOTION_TEST, 0}, 1);
  EXPECT_FALSE(MotorTest::Get().mActive);
  OnDeviceLost();
  OnDeviceDestroyed();
  // The screen size and the UI resolution are globals that outlast the device, so they are put
  // back for the tests that follow.
  UIScreenSize = before;
  gUI = UIResolution{};
}

}  // namespace
