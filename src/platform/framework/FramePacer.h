#pragma once
// Spaces frames out to a frame rate by sleeping between them: each frame may
// start one interval after the previous one started. A frame that ran late
// starts the schedule again from its own end, so a slow frame is never made
// up with a burst of fast ones. The clock and the sleep are handed in, so
// the spacing can be followed on a clock that only moves when asked.

#include <cstdint>
#include <functional>

namespace fw {

class FramePacer {
 public:
  using TickSource = std::function<int64_t()>;
  // Sleeps for about this many ticks (never a negative number).
  using SleepFn = std::function<void(int64_t ticks)>;

  // ticksPerSecond must be positive.
  FramePacer(TickSource ticks, int64_t ticksPerSecond, SleepFn sleep);

  // Called between frames: sleeps until the next frame may start at
  // framesPerSecond, and marks that start. At 0 or below nothing is held back.
  void Wait(int framesPerSecond);

 private:
  TickSource mTicks;
  int64_t mFrequency;
  SleepFn mSleep;
  int64_t mLastStart = 0;
  bool mStarted = false;
};

}  // namespace fw
