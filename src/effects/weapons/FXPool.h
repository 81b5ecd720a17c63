#pragma once
// Fixed-size records handed out from blocks of 512: a new block comes when
// the free list is empty, records go back to the free list, and blocks are
// freed only when the pool goes (at program exit for the shared pools).

#include <memory>
#include <vector>

template <class T>
class FXPool {
 public:
  static constexpr int kBlock = 512;

  T* Take() {
    if (mFree.empty()) {
      mBlocks.push_back(std::make_unique<T[]>(kBlock));
      T* block = mBlocks.back().get();
      for (int i = kBlock - 1; i >= 1; --i) mFree.push_back(&block[i]);
      *block = T{};
      return block;
    }
    T* record = mFree.back();
    mFree.pop_back();
    *record = T{};
    return record;
  }
  void Give(T* record) {
    if (record) mFree.push_back(record);
  }
  size_t Blocks() const { return mBlocks.size(); }
  size_t FreeCount() const { return mFree.size(); }

 private:
  std::vector<std::unique_ptr<T[]>> mBlocks;
  std::vector<T*> mFree;
};
