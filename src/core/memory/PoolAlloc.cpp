#include "core/memory/PoolAlloc.h"

namespace pool_detail {

constinit CPoolClass gClasses[kPoolClassCount] = {
    {kPoolCellSizes[0], kPoolCellsPerChunk[0], true}, {kPoolCellSizes[1], kPoolCellsPerChunk[1], true},
    {kPoolCellSizes[2], kPoolCellsPerChunk[2], true}, {kPoolCellSizes[3], kPoolCellsPerChunk[3], true},
    {kPoolCellSizes[4], kPoolCellsPerChunk[4], true}, {kPoolCellSizes[5], kPoolCellsPerChunk[5], true},
    {kPoolCellSizes[6], kPoolCellsPerChunk[6], true}, {kPoolCellSizes[7], kPoolCellsPerChunk[7], true},
};
constinit bool gReleased = false;

namespace {
// Made with the first chunk of any class, so it is destroyed after every
// static object that was completed later (and so may hold pool cells).
struct ReleaseAtExit {
  ~ReleaseAtExit() {
    for (CPoolClass& pool : gClasses) pool.Release();
    gReleased = true;
  }
};
void RegisterReleaseAtExit() { static ReleaseAtExit release; }
}  // namespace

}  // namespace pool_detail

static_assert(PoolChunkSize(0) == kPoolLinkSize + 1024);
static_assert(PoolChunkSize(7) == kPoolLinkSize + 8192);
static_assert(PoolClassFor(0) == 0 && PoolClassFor(16) == 0 && PoolClassFor(17) == 1);
static_assert(PoolClassFor(2048) == 7 && PoolClassFor(2049) == -1);

void* CPoolClass::NewChunk() {
  if (mProgramWide) {
    if (pool_detail::gReleased) return ::operator new(mCellSize);
    pool_detail::RegisterReleaseAtExit();
  }
  // Link to the previous chunk first, then the cells packed without gaps.
  char* chunk = static_cast<char*>(::operator new(ChunkSize()));
  *reinterpret_cast<void**>(chunk) = mChunks;
  mChunks = chunk;
  ++mChunkCount;

  char* first = chunk + kPoolLinkSize;
  // The first cell is handed out; the rest are threaded in address order.
  void* next = nullptr;
  for (int i = mCellsPerChunk - 1; i >= 1; --i) {
    char* cell = first + i * mCellSize;
    *reinterpret_cast<void**>(cell) = next;
    next = cell;
  }
  mFree = next;
  return first;
}

void CPoolClass::Release() {
  void* chunk = mChunks;
  while (chunk) {
    void* previous = *static_cast<void**>(chunk);
    ::operator delete(chunk);
    chunk = previous;
  }
  mChunks = nullptr;
  mFree = nullptr;
  mChunkCount = 0;
}

size_t CPoolClass::FreeCount() const {
  size_t count = 0;
  for (void* cell = mFree; cell; cell = *static_cast<void**>(cell)) ++count;
  return count;
}

size_t PoolHeapBytes() {
  size_t bytes = 0;
  for (const CPoolClass& pool : pool_detail::gClasses) bytes += pool.ChunkCount() * pool.ChunkSize();
  return bytes;
}

size_t PoolChunkCount(int classIndex) {
  if (classIndex < 0 || classIndex >= kPoolClassCount) return 0;
  return pool_detail::gClasses[classIndex].ChunkCount();
}
