/*
 * Counts each draw by kind, then forwards it unchanged to the device, which must exist by then.
 * The counts build up in one file-local record until they are reset; summing them does not clear
 * them.
 */
#include "render/gfx/DrawCalls.h"

#include <algorithm>

#include "render/gfx/D3DDevice.h"

namespace Gfx {

namespace {
DrawCounters gCounters;
}

void DrawPrimitive(gfx::Primitive type, int firstVertex, int primitiveCount) {
  ++gCounters.plain;
  D3DDevice->DrawPrimitive(type, firstVertex, primitiveCount);
}

void DrawIndexedPrimitive(gfx::Primitive type, int baseVertex, int minIndex, int vertexCount,
                          int firstIndex, int primitiveCount) {
  ++gCounters.indexed;
  D3DDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, firstIndex, primitiveCount);
}

void DrawPrimitiveUP(gfx::Primitive type, int primitiveCount, const void* vertices, int stride) {
  ++gCounters.userPointer;
  D3DDevice->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

void ResetDrawCounters() {
  // maxPerFrame is left out on purpose of the reset, so the peak outlives the frame.
  gCounters.plain = gCounters.indexed = gCounters.userPointer = gCounters.spare = 0;
}

int32_t SumDrawCounters() {
  int32_t sum = gCounters.plain + gCounters.indexed + gCounters.userPointer;
  gCounters.maxPerFrame = std::max(gCounters.maxPerFrame, sum);
  return sum;
}

const DrawCounters& GetDrawCounters() { return gCounters; }

}  // namespace Gfx
