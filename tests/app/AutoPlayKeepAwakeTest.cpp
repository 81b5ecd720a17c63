// Auto-play keeps the machine awake through the window framework: the link
// the game installs at its construction reaches the framework running it.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "devtools/autoplay/AutoPlay.h"
#include "events/EventCodes.h"
#include "platform/framework/HeadlessFramework.h"

namespace {

class AutoPlayKeepAwakeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
  }
};

TEST_F(AutoPlayKeepAwakeTest, ARunningStrategyKeepsTheFrameworkAwakeUntilItStops) {
  fw::HeadlessFramework framework;
  Game game;
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  EXPECT_FALSE(framework.KeepingAwake());
  // The command a developer gives, as the game's command handling takes it.
  PostUIEvent(UIEvent{FULL_AUTOPLAY, 0}, -1);
  ASSERT_NE(AutoPlay::Get()->Running(), nullptr);
  EXPECT_TRUE(framework.KeepingAwake());
  AutoPlay::Stop();
  EXPECT_FALSE(framework.KeepingAwake());
  // A new campaign stops a running strategy, and the machine may sleep again.
  PostUIEvent(UIEvent{FULL_AUTOPLAY, 0}, -1);
  EXPECT_TRUE(framework.KeepingAwake());
  PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  EXPECT_EQ(AutoPlay::Get()->Running(), nullptr);
  EXPECT_FALSE(framework.KeepingAwake());
}

}  // namespace
