#pragma once
// Every draw of the game reaches the device through these three calls, so
// that the number of draw calls per frame is known.

#include <cstdint>

#include "platform/gfx/Device.h"

namespace Gfx {

void DrawPrimitive(gfx::Primitive type, int firstVertex, int primitiveCount);
void DrawIndexedPrimitive(gfx::Primitive type, int baseVertex, int minIndex, int vertexCount,
                          int firstIndex, int primitiveCount);
void DrawPrimitiveUP(gfx::Primitive type, int primitiveCount, const void* vertices, int stride);

// The shell zeroes the counters before it begins the scene and sums them
// after it ends it.
void ResetDrawCounters();
// The sum of the three counts; raises the stored maximum to it.
int32_t SumDrawCounters();

struct DrawCounters {
  int32_t plain = 0;
  int32_t indexed = 0;
  int32_t userPointer = 0;
  int32_t spare = 0;  // zeroed with the others; nothing counts into it
  int32_t maxPerFrame = 0;
};
const DrawCounters& GetDrawCounters();

}  // namespace Gfx
