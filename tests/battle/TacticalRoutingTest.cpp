// The world behind the interface: presses and releases that no element took
// reach the battle's input once a game runs.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "app/input/InputTranslate.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "platform/framework/WindowMessages.h"
#include "strategy/crew/CUnit.h"
#include "terrain/GenCtx.h"

namespace {

class TacticalRoutingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
  }
  void TearDown() override {
    RActor::SetFocused(nullptr, true);
    RBattlefield::Get()->ClearActors();
    mRoot.reset();
    mScreen.Close();
    AppTest::TearDown();
  }
  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
};

TEST_F(TacticalRoutingTest, TheGameMakesALocationsSettingsTheArenas) {
  Game game;
  GenCtx ctx;
  ctx.Randomise(44, false);
  EXPECT_EQ(RArena::Get()->mGenCtx.Seed, 44);
  EXPECT_EQ(RArena::Get()->mTerrainFlag, 1);
  RArena::Get()->mTerrainFlag = 0;
  RArena::Get()->mLiveFlag = 0;
}

TEST_F(TacticalRoutingTest, TheBattleTakesWhatNoElementTook) {
  Game game;
  RArena::Get()->mTerrainFlag = 0;
  CUnit crew(0, -1);
  crew.mFireteam = 3;
  auto* unit = new RActor(33, &crew);
  unit->mGroupRole = 0;
  RBattlefield::Get()->AddActor(unit);
  RActor::SetFocused(unit, true);
  TacticalInput& input = TacticalInput::Get();

  // A middle press on open ground starts an order; its release gives it as
  // an attack-move.
  UpdateHoverAt(640, 360);
  ::OnMouseDown(2, 640, 360);
  EXPECT_TRUE(input.mOrderDrag);
  ::OnMouseUp(2, 640, 360);
  EXPECT_FALSE(input.mOrderDrag);
  EXPECT_TRUE(unit->mBrain->mHoldPosition);
  EXPECT_EQ(unit->mBrain->mAlertDelay, 6.0f);

  // Over an element of the interface the battle sees neither.
  auto* panel = new UIRect;
  panel->hitTestable = true;
  panel->SetRect(600, 300, 100, 100);
  mRoot->Root()->AddChild(panel);
  UpdateHoverAt(640, 360);
  ::OnMouseDown(2, 640, 360);
  EXPECT_FALSE(input.mOrderDrag);
  ::OnMouseUp(4, 640, 360);
  EXPECT_EQ(RActor::GetFocused(), unit);

  // A right click on the ground drops the focus.
  UpdateHoverAt(100, 100);
  ::OnMouseUp(4, 100, 100);
  EXPECT_EQ(RActor::GetFocused(), nullptr);
}

// A released key waits in the battle's key mailbox for the one who takes it.
TEST_F(TacticalRoutingTest, AReleasedKeyIsPosted) {
  Game game;
  SetInputReceiver(InputEvent);
  int32_t key = 0;
  TacticalInput::Get().mPendingKey.Take(key);
  InputTranslate(fw::WM_KEYDOWN, '2', 0);
  EXPECT_FALSE(TacticalInput::Get().mPendingKey.Take(key));
  InputTranslate(fw::WM_KEYUP, '2', 0);
  EXPECT_TRUE(TacticalInput::Get().mPendingKey.Take(key));
  EXPECT_EQ(key, '2');
  SetInputReceiver(nullptr);
}

}  // namespace
