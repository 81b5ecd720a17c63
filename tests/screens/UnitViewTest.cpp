// The unit view's selection: in solo mode the selected scanned enemy is the
// one the renderers draw alone, only while the scan arena is current; a
// click while solo mode is on only switches it off; the frame-delay counter
// leaves the panel its backdrop alone; easing follows 0.95 ^ (step x rate).

#include <gtest/gtest.h>

#include <cmath>

#include "ListFixture.h"
#include "app/clock/GameClock.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "screens/IntelRows.h"
#include "screens/UIView.h"

namespace {

class UnitView : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    mArena = RArena::GetAt(kScanArena);
    ASSERT_NE(mArena, nullptr);
    mArena->mField.ClearActors();
    GetViewGlobals() = ViewGlobals{};
  }
  void TearDown() override {
    if (mArena) mArena->mField.ClearActors();
    GetViewGlobals() = ViewGlobals{};
    ListFixture::TearDown();
  }
  RActor& Enemy() {
    auto* unit = new RActor(5, nullptr);
    unit->mEnemy = true;
    mArena->mField.AddActor(unit);
    return *unit;
  }
  RArena* mArena = nullptr;
};

TEST_F(UnitView, TheSoloEntryIsTheSelectedEnemyOnlyInTheScanArena) {
  Enemy();
  RActor& second = Enemy();
  GetPageSelection().mIndex[SEL_INTEL_UNIT] = 1;
  EXPECT_EQ(UIView::SelectedScanUnit(), &second);
  RArena::SetCurrent(kScanArena);
  EXPECT_EQ(UIView::GetSelectedEntry(), nullptr) << "solo mode is off";
  GetViewGlobals().mSolo = true;
  EXPECT_EQ(UIView::GetSelectedEntry(), &second);
  RArena::SetCurrent(0);
  EXPECT_EQ(UIView::GetSelectedEntry(), nullptr) << "the live battle draws everyone";
  GetPageSelection().mIndex[SEL_INTEL_UNIT] = 2;
  EXPECT_EQ(UIView::SelectedScanUnit(), nullptr) << "past the end";
  GetPageSelection().mIndex[SEL_INTEL_UNIT] = -1;
  EXPECT_EQ(UIView::SelectedScanUnit(), nullptr);
}

TEST_F(UnitView, AClickWhileSoloOnlySwitchesSoloOffAndTheRayDefaultsStraightDown) {
  Enemy();
  UIView view("MainPortrait", UIInsets{22, 55, 19, 25});
  GetViewGlobals().mSolo = true;
  view.OnClick(1);
  EXPECT_FALSE(GetViewGlobals().mSolo);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  // No pointer window: the ray is the default one.
  GetViewGlobals().mRayOrigin = Vec3(5, 5, 5);
  UIView::UpdatePickRay();
  EXPECT_EQ(GetViewGlobals().mRayOrigin.x, 0.0f);
  EXPECT_EQ(GetViewGlobals().mRayDirection.z, -1.0f);
}

TEST_F(UnitView, EasingMovesByTheFrameStepsPowerOfPointNineFive) {
  GameClock::Reset();
  GameClock::Step(1000, false, false);
  GameClock::Step(1050, false, false);
  const float step = GameClock::FrameDelta();
  ASSERT_GT(step, 0.0f);
  float v = 10.0f;
  EaseFloat(v, 20.0f, 100.0f);
  const float k = std::pow(0.95f, step * 100.0f);
  EXPECT_NEAR(v, 10.0f * k + 20.0f * (1.0f - k), 1e-4f);
  Vec3 p(0, 0, 0);
  EaseVec3(p, Vec3(4, -8, 2), 42.0f);
  const float q = 1.0f - std::pow(0.95f, step * 42.0f);
  EXPECT_NEAR(p.x, 4.0f * q, 1e-4f);
  EXPECT_NEAR(p.y, -8.0f * q, 1e-4f);
  GameClock::Reset();
}

}  // namespace
