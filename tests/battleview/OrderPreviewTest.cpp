// The move order's preview: the drag start follows the cursor's ground
// point until the order button goes down, a drag longer than 2 units turns
// the formation, and the release orders the squad to where the drag began.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/input/InputState.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "battle/view/BattleOverlays.h"
#include "strategy/crew/CUnit.h"

namespace {

class OrderPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RArena::Get()->mTerrainFlag = 0;  // the open field: every point is free
    RBattlefield* field = RBattlefield::Get();
    for (int i = 0; i < 3; ++i) {
      mCrew.push_back(std::make_unique<CUnit>(i, -1));
      mCrew.back()->mFireteam = 2;
      mUnits.push_back(new RActor(33, mCrew.back().get()));
      mUnits.back()->mGroupRole = 0;
      field->AddActor(mUnits.back());
    }
    RActor::SetFocused(mUnits[0], true);
    TacticalInput& input = TacticalInput::Get();
    input.mEye = Vec3{50.0f, 20.0f, 60.0f};
    input.mOrderDrag = false;
    RBattlefield::sAttackDirection = Vec3{2.0f, 0.0f, 0.0f};
  }
  void TearDown() override {
    GetInputState().mouseButtons = 0;
    RActor::SetFocused(nullptr, true);
    RActor::SetHovered(nullptr);
    RBattlefield::Get()->ClearActors();
  }
  static void CursorAt(float x, float y) { TacticalInput::Get().mSaved.mCursorPoint = Vec3{x, y, 0.0f}; }
  std::vector<std::unique_ptr<CUnit>> mCrew;
  std::vector<RActor*> mUnits;  // the battlefield owns them
};

TEST_F(OrderPreviewTest, TheDragStartFollowsTheCursorThenADragTurnsTheFormation) {
  TacticalInput& input = TacticalInput::Get();
  CursorAt(50, 60);
  BattleOverlays::RenderOrderPreview();
  EXPECT_FLOAT_EQ(input.mOrderDestination.x, 50.0f);
  EXPECT_FLOAT_EQ(input.mOrderDestination.y, 60.0f);
  EXPECT_TRUE(input.mPlacementFound);  // the squad's formation placed there
  const Vec3 lead = mUnits[0]->mBrain->mDestination;
  EXPECT_NEAR(lead.x, 50.0f, 1.0f);
  EXPECT_NEAR(lead.y, 60.0f, 1.0f);

  // The left button goes down on the ground and drags 1.5 units: too short
  // to turn the formation; at 10 units the drag is its facing.
  TacticalInput::Get().OnMouseDown(1);
  ASSERT_TRUE(input.mOrderDrag);
  GetInputState().mouseButtons = MOUSE_LEFT;
  CursorAt(50, 61.5f);
  BattleOverlays::RenderOrderPreview();
  EXPECT_FLOAT_EQ(RBattlefield::sAttackDirection.x, 2.0f);
  CursorAt(50, 70);
  BattleOverlays::RenderOrderPreview();
  EXPECT_FLOAT_EQ(input.mOrderDestination.y, 60.0f);  // the start stays
  EXPECT_FLOAT_EQ(RBattlefield::sAttackDirection.x, 0.0f);
  EXPECT_FLOAT_EQ(RBattlefield::sAttackDirection.y, 10.0f);
  EXPECT_FLOAT_EQ(input.mOrderFacing.y, 10.0f);

  // The release orders the squad to where the drag began.
  GetInputState().mouseButtons = 0;
  TacticalInput::Get().OnMouseUp(1);
  EXPECT_TRUE(input.mPlacementFound);
  EXPECT_NEAR(mUnits[0]->mBrain->mDestination.x, 50.0f, 1.0f);
  EXPECT_NEAR(mUnits[0]->mBrain->mDestination.y, 60.0f, 1.0f);
}

}  // namespace
