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

}  // namespace os
