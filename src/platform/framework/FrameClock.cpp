#include "platform/framework/FrameClock.h"

namespace fw {

FrameClock::FrameClock(TickSource ticks, int64_t ticksPerSecond)
    : mTicks(std::move(ticks)), mFrequency(ticksPerSecond > 0 ? ticksPerSecond : 1) {}

void FrameClock::Start() {
  mStart = mTicks();
  mPausedTotal = 0;
  mPauseDepth = 0;
  mLastTime = 0.0;
}

// Ticks since the start that count, frozen while paused.
int64_t FrameClock::Now() const {
  const int64_t raw = mPauseDepth > 0 ? mPauseBegin : mTicks();
  return raw - mStart - mPausedTotal;
}

FrameTime FrameClock::Tick() {
  const double t = static_cast<double>(Now()) / static_cast<double>(mFrequency);
  FrameTime ft;
  // A counter that steps back (it should not) must not run the game backwards.
  if (t > mLastTime) {
    ft.elapsed = static_cast<float>(t - mLastTime);
    mLastTime = t;
  }
  ft.time = mLastTime;
  return ft;
}

void FrameClock::Pause() {
  if (mPauseDepth++ == 0) mPauseBegin = mTicks();
}

void FrameClock::Resume() {
  if (mPauseDepth == 0) return;
  if (--mPauseDepth == 0) mPausedTotal += mTicks() - mPauseBegin;
}

}  // namespace fw
