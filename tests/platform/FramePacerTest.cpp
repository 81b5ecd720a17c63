// The frame pacer on a counter that only moves when the test moves it: a
// frame's work moves it on, and so does each sleep the pacer asks for.

#include "platform/framework/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fw::FramePacer;

// Microsecond ticks; a sleep lasts what was asked plus the oversleep.
struct FakeTime {
  int64_t now = 1000000;
  int64_t oversleep = 0;
  std::vector<int64_t> sleeps;
  FramePacer Pacer() {
    return FramePacer([this] { return now; }, 1000000, [this](int64_t ticks) {
      sleeps.push_back(ticks);
      now += ticks + oversleep;
    });
  }
};

TEST(FramePacer, SleepsOutTheRestOfEachInterval) {
  // (frames per second, a frame's work in microseconds, the sleep after it)
  struct Case {
    int fps;
    int64_t work, sleep;
  } cases[] = {
      {120, 2000, 6333},   // 8333 a frame
      {60, 2000, 14666},   // 16666
      {30, 10000, 23333},  // the menus' rate
      {120, 8333, 0},      // the whole interval spent working
      {120, 20000, 0},     // late: no sleep
      {1000, 200, 800},
  };
  for (const Case& c : cases) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    pacer.Wait(c.fps);  // the first frame starts the schedule
    EXPECT_TRUE(t.sleeps.empty()) << c.fps;
    for (int frame = 0; frame < 3; ++frame) {
      t.now += c.work;
      pacer.Wait(c.fps);
    }
    const std::vector<int64_t> want(c.sleep > 0 ? 3 : 0, c.sleep);
    EXPECT_EQ(t.sleeps, want) << c.fps << " fps, " << c.work << " us of work";
  }
}

TEST(FramePacer, OversleepingKeepsTheRateAndALateFrameIsNotMadeUp) {
  FakeTime t;
  t.oversleep = 500;
  FramePacer pacer = t.Pacer();
  pacer.Wait(100);
  const int64_t start = t.now;
  // Each sleep wakes half a millisecond late: the next one is that much
  // shorter, so 100 frames still take one second and a little.
  for (int frame = 0; frame < 100; ++frame) {
    t.now += 3000;
    pacer.Wait(100);
  }
  EXPECT_GE(t.now - start, 1000000);
  EXPECT_LE(t.now - start, 1000000 + 500);
  EXPECT_EQ(t.sleeps[0], 7000);
  EXPECT_EQ(t.sleeps[1], 6500);

  // A frame of 50 ms: the next starts at once, and the one after a whole
  // interval later, with no burst to catch up.
  t.sleeps.clear();
  t.oversleep = 0;
  t.now += 50000;
  pacer.Wait(100);
  EXPECT_TRUE(t.sleeps.empty());
  t.now += 3000;
  pacer.Wait(100);
  EXPECT_EQ(t.sleeps, (std::vector<int64_t>{7000}));
}

TEST(FramePacer, NoRateHoldsNothingBackAndAChangedRateTakesOver) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  for (int frame = 0; frame < 5; ++frame) {
    t.now += 1000;
    pacer.Wait(0);
  }
  EXPECT_TRUE(t.sleeps.empty());
  // The first limited frame only starts the schedule.
  pacer.Wait(100);
  t.now += 1000;
  pacer.Wait(100);
  t.now += 1000;
  pacer.Wait(25);  // a menu opened: 40 ms a frame from the last start
  EXPECT_EQ(t.sleeps, (std::vector<int64_t>{9000, 39000}));
  // A counter stepping back never asks for a long sleep.
  t.sleeps.clear();
  t.now -= 100000;
  pacer.Wait(25);
  EXPECT_TRUE(t.sleeps.empty());
  t.now += 1000;
  pacer.Wait(25);
  EXPECT_EQ(t.sleeps, (std::vector<int64_t>{39000}));
}

}  // namespace
