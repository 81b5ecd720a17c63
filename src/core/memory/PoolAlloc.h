#pragma once
// Small blocks come from eight fixed-size pools instead of the general heap.
// A pool hands out cells from chunks it takes from the heap; freed cells go
// on a free list for reuse by the same class and chunks are only returned at
// process exit. There is no header in a cell, so the caller gives the size
// again when it frees.
//
// On this machine a cell's link and a chunk's link are pointer-sized: a chunk
// is one link followed by its cells, and cells are aligned to a pointer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <new>
#include <set>
#include <string>

constexpr int kPoolClassCount = 8;
constexpr size_t kPoolMaxSize = 2048;
constexpr size_t kPoolCellSizes[kPoolClassCount] = {16, 32, 64, 128, 256, 512, 1024, 2048};
constexpr int kPoolCellsPerChunk[kPoolClassCount] = {64, 32, 16, 8, 4, 4, 4, 4};
constexpr size_t kPoolLinkSize = sizeof(void*);
constexpr size_t kPoolCellAlign = alignof(void*);

constexpr size_t PoolChunkSize(int classIndex) {
  return kPoolLinkSize + kPoolCellSizes[classIndex] * kPoolCellsPerChunk[classIndex];
}

// The class that serves a request: the smallest whose cells hold it (0 takes
// the 16-byte class), -1 for sizes the general heap serves.
constexpr int PoolClassFor(size_t size) {
  if (size > kPoolMaxSize) return -1;
  if (size <= kPoolCellSizes[0]) return 0;
  return std::bit_width(size - 1) - 4;  // classes are the powers of two from 16
}

// One size class: the free list and the chunk list. It has no destructor:
// chunks go back to the heap only through Release(), which the program-wide
// classes run at exit. A class made on its own must call Release() itself.
class CPoolClass {
 public:
  constexpr CPoolClass(size_t cellSize, int cellsPerChunk, bool programWide = false)
      : mCellSize(cellSize), mCellsPerChunk(cellsPerChunk), mProgramWide(programWide) {}
  CPoolClass(const CPoolClass&) = delete;
  CPoolClass& operator=(const CPoolClass&) = delete;

  // A size other than the cell size goes to the general heap.
  void* Alloc(size_t size) {
    if (size != mCellSize) return ::operator new(size);
    if (void* cell = mFree) {
      mFree = *static_cast<void**>(cell);
      return cell;
    }
    return NewChunk();
  }

  // Last freed, first reused. A size other than the cell size goes back to
  // the general heap; a null pointer is ignored.
  void Free(void* cell, size_t size) {
    if (!cell) return;
    if (size != mCellSize) {
      ::operator delete(cell);
      return;
    }
    *static_cast<void**>(cell) = mFree;
    mFree = cell;
  }

  // Returns every chunk to the heap; the cells handed out become invalid.
  void Release();

  size_t CellSize() const { return mCellSize; }
  size_t ChunkSize() const { return kPoolLinkSize + mCellSize * mCellsPerChunk; }
  size_t ChunkCount() const { return mChunkCount; }
  size_t FreeCount() const;

 private:
  void* NewChunk();

  size_t mCellSize;
  int mCellsPerChunk;
  bool mProgramWide;
  void* mFree = nullptr;    // first free cell
  void* mChunks = nullptr;  // most recently made chunk
  size_t mChunkCount = 0;
};

namespace pool_detail {
// Constant-initialised and without destructors, so the pools exist before
// any static constructor runs. Their release at exit is registered when the
// first chunk is made; an object that was complete before that may still free
// into the pools afterwards, so once the chunks are gone later frees are
// dropped and later allocations come from the general heap.
extern constinit CPoolClass gClasses[kPoolClassCount];
extern constinit bool gReleased;
}  // namespace pool_detail

inline void* PoolAlloc(size_t size) {
  int index = PoolClassFor(size);
  if (index < 0) return ::operator new(size);
  return pool_detail::gClasses[index].Alloc(kPoolCellSizes[index]);
}

// The size must select the same class as the size it was allocated with.
inline void PoolFree(void* block, size_t size) {
  int index = PoolClassFor(size);
  if (index < 0) {
    ::operator delete(block);
    return;
  }
  if (pool_detail::gReleased) [[unlikely]]
    return;
  pool_detail::gClasses[index].Free(block, kPoolCellSizes[index]);
}

// Heap memory held by the program-wide pools (whole chunks), and the chunks
// of one class: it only grows until exit.
size_t PoolHeapBytes();
size_t PoolChunkCount(int classIndex);

// The allocator through which the pooled string type and the linked
// containers allocate. Vectors keep the ordinary heap allocator.
template <class T>
struct pool_allocator {
  using value_type = T;
  static_assert(alignof(T) <= kPoolCellAlign, "pool cells are aligned to a pointer only");

  pool_allocator() noexcept = default;
  template <class U>
  pool_allocator(const pool_allocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(PoolAlloc(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { PoolFree(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const pool_allocator<U>&) const noexcept {
    return true;
  }
};

using PoolString = std::basic_string<char, std::char_traits<char>, pool_allocator<char>>;
template <class T>
using PoolList = std::list<T, pool_allocator<T>>;
template <class K, class V, class Less = std::less<K>>
using PoolMap = std::map<K, V, Less, pool_allocator<std::pair<const K, V>>>;
template <class T, class Less = std::less<T>>
using PoolSet = std::set<T, Less, pool_allocator<T>>;
