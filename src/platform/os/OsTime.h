#pragma once
// The high-resolution counter and its frequency (ticks per second), and
// the wall clock in seconds that the generators seed from and the campaign
// stamps its start with.

#include <cstdint>

namespace os {

int64_t HighResCounter();
int64_t HighResFrequency();

// Seconds since 1970, or the value held while a repeatable run (--seed)
// holds the clock, so that what seeds from the clock repeats too.
int64_t WallClockSeconds();
void HoldWallClock(bool hold, int64_t seconds);

}  // namespace os
