// Clicks in battle: selecting a unit, ordering its squad, attack-moves and
// the hand-over to the squad's own movement.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/ActorBrain.h"
#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "platform/framework/HeadlessFramework.h"
#include "platform/framework/VirtualKeys.h"
#include "strategy/crew/CUnit.h"

namespace {

// The headless framework with a Shift key the test holds.
class ShiftFramework : public fw::HeadlessFramework {
 public:
  bool IsKeyDown(int vk) const override { return vk == fw::VK_SHIFT && mShift; }
  bool mShift = false;
};

class TacticalOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mArena = RArena::Get();
    mArena->mTerrainFlag = 0;  // the open field: every point is free
    mField = RBattlefield::Get();
    // Squad 2 of three crew members, one of squad 5, one enemy.
    for (int i = 0; i < 4; ++i) {
      mCrew.push_back(std::make_unique<CUnit>(i, -1));
      mCrew.back()->mFireteam = i < 3 ? 2 : 5;
      mUnits.push_back(new RActor(33, mCrew.back().get()));
    }
    mUnits.push_back(new RActor(0, nullptr));
    mUnits.back()->mEnemy = true;
    for (RActor* unit : mUnits) {
      unit->mGroupRole = 0;
      mField->AddActor(unit);
    }
    TacticalInput& input = TacticalInput::Get();
    input.mOrderDestination = Vec3{30.0f, 40.0f, 0.0f};
    input.mOrderFacing = Vec3{0.0f, 1.0f, 0.0f};
  }
  void TearDown() override {
    RActor::SetFocused(nullptr, true);
    RActor::SetHovered(nullptr);
    mField->ClearActors();
    RBattlefield::SquadRow(2)[3] = 6;
  }
  void Click(int button) {
    TacticalInput::Get().OnMouseDown(button);
    TacticalInput::Get().OnMouseUp(button);
  }
  int Ordered() const {
    int n = 0;
    for (RActor* unit : mUnits) n += unit->mBrain->mAlertDelay == 6.0f && !unit->mBrain->mFreeToEngage;
    return n;
  }

  ShiftFramework mFramework;
  RArena* mArena = nullptr;
  RBattlefield* mField = nullptr;
  std::vector<std::unique_ptr<CUnit>> mCrew;
  std::vector<RActor*> mUnits;  // the battlefield owns them
};

TEST_F(TacticalOrdersTest, AClickOnAFriendSelectsItAndAClickOnTheGroundOrdersItsSquad) {
  TacticalInput& input = TacticalInput::Get();
  // Nothing focused: a ground click orders nobody and finds no placement.
  input.mPlacementFound = true;
  Click(1);
  EXPECT_FALSE(input.mPlacementFound);
  EXPECT_EQ(Ordered(), 0);

  // A press on a friend starts no drag, the release selects it.
  RActor::SetHovered(mUnits[1]);
  input.OnMouseDown(1);
  EXPECT_FALSE(input.mOrderDrag);
  input.OnMouseUp(1);
  EXPECT_EQ(RActor::GetFocused(), mUnits[1]);
  EXPECT_EQ(Ordered(), 0);

  // With a unit focused the next click is a ground order for its squad of
  // three; the enemy and squad 5 stay put.
  RActor::SetHovered(nullptr);
  input.OnMouseDown(1);
  EXPECT_TRUE(input.mOrderDrag);
  input.OnMouseUp(1);
  EXPECT_FALSE(input.mOrderDrag);
  EXPECT_TRUE(input.mPlacementFound);
  EXPECT_EQ(Ordered(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(mUnits[i]->mBrain->mHoldPosition) << i;
  EXPECT_FALSE(mUnits[3]->mBrain->mAlertDelay == 6.0f);
  EXPECT_EQ(mUnits[0]->mBrain->mDestination.x, 30.0f);  // the leader on the point itself

  // A right click drops the focus.
  Click(4);
  EXPECT_EQ(RActor::GetFocused(), nullptr);
}

TEST_F(TacticalOrdersTest, ShiftWithTheLeftButtonIsAnAttackMoveLikeTheMiddleButton) {
  struct Case {
    int button;
    bool shift;
    bool attack;
  } const cases[] = {{1, false, false}, {1, true, true}, {2, false, true}};
  for (const Case& c : cases) {
    RActor::SetFocused(mUnits[3], true);
    mFramework.mShift = c.shift;
    Click(c.button);
    EXPECT_EQ(mUnits[3]->mBrain->mHoldPosition, c.attack) << c.button << " " << c.shift;
    EXPECT_EQ(mUnits[3]->mBrain->mAlertDelay, 6.0f);
  }
  // The enemy cannot be given orders.
  RActor::SetFocused(mUnits[4], true);
  Click(2);
  EXPECT_FALSE(mUnits[4]->mBrain->mHoldPosition);
}

TEST_F(TacticalOrdersTest, AIMovementFreesTheSquadAndKeepsItsStoredFormation) {
  RActor::SetFocused(mUnits[0], true);
  SetSquadFormation(2, 0);  // "Wedge"
  EXPECT_EQ(RBattlefield::SquadRow(2)[3], 0);
  EXPECT_EQ(Ordered(), 3);  // re-issued where the squad was going
  SetSquadFormation(2, kAIMovementFormation);
  EXPECT_EQ(RBattlefield::SquadRow(2)[3], 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(mUnits[i]->mBrain->mFreeToEngage) << i;
    EXPECT_FALSE(mUnits[i]->mBrain->mHoldPosition) << i;
  }
}

}  // namespace
