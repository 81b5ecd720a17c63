/*
 * Drives the frame clock with a counter the tests move by hand, so the right times are known in
 * advance. Start marks zero, Tick returns the time since then and the step since the last Tick,
 * and spans between Pause and the matching Resume count for nothing. Time does not run backwards,
 * even if the counter does.
 */
#include "platform/framework/FrameClock.h"

#include <gtest/gtest.h>

namespace {

using fw::FrameClock;

// A counter at 1000 ticks per second that the test moves by hand.
struct FakeCounter {
  int64_t now = 5000;
  // The clock reads now through this, so the counter must outlive it and stay where it is.
  FrameClock Clock() {
    return FrameClock([this] { return now; }, 1000);
  }
};

TEST(FrameClock, CountsFromTheStartAndStepsBetweenFrames) {
  FakeCounter c;
  FrameClock clock = c.Clock();
  clock.Start();
  c.now += 250;
  fw::FrameTime t = clock.Tick();
  EXPECT_DOUBLE_EQ(t.time, 0.25);
  EXPECT_FLOAT_EQ(t.elapsed, 0.25f);
  c.now += 16;
  t = clock.Tick();
  EXPECT_DOUBLE_EQ(t.time, 0.266);
  EXPECT_FLOAT_EQ(t.elapsed, 0.016f);
}

TEST(FrameClock, PausedSpansAreLeftOut) {
  FakeCounter c;
  FrameClock clock = c.Clock();
  clock.Start();
  c.now += 100;
  clock.Tick();
  clock.Pause();
  clock.Pause();  // nested, as a toggle inside a pause would be
  c.now += 5000;
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_DOUBLE_EQ(clock.Tick().time, 0.1) << "time stands still while paused";
  clock.Resume();
  c.now += 3000;
  EXPECT_TRUE(clock.IsPaused());
  clock.Resume();
  EXPECT_FALSE(clock.IsPaused());
  c.now += 50;
  const fw::FrameTime t = clock.Tick();
  // 100 + 50 ticks: the 8000 spent paused are left out.
  EXPECT_DOUBLE_EQ(t.time, 0.15);
  EXPECT_FLOAT_EQ(t.elapsed, 0.05f);
  clock.Resume();  // one too many is ignored
  EXPECT_FALSE(clock.IsPaused());
}

TEST(FrameClock, ACounterSteppingBackNeverGivesNegativeSteps) {
  FakeCounter c;
  FrameClock clock = c.Clock();
  clock.Start();
  c.now += 500;
  clock.Tick();
  c.now -= 200;
  fw::FrameTime t = clock.Tick();
  EXPECT_DOUBLE_EQ(t.time, 0.5);
  EXPECT_FLOAT_EQ(t.elapsed, 0.0f);
  c.now += 300;
  t = clock.Tick();
  // From 5500 back to 5300, then 5600: time goes on from 0.5 to 0.6.
  EXPECT_DOUBLE_EQ(t.time, 0.6);
  EXPECT_NEAR(t.elapsed, 0.1f, 1e-6);
}

}  // namespace
