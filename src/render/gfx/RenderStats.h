#pragma once
// Load statistics, only ever increased, kept for inspection.

#include <cstdint>

namespace RenderStats {

enum Counter { OBJ_MODELS = 0, FBX_MODELS = 1, IMAGE_DECODES = 2, COUNTER_COUNT = 3 };

void Increment(int counter);
int32_t Get(int counter);

}  // namespace RenderStats
