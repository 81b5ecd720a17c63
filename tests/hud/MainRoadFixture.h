#pragma once
// The shell's fresh state with a UI root on the null device, where a test
// starts the program's Main itself.

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/UIButton.h"
#include "hud/HUD.h"
#include "hud/DeferredEvent.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

class MainRoadTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
    DeferredEvent::Get().Reset();
  }
  void TearDown() override {
    mMain.reset();
    mRoot.reset();
    DeferredEvent::Get().Reset();
    mScreen.Close();
    AppTest::TearDown();
  }
  // Presses and releases the left button over the middle of the element, as
  // the mouse would: the hit test decides what is clicked.
  static void Click(const UIRect* element) {
    ASSERT_NE(element, nullptr);
    float x = element->x + element->width / 2, y = element->y + element->height / 2;
    for (const UIRect* p = element->parent; p; p = p->parent) x += p->x, y += p->y;
    OnMouseDown(1, x, y);
    OnMouseUp(1, x, y);
  }
  // The open menu panel's button with the label, or its file row for the slot.
  static UIButton* Button(const std::string& label) {
    for (UIRect* child : HUD::Get()->CurrentMenu()->children)
      if (auto* button = dynamic_cast<UIButton*>(child); button && button->mLabel == label) return button;
    return nullptr;
  }
  static UIFileButton* SlotRow(int slot) {
    for (UIRect* child : HUD::Get()->CurrentMenu()->children)
      if (auto* row = dynamic_cast<UIFileButton*>(child); row && row->mEvent.argument == slot) return row;
    return nullptr;
  }
  // Frames of play: the clock, then the game's post-update while no menu is up.
  void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      GameClock::Step(mNow += 50, false, false);
      if (!HUD::Get()->IsMenuOpen()) Game::Get()->PostUpdate(GameClock::GameDelta());
    }
  }
  // Two crew members on duty in the first squad slots, deployed, as the
  // squad page would put them.
  static void ManTheSquad() {
    CPlayer& player = CPlayer::Get();
    int placed = 0;
    for (int i = 0; i < player.CrewCount() && placed < 2; ++i) {
      CUnit* member = player.Unit(i);
      if (!member || member->mDummy || (member->mState != CS_AWAKE && member->mState != CS_RESERVE)) continue;
      member->mDeployed = true;
      player.SetSquadSlot(78 + placed++, ItemRef::Encode(IK_CREW, i));
    }
    ASSERT_EQ(placed, 2);
  }
  // The deferred new game through its loading frame.
  static void LoadingFrame() {
    ASSERT_EQ(DeferredEvent::Get().State(), 1);
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    EXPECT_FALSE(DeferredEvent::Get().Poll());
  }

  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  std::unique_ptr<Main> mMain;
  uint32_t mNow = 1000;
};
