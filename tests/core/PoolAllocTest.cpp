#include "core/memory/PoolAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A class of its own, so counts do not depend on what else used the pools.
struct PrivatePool : ::testing::Test {
  CPoolClass pool{16, 64};
  ~PrivatePool() override { pool.Release(); }
};

}  // namespace

TEST(PoolAlloc, SizesSelectTheSmallestClassThatHoldsThem) {
  struct Case {
    size_t size;
    int classIndex;
  };
  const Case cases[] = {{0, 0},    {1, 0},    {16, 0},    {17, 1},    {32, 1},   {33, 2},
                        {100, 3},  {256, 4},  {257, 5},   {1024, 6},  {1025, 7}, {2048, 7},
                        {2049, -1}, {100000, -1}};
  for (const Case& c : cases) EXPECT_EQ(PoolClassFor(c.size), c.classIndex) << "size " << c.size;
}

TEST(PoolAlloc, ChunksHoldOneLinkAndTheTableCellCount) {
  const int cells[kPoolClassCount] = {64, 32, 16, 8, 4, 4, 4, 4};
  for (int i = 0; i < kPoolClassCount; ++i) {
    EXPECT_EQ(kPoolCellSizes[i], size_t(16) << i);
    EXPECT_EQ(kPoolCellsPerChunk[i], cells[i]);
    EXPECT_EQ(PoolChunkSize(i), sizeof(void*) + kPoolCellSizes[i] * cells[i]);
  }
}

TEST_F(PrivatePool, FirstChunkServesSixtyFourCellsInAddressOrder) {
  char* first = static_cast<char*>(pool.Alloc(16));
  EXPECT_EQ(pool.ChunkCount(), 1u);
  EXPECT_EQ(pool.FreeCount(), 63u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % alignof(void*), 0u);
  for (int i = 1; i < 64; ++i) {
    char* cell = static_cast<char*>(pool.Alloc(16));
    EXPECT_EQ(cell, first + 16 * i);
  }
  EXPECT_EQ(pool.ChunkCount(), 1u);
  EXPECT_EQ(pool.FreeCount(), 0u);
  void* sixtyFifth = pool.Alloc(16);
  EXPECT_EQ(pool.ChunkCount(), 2u);
  EXPECT_EQ(pool.FreeCount(), 63u);
  EXPECT_NE(sixtyFifth, nullptr);
}

TEST_F(PrivatePool, LastFreedIsFirstReused) {
  void* a = pool.Alloc(16);
  void* b = pool.Alloc(16);
  pool.Free(a, 16);
  pool.Free(b, 16);
  EXPECT_EQ(pool.Alloc(16), b);
  EXPECT_EQ(pool.Alloc(16), a);
}

TEST_F(PrivatePool, ForeignSizesAndNullBypassTheCells) {
  pool.Alloc(16);
  const size_t freeBefore = pool.FreeCount();
  void* odd = pool.Alloc(20);  // not the cell size: the general heap
  std::memset(odd, 0xAB, 20);
  EXPECT_EQ(pool.FreeCount(), freeBefore);
  EXPECT_EQ(pool.ChunkCount(), 1u);
  pool.Free(odd, 20);
  pool.Free(nullptr, 16);
  EXPECT_EQ(pool.FreeCount(), freeBefore);
}

TEST(PoolAlloc, CellsOfEveryClassAreDisjoint) {
  // Fill several chunks' worth of cells of each class with a pattern of their
  // own and check that no cell overwrote another.
  for (int c = 0; c < kPoolClassCount; ++c) {
    const size_t size = kPoolCellSizes[c];
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 3 * kPoolCellsPerChunk[c] + 1; ++i) {
      auto* block = static_cast<unsigned char*>(PoolAlloc(size));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
      std::memset(block, i & 0xFF, size);
      blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
      for (size_t k = 0; k < size; ++k) {
        ASSERT_EQ(blocks[i][k], i & 0xFF) << "class " << size << " block " << i;
      }
    }
    for (unsigned char* block : blocks) PoolFree(block, size);
  }
}

TEST(PoolAlloc, FreedBlockIsReusedBySizesOfTheSameClass) {
  void* block = PoolAlloc(40);  // 64-byte class
  PoolFree(block, 50);          // any size of that class will do
  EXPECT_EQ(PoolAlloc(64), block);
  PoolFree(block, 64);
}

TEST(PoolAlloc, NullIsIgnoredForEverySize) {
  for (size_t size = 0; size <= kPoolMaxSize; ++size) PoolFree(nullptr, size);
  // Had a null been threaded into a free list, these would hand it out.
  for (int c = 0; c < kPoolClassCount; ++c) {
    void* block = PoolAlloc(kPoolCellSizes[c]);
    EXPECT_NE(block, nullptr);
    PoolFree(block, kPoolCellSizes[c]);
  }
}

TEST(PoolAlloc, LargeRequestsUseTheGeneralHeap) {
  const size_t held = PoolHeapBytes();
  void* block = PoolAlloc(2049);
  std::memset(block, 1, 2049);
  EXPECT_EQ(PoolHeapBytes(), held);
  PoolFree(block, 2049);
  EXPECT_EQ(PoolHeapBytes(), held);
}

TEST(PoolAlloc, HeldMemoryStaysAtItsPeak) {
  const size_t classIndex = PoolClassFor(128);
  std::vector<void*> blocks;
  for (int i = 0; i < 200; ++i) blocks.push_back(PoolAlloc(128));
  const size_t peak = PoolHeapBytes();
  const size_t chunks = PoolChunkCount(classIndex);
  EXPECT_GE(chunks, 200u / 8);
  for (void* block : blocks) PoolFree(block, 128);
  EXPECT_EQ(PoolHeapBytes(), peak);
  // The same burst again is served from the free list.
  for (void*& block : blocks) block = PoolAlloc(128);
  EXPECT_EQ(PoolChunkCount(classIndex), chunks);
  for (void* block : blocks) PoolFree(block, 128);
}

TEST(PoolAllocator, BacksStringsListsMapsAndSets) {
  // More nodes than earlier tests can have left on the free lists, so the
  // first round must take chunks and the second must reuse them. The pool
  // never gives memory back, so a repeated run in the same process finds
  // the nodes of the run before on the free lists: each run takes more.
  static int sRuns = 0;
  const int count = 5000 * ++sRuns;
  auto fill = [count] {
    PoolMap<int, PoolString> map;
    PoolList<int> list;
    PoolSet<int> set;
    for (int i = 0; i < count; ++i) {
      map[i] = PoolString("a text long enough to leave the in-object buffer ") + char('a' + i % 26);
      list.push_back(i);
      set.insert(-i);
    }
    EXPECT_EQ(map[25].back(), 'z');
    EXPECT_EQ(list.size(), size_t(count));
    EXPECT_EQ(*set.begin(), -(count - 1));
  };
  const size_t before = PoolHeapBytes();
  fill();
  const size_t peak = PoolHeapBytes();
  EXPECT_GT(peak, before);
  fill();
  EXPECT_EQ(PoolHeapBytes(), peak);
}

TEST(PoolAllocator, RejectsCountsWhoseSizeOverflows) {
  pool_allocator<uint64_t> allocator;
  EXPECT_THROW(allocator.allocate(SIZE_MAX / 4), std::bad_array_new_length);
}
