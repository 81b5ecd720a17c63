// The clock's steps per speed level, the caps, the fast-forward ramp, the
// holds and the wraps, stepped with given wall-clock readings.

#include "app/clock/GameClock.h"

#include <algorithm>
#include <cmath>

#include "AppFixture.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

class Clock : public AppTest {
 protected:
  // A first reading (a zero step), then one step of ms milliseconds.
  void StepOnce(uint32_t ms, bool tab = false, bool held = false) {
    GameClock::Step(mNow, tab, held);
    mNow += ms;
    GameClock::Step(mNow, tab, held);
  }
  void StepMore(uint32_t ms, bool tab = false, bool held = false) {
    mNow += ms;
    GameClock::Step(mNow, tab, held);
  }
  uint32_t mNow = 5000;
};

}  // namespace

TEST_F(Clock, StepsFollowTheLevelTable) {
  struct Case {
    int stored;
    bool tab, held;
    float game, effect, effect2, day;  // per second of frame time
  } cases[] = {
      {0, false, false, 0, 0, 0, 0},  // frozen: even the frame step is 0
      {1, false, false, 0, 0, 0, 0},
      {2, false, false, 0, 1, 0.25f, 0},
      {3, false, false, 1, 1, 0.5f, 0.0166f},
      {1, true, false, 5, 4, 2, 0},   // Tab from paused: level 5, its game step capped (day: the ramp)
      {1, true, true, 0, 0, 0, 0},    // held: 1 stays 1
      {3, false, true, 0, 1, 0.25f, 0},  // a menu at normal speed: animation only
      {4, false, true, 0, 1, 0.25f, 0},
  };
  for (const Case& c : cases) {
    GameClock::Reset();
    GameClock::SetSpeedLevel(c.stored);
    StepOnce(50, c.tab, c.held);
    const float frame = c.stored == 0 && !c.tab ? 0.0f : 0.05f;
    EXPECT_FLOAT_EQ(GameClock::FrameDelta(), frame) << c.stored << c.tab << c.held;
    EXPECT_NEAR(GameClock::GameDelta(), std::min(c.game * 0.05f, 0.1f), 1e-6) << c.stored << c.tab << c.held;
    EXPECT_NEAR(GameClock::EffectDelta(), c.effect * 0.05f, 1e-6) << c.stored << c.tab << c.held;
    EXPECT_NEAR(GameClock::EffectDelta2(), c.effect2 * 0.05f, 1e-6) << c.stored << c.tab << c.held;
    if (!c.tab) {
      EXPECT_NEAR(GameClock::DayDelta(), c.day * 0.05f, 1e-7) << c.stored << c.held;
    }
  }
}

TEST_F(Clock, HitchIsCappedAndTheFastGameStepToo) {
  GameClock::SetSpeedLevel(4);
  StepOnce(250);
  EXPECT_FLOAT_EQ(GameClock::FrameDelta(), 0.1f);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.1f);  // 1.5 x 0.1, capped
  EXPECT_FLOAT_EQ(GameClock::EffectDelta(), 0.2f);
  // The uncapped time still counts in the total.
  EXPECT_NEAR(GameClock::TotalRealTime(), 0.25, 1e-6);
  EXPECT_NEAR(GameClock::RealTime(), 0.1, 1e-6);
}

TEST_F(Clock, FastForwardRampReachesSixDaysASecondAndResets) {
  GameClock::SetSpeedLevel(3);
  StepOnce(100, true);
  // 0.54 days per second at the start of the ramp.
  EXPECT_NEAR(GameClock::DayDelta() / 0.1f, 0.54f + 0.38417f * std::pow(0.1f, 0.6477f), 0.001f);
  for (int i = 0; i < 700; ++i) StepMore(100, true);
  EXPECT_FLOAT_EQ(GameClock::RampTime(), 60.0f);
  EXPECT_NEAR(GameClock::DayDelta() / 0.1f, 6.0f, 0.02f);
  StepMore(100, false);
  EXPECT_EQ(GameClock::RampTime(), 0.0f);
  EXPECT_NEAR(GameClock::DayDelta(), 0.0166f * 0.1f, 1e-7);
  // The stored fast level ramps the day step as well, with its own game step.
  GameClock::SetSpeedLevel(4);
  StepMore(100);
  EXPECT_GT(GameClock::RampTime(), 0.0f);
  EXPECT_NEAR(GameClock::GameDelta(), 0.1f, 1e-6);
  EXPECT_NEAR(GameClock::DayDelta() / 0.1f, GameClock::RampFactor(0.1f), 1e-5);
  EXPECT_NEAR(GameClock::RampFactor(0.0f), 0.5407136f, 1e-6);
}

TEST_F(Clock, WheelHoldStopsTheGameAndTheCalendarForATenth) {
  GameClock::SetSpeedLevel(3);
  StepOnce(50);
  GameClock::HoldForWheel();
  StepMore(50);
  EXPECT_EQ(GameClock::GameDelta(), 0.0f);
  EXPECT_EQ(GameClock::DayDelta(), 0.0f);
  EXPECT_FLOAT_EQ(GameClock::EffectDelta(), 0.05f);  // animation runs on
  StepMore(50);
  EXPECT_EQ(GameClock::GameDelta(), 0.0f);
  StepMore(50);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.05f);
}

