#include "platform/framework/FramePacer.h"

namespace fw {

FramePacer::FramePacer(TickSource ticks, int64_t ticksPerSecond, SleepFn sleep)
    : mTicks(std::move(ticks)), mFrequency(ticksPerSecond > 0 ? ticksPerSecond : 1), mSleep(std::move(sleep)) {}

void FramePacer::Wait(int framesPerSecond) {
  const int64_t now = mTicks();
  if (framesPerSecond <= 0 || !mStarted) {
    mLastStart = now;
    mStarted = framesPerSecond > 0;
    return;
  }
  const int64_t interval = mFrequency / framesPerSecond;
  const int64_t next = mLastStart + interval;
  // A counter that stepped back, or a frame that took its interval or
  // longer, goes on at once.
  if (now < mLastStart || now >= next) {
    mLastStart = now;
    return;
  }
  if (mSleep) mSleep(next - now);
  mLastStart = next;
}

}  // namespace fw
