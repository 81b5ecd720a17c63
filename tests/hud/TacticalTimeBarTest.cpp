// The tactical form of the time bar: its option buttons and combat row, and
// where they sit as the battle's slide moves them.

#include <memory>

#include "HudFixture.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "events/EventCodes.h"
#include "hud/CombatButton.h"
#include "hud/TacticalUI.h"
#include "hud/TimeBar.h"
#include "hud/TopBar.h"

namespace {

TEST(TimeBarRules, TheBattleControlsSlideInOverTwoSecondsAndOutOverTwo) {
  struct Case {
    bool fighting;
    float b, c, f;
  } cases[] = {{true, 0, 0, 0}, {true, 1, 0, 0.5f}, {true, 3, 0, 1}, {true, 3, 1, 0.5f},
               {true, 0.5f, 1.5f, 0.25f}, {true, 9, 3, 0}, {false, 3, 0, 1}};
  for (const Case& c : cases) {
    float f = -1;
    EXPECT_EQ(BattleHudFraction(TacticalSlide{c.fighting, c.b, c.c, 0, 0}, f), c.fighting);
    EXPECT_FLOAT_EQ(f, c.f) << c.b << " " << c.c;
  }
}

// The battle counts as fighting from its fight (state 2) through its
// result (3) to its report (4).
TEST(TimeBarRules, TheLiveBattleFightsFromItsFightToItsReport) {
  RArena* live = RArena::Get();
  ASSERT_NE(live, nullptr);
  RBattle* old = live->mBattle;
  RBattle battle;
  live->mBattle = &battle;
  const struct {
    int state;
    bool fighting;
  } cases[] = {{-1, false}, {0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, false}};
  for (const auto& c : cases) {
    battle.mState = c.state;
    EXPECT_EQ(CurrentTacticalSlide().fighting, c.fighting) << c.state;
  }
  live->mBattle = nullptr;
  EXPECT_FALSE(CurrentTacticalSlide().fighting);
  live->mBattle = old;
}

TEST_F(HudTest, TheTacticalFormHasTheOptionButtonsAndTheCombatRow) {
  RBattlefield::Get()->ResetSettings();
  auto bar = std::make_unique<TimeBar>(true);
  EXPECT_FALSE(bar->Shade()->visible);
  EXPECT_FLOAT_EQ(bar->Shade()->x, 0);
  EXPECT_FLOAT_EQ(bar->Shade()->y, -22);
  EXPECT_FLOAT_EQ(bar->Shade()->width, 0.45f * 1024);
  const struct {
    int icon, code, argument, tooltip;
  } options[3] = {{684, COMBAT_ACTION, 16, 53}, {685, COMBAT_ACTION, 17, 54}, {360, TAP_SHOW_HELP, -1, 51}};
  for (int i = 0; i < 3; ++i) {
    const OptButton* button = bar->OptionButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mIcon, options[i].icon);
    EXPECT_EQ(button->mEvent.code, options[i].code);
    EXPECT_EQ(button->mEvent.argument, options[i].argument);
    EXPECT_EQ(button->mTooltip.code, options[i].tooltip);
    // The battlefield's display slots start at 1: both toggles are on; the
    // help button never is.
    EXPECT_EQ(button->IsOn(), i < 2) << i;
    // After the four speed buttons and the empty slot.
    EXPECT_FLOAT_EQ(button->x, 24.0f * float(5 + i));
  }
  const struct {
    int icon, action;
    const char* label;
    float number;
  } row[8] = {{257, 0, "Camera", 2}, {259, 1, "", -1}, {-1, 0, "", 0}, {966, 13, "Bomb", 1},
              {-1, 0, "", 0},        {968, 14, "EMP", 1}, {-1, 0, "", 0}, {452, 15, "Evac", 1}};
  ASSERT_EQ(bar->CombatRow().size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const CombatButton* button = bar->CombatRow()[i];
    if (row[i].icon < 0) {
      EXPECT_EQ(button, nullptr) << i;
      continue;
    }
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->mIcon, row[i].icon);
    EXPECT_EQ(button->mEvent.code, COMBAT_ACTION);
    EXPECT_EQ(button->Code(), row[i].action);
    EXPECT_EQ(button->mLabel, row[i].label);
    EXPECT_EQ(button->mValue, row[i].number);
    EXPECT_EQ(button->width, 64);
    EXPECT_EQ(button->parent, bar.get());
  }
  // The strategic form has none of them.
  const TimeBar strategic(false);
  EXPECT_EQ(strategic.OptionButton(0), nullptr);
  EXPECT_TRUE(strategic.CombatRow().empty());
}

