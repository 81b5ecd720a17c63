#include "core/dev/ProfileTimer.h"

#include <cstdio>

#include "platform/os/OsTime.h"

namespace {
int64_t gFrequency = 0;
}

void QueryProfileFrequency() { gFrequency = os::HighResFrequency(); }

ProfileTimer& ProfileTimer::Start(const char* name) {
  mName = name;
  mStart = os::HighResCounter();
  return *this;
}

float ProfileTimer::ElapsedMs() const {
  // Start-up timers run before the renderer core exists: take the frequency
  // now rather than divide by zero.
  if (gFrequency == 0) QueryProfileFrequency();
  const long double ticks = static_cast<long double>(os::HighResCounter() - mStart);
  return static_cast<float>(ticks * 1000.0L / static_cast<long double>(gFrequency));
}

void ProfileTimer::Report() const {
  if (!mName) return;
  char line[256];
  std::snprintf(line, sizeof line, "%s: %.3f ms", mName, static_cast<double>(ElapsedMs()));
}
