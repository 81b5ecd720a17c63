// The two arenas, the current index that every battle service follows, and
// the ground of the open field.

#include <gtest/gtest.h>

#include "app/clock/GameClock.h"
#include "app/cameras/GameCam.h"
#include "battle/RArena.h"
#include "battle/TacticalInput.h"
#include "core/math/ScreenCoords.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/screen/ScreenInputs.h"
#include "battle/RBattlefield.h"

namespace {

TEST(Arena, TwoArenasSelectedByTheCurrentIndex) {
  RArena* a0 = RArena::GetAt(0);
  RArena* a1 = RArena::GetAt(1);
  ASSERT_NE(a0, nullptr);
  ASSERT_NE(a1, nullptr);
  EXPECT_NE(a0, a1);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(RArena::Get(), a0);
  EXPECT_EQ(RBattlefield::Get(), &a0->mField);
  RArena::SetCurrent(1);
  EXPECT_EQ(RArena::Get(), a1);
  EXPECT_EQ(RBattlefield::Get(), &a1->mField);
  RArena::SetCurrent(0);

  // A built arena starts in the open field with nothing running.
  EXPECT_EQ(a1->mTerrainFlag, 0);
  EXPECT_EQ(a1->mLiveFlag, 0);
  EXPECT_EQ(a1->mSimulationFlag, 0);
  EXPECT_EQ(a1->mEncounterIndex, -1);
  EXPECT_EQ(a1->mBattle, nullptr);
  EXPECT_EQ(a1->Map(), nullptr);
}

TEST(Arena, BothAreBuiltAndDestroyedWithIndexZeroAfter) {
  RArena* table[2] = {nullptr, nullptr};
  RArena::SetCurrent(1);
  RArena::CreateBoth(table);
  EXPECT_NE(table[0], nullptr);
  EXPECT_NE(table[1], nullptr);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  RArena::SetCurrent(1);
  RArena::DestroyBoth(table);
  EXPECT_EQ(table[0], nullptr);
  EXPECT_EQ(table[1], nullptr);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
}

TEST(Arena, OpenFieldGroundIsFlat) {
  RArena* arena = RArena::GetAt(0);
  arena->mTerrainFlag = 0;  // the open field, whatever map an earlier battle left
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(90, 90, 0), Vec3(-500, 3.5f, 20), Vec3(127.9f, 1e7f, -3)}) {
    EXPECT_FLOAT_EQ(arena->GroundHeightAt(p), 4.0f);
    EXPECT_EQ(arena->CellTypeAt(p), 0);
  }
}

// The frame's battle steps, told by the battle clock they advance.
class ArenaFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    GameClock::Reset();
    GameClock::SetSpeedLevel(3);
    GameClock::SetGameDelta(0.02f);
    BattleClock::Zero();
  }
  void TearDown() override {
    RArena::GetAt(1)->mSimulationFlag = 0;
    RArena::SetCurrent(0);
    GameClock::Reset();
  }
};

TEST_F(ArenaFrames, ArenaZeroStepsOncePerFrameUnlessTimeIsHeld) {
  RArena::UpdateAll();
  EXPECT_FLOAT_EQ(BattleClock::sElapsed, 0.02f);
  GameClock::SetSpeedLevel(2);
  RArena::UpdateAll();
  EXPECT_FLOAT_EQ(BattleClock::sElapsed, 0.02f) << "time held: arena 0 is not stepped";
  EXPECT_EQ(RArena::CurrentIndex(), 0);
}

TEST_F(ArenaFrames, ASimulationInArenaOneTakesTheFrame) {
  RArena::GetAt(1)->mSimulationFlag = 1;
  RArena::UpdateAll();
  // 25 steps of 0.05 s in arena 1, none in arena 0.
  EXPECT_NEAR(BattleClock::sElapsed, 1.25f, 1e-5f);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.02f) << "the frame's step comes back";
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_FALSE(RArena::IsPreview(0)) << "arena 0 is current";
  RArena::SetCurrent(1);
  EXPECT_FALSE(RArena::IsPreview(0)) << "a simulating arena 1 is no preview";
  RArena::GetAt(1)->mSimulationFlag = 0;
  EXPECT_TRUE(RArena::IsPreview(0));
  EXPECT_FALSE(RArena::IsPreview(2));
}

TEST(ArenaViewPoints, TheCursorPointLiesOnThePlaneTwoBelowTheGround) {
  const UIScreenSizeRecord oldSize = UIScreenSize;
  ScreenInputs& in = GetScreenInputs();
  const int oldX = in.mouseX, oldY = in.mouseY;
  TacticalInput& input = TacticalInput::Get();
  const Vec3 oldPoint = input.mSaved.mCursorPoint;

  // Identity view stacks: the ray through the pixel runs straight along z.
  // Without a device there is no view and so no ray: the point stays.
  UIScreenSize = {200, 100};
  in.mouseX = 150;
  in.mouseY = 50;
  input.mSaved.mCursorPoint = Vec3(7.0f, 8.0f, 9.0f);
  gfx::Device* const oldDevice = D3DDevice;
  D3DDevice = nullptr;
  RArena::StoreViewPoints();
  EXPECT_FLOAT_EQ(input.mSaved.mCursorPoint.x, 7.0f);
  gfx::NullDevice device(200, 100);
  D3DDevice = &device;
  RArena::StoreViewPoints();
  EXPECT_NEAR(input.mSaved.mCursorPoint.x, 0.5f, 1e-5f);
  EXPECT_NEAR(input.mSaved.mCursorPoint.y, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(input.mSaved.mCursorPoint.z, -2.0f);
  const Vec3 eye = CLocCam::Eye();
  EXPECT_FLOAT_EQ(input.mEye.x, eye.x);
  EXPECT_FLOAT_EQ(input.mEye.z, eye.z);

  // A screen without a size gives no ray: the last point stays.
  UIScreenSize = {0, 0};
  RArena::StoreViewPoints();
  EXPECT_NEAR(input.mSaved.mCursorPoint.x, 0.5f, 1e-5f);

  D3DDevice = oldDevice;
  UIScreenSize = oldSize;
  in.mouseX = oldX;
  in.mouseY = oldY;
  input.mSaved.mCursorPoint = oldPoint;
}

}  // namespace
