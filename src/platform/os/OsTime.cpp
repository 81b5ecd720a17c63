#include "platform/os/OsTime.h"

#include <time.h>

namespace os {

// A monotonic clock in nanoseconds: the frequency is fixed at 1e9.
int64_t HighResCounter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t HighResFrequency() { return 1000000000; }

namespace {
bool gHeld = false;
int64_t gHeldSeconds = 0;
}  // namespace

int64_t WallClockSeconds() { return gHeld ? gHeldSeconds : static_cast<int64_t>(time(nullptr)); }

void HoldWallClock(bool hold, int64_t seconds) {
  gHeld = hold;
  gHeldSeconds = seconds;
}

}  // namespace os
