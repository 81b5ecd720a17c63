#pragma once
// The high-resolution counter and its frequency (ticks per second).

#include <cstdint>

namespace os {

int64_t HighResCounter();
int64_t HighResFrequency();

}  // namespace os