TEST_F(Clock, WrapsTheRealTimeAngleAndTheMillisecondCounter) {
  GameClock::SetSpeedLevel(3);
  // The counter wraps past 2^32 between two readings.
  mNow = 0xFFFFFFF0u;
  StepOnce(0x20);
  EXPECT_FLOAT_EQ(GameClock::FrameDelta(), 0.032f);

  GameClock::Reset();
  GameClock::SetSpeedLevel(3);
  StepOnce(50);
  for (int i = 0; i < 179999; ++i) StepMore(100);
  ASSERT_NEAR(GameClock::RealTime(), 17999.95, 1e-3);  // 0.05 s short of 18000
  StepMore(100);
  EXPECT_NEAR(GameClock::RealTime(), 0.05, 1e-3);
  EXPECT_NEAR(GameClock::TotalRealTime(), 18000.05, 1e-3);
  // Effect time wraps alike (level 3: one effect second a second).
  EXPECT_NEAR(GameClock::EffectTime(), 0.05, 1e-3);
  // 0.05 s x 50 = 2.5 degrees, truncated.
  EXPECT_EQ(GameClock::Angle(), 2);
}

TEST_F(Clock, SpeedCommandsAndSuperPause) {
  EXPECT_EQ(GameClock::StoredLevel(), 1);  // paused at program start
  GameClock::Unpause();
  EXPECT_EQ(GameClock::StoredLevel(), 3);
  GameClock::SetSpeedLevel(4);
  EXPECT_TRUE(GameClock::IsFastTime());
  EXPECT_FALSE(GameClock::CancelFastTime());  // Tab is not down
  EXPECT_EQ(GameClock::StoredLevel(), 3);
  GameClock::SetSpeedLevel(4);
  GameClock::Unpause();  // above 2: unchanged
  EXPECT_EQ(GameClock::StoredLevel(), 4);

  GameClock::ToggleEffectsFrozen();
  StepOnce(50);
  EXPECT_EQ(GameClock::EffectDelta(), 0.0f);
  EXPECT_EQ(GameClock::EffectDelta2(), 0.0f);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.075f);  // the game goes on
  GameClock::SaveRestore(true);
  EXPECT_EQ(GameClock::GameDelta(), 0.0f);
  EXPECT_FLOAT_EQ(GameClock::FrameDelta(), 0.05f);
  GameClock::SaveRestore(false);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.075f);
}

// At a thousand frames a second the normal day step (1.66e-5 days) is far
// under the float day's precision past day 2048: the calendar still moves
// at 0.0166 days a second from day 5000.
TEST_F(Clock, TheCalendarMovesAtAThousandFramesASecondFromDay5000) {
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Init();
  calendar.mDay = 5000.0f;
  calendar.mMonthIndex = calendar.MonthOfDay(5000);
  GameClock::SetSpeedLevel(3);
  StepOnce(1);
  calendar.Advance(GameClock::DayDelta());
  for (int frame = 1; frame < 60000; ++frame) {
    StepMore(1);
    calendar.Advance(GameClock::DayDelta());
  }
  // Sixty seconds: 0.996 days.
  EXPECT_NEAR(calendar.mDay, 5000.996f, 0.002f);
  calendar.Init();
}

// The fastest button stores level 5 and runs the Tab fast-forward's steps;
// starting fast time marks the calendar's run-start day once.
TEST_F(Clock, TheFastestLevelIsStoredAndMarksTheRunStart) {
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Init();
  calendar.mDay = 40.25f;
  GameClock::SetSpeedLevel(5);
  EXPECT_EQ(GameClock::StoredLevel(), 5);
  GameClock::SetSpeedLevel(9);
  EXPECT_EQ(GameClock::StoredLevel(), 5);
  GameClock::SetSpeedLevel(-3);
  EXPECT_EQ(GameClock::StoredLevel(), 0);

  GameClock::SetSpeedLevel(3);
  StepOnce(50);
  EXPECT_EQ(calendar.mRunStartDay, 0.0f);  // normal time runs no ramp
  GameClock::SetSpeedLevel(5);
  StepMore(50);
  EXPECT_EQ(GameClock::SpeedLevel(), 5);
  EXPECT_FLOAT_EQ(GameClock::GameDelta(), 0.1f);   // 5 x 0.05, capped
  EXPECT_FLOAT_EQ(GameClock::EffectDelta(), 0.2f);  // 4 x 0.05
  EXPECT_EQ(calendar.mRunStartDay, 40.25f);
  calendar.mDay = 43.0f;
  StepMore(50);  // the run goes on: its start stays
  EXPECT_EQ(calendar.mRunStartDay, 40.25f);
  GameClock::SetSpeedLevel(3);
  StepMore(50);
  GameClock::SetSpeedLevel(4);
  StepMore(50);  // a new run from level 3
  EXPECT_EQ(calendar.mRunStartDay, 43.0f);
  calendar.Init();
}
