/*
 * Counts events in a fixed array; a counter out of range is ignored when raised and reads as 0.
 */
#include "render/gfx/RenderStats.h"

namespace RenderStats {

namespace {
int32_t gCounters[COUNTER_COUNT] = {};
}

void Increment(int counter) {
  if (counter >= 0 && counter < COUNTER_COUNT) ++gCounters[counter];
}

int32_t Get(int counter) {
  return counter >= 0 && counter < COUNTER_COUNT ? gCounters[counter] : 0;
}

}  // namespace RenderStats
