#include "devtools/ProgressLogRecord.h"

#include <limits>

#include "core/files/SArc.h"

namespace {
// A turn without counters: its count, time stamp, month and insight.
constexpr size_t kMinTurnBytes = 4 + 8 + 4 + 4;
// A counter: its type, item, sub and count.
constexpr size_t kCounterBytes = 16;
}  // namespace

void SerialiseProgressLogRecord(SArc& arc) {
  int32_t turns = 1;
  if (!arc.SerialiseCount(turns, std::numeric_limits<int32_t>::max(), kMinTurnBytes)) return;
  for (int32_t turn = 0; turn < turns; ++turn) {
    int32_t counters = 0;
    if (!arc.SerialiseCount(counters, std::numeric_limits<int32_t>::max(), kCounterBytes)) return;
    for (int32_t i = 0; i < counters; ++i) {
      int32_t counter[4] = {};
      arc.Bytes(counter, sizeof(int32_t), 4);
    }
    int64_t stamp = 0;
    int32_t month = 0, insight = 0;
    arc.SerialiseInt64(stamp);
    arc.SerialiseInt(month);
    arc.SerialiseInt(insight);
  }
}
