#pragma once
// The framework's time: seconds since the main loop started, with the spans
// the framework paused left out, and the step since the previous frame.

#include <cstdint>
#include <functional>

namespace fw {

struct FrameTime {
  double time = 0.0;     // seconds
  float elapsed = 0.0f;  // seconds since the previous frame, never negative
};

class FrameClock {
 public:
  using TickSource = std::function<int64_t()>;

  // ticksPerSecond must be positive.
  FrameClock(TickSource ticks, int64_t ticksPerSecond);

  void Start();
  FrameTime Tick();
  // Pausing nests; time stands still until the last Resume.
  void Pause();
  void Resume();
  bool IsPaused() const { return mPauseDepth > 0; }

 private:
  int64_t Now() const;

  TickSource mTicks;
  int64_t mFrequency;
  int64_t mStart = 0;
  int64_t mPausedTotal = 0;
  int64_t mPauseBegin = 0;
  int mPauseDepth = 0;
  double mLastTime = 0.0;
};

}  // namespace fw