TEST_F(HudTest, TheTacticalRowsSitByTheSlide) {
  TimeBar bar(true);
  // Fully in: two seconds of fighting, nothing slid away.
  bar.LayoutTactical(TacticalSlide{true, 2, 0, 0, 0});
  EXPECT_FLOAT_EQ(bar.x, 512);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(bar.SpeedButton(i)->x, -84.0f + 24.0f * float(i));
    EXPECT_FLOAT_EQ(bar.SpeedButton(i)->y, 0);
    EXPECT_FLOAT_EQ(bar.SpeedButton(i)->width, 24);
  }
  EXPECT_FLOAT_EQ(bar.OptionButton(0)->x, 36);  // the empty slot leaves a gap
  EXPECT_FLOAT_EQ(bar.OptionButton(2)->x, 84);
  // Cameras at the left edge, the specials at the right, the separators' gaps kept.
  const float expectedX[8] = {-497.6f, -434.6f, 0, 293.6f, 0, 377.6f, 0, 461.6f};
  for (size_t i = 0; i < 8; ++i) {
    const CombatButton* button = bar.CombatRow()[i];
    if (!button) continue;
    EXPECT_NEAR(button->x, expectedX[i], 1e-3) << i;
    EXPECT_FLOAT_EQ(button->y, 768 - 36);
    EXPECT_FLOAT_EQ(button->width, 36);
    EXPECT_TRUE(button->visible);
  }
  // The Evac button shows the ship the crew leaves on: the first ship's icon.
  EXPECT_EQ(bar.CombatRow()[7]->mIcon, 451);

  // A quarter of the way in, the top half slid away, the bottom a quarter.
  bar.LayoutTactical(TacticalSlide{true, 0.5f, 0, 0.5f, 0.25f});
  EXPECT_FLOAT_EQ(bar.SpeedButton(0)->y, -(32 + 32));
  EXPECT_FLOAT_EQ(bar.CombatRow()[0]->y, 768 - 36 + 32 + 16);
  // A second after the fight: still in, but sinking by C squared x 16.
  bar.LayoutTactical(TacticalSlide{true, 10, 1, 0, 1});
  EXPECT_FLOAT_EQ(bar.SpeedButton(0)->y, -16);
  EXPECT_FLOAT_EQ(bar.CombatRow()[0]->y, 768 - 36 + 16 + 64);
  EXPECT_FALSE(bar.CombatRow()[0]->visible);

  // A wide screen: the buttons grow with the width capped to 4:3.
  UIScreenSize = {1600, 900};
  bar.LayoutTactical(TacticalSlide{true, 2, 0, 0, 0});
  EXPECT_FLOAT_EQ(bar.SpeedButton(0)->width, 1200.0f * 24 / 1024);
  EXPECT_FLOAT_EQ(bar.SpeedButton(0)->x, -3.5f * 1200.0f * 24 / 1024);
  EXPECT_NEAR(bar.CombatRow()[0]->x, 14.4f - 800, 1e-3);
  EXPECT_NEAR(bar.CombatRow()[7]->x, 800 - 50.4f, 1e-3);
  EXPECT_FLOAT_EQ(bar.x, 800);
  UIScreenSize = {1024, 768};
}

}  // namespace
