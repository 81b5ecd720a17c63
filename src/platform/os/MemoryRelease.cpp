#include "platform/os/MemoryRelease.h"

#include <malloc.h>

namespace {

// Blocks from this size up are mapped on their own. Fixing it also stops
// the allocator from raising it.
constexpr int kOwnPagesFrom = 1 << 20;
// Free memory at a heap's top beyond this goes back to the system.
constexpr int kTrimAbove = 1 << 20;

}  // namespace

void ReleaseLargeBlocksOnFree() {
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
  mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}
