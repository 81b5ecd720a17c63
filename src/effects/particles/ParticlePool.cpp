#include "effects/particles/ParticlePool.h"

#include <new>

namespace {

// A block: the link to the block allocated before it, then its records.
struct ParticleBlock {
  ParticleBlock* previous;
  Particle records[ParticlePool::kBlockRecords];
};

Particle* gFreeHead = nullptr;
ParticleBlock* gBlockHead = nullptr;
int gBlockCount = 0;
int gFreeCount = 0;
int gBlockLimit = ParticlePool::kMaxBlocks;

// Returns every block when the program exits.
struct BlockReaper {
  ~BlockReaper() { ParticlePool::FreeAllBlocks(); }
} gReaper;

}  // namespace

namespace ParticlePool {

Particle* Acquire() {
  Particle* p = gFreeHead;
  if (p) {
    gFreeHead = p->next;
    --gFreeCount;
  } else {
    if (gBlockCount >= gBlockLimit) return nullptr;
    auto* block = new (std::nothrow) ParticleBlock;
    if (!block) return nullptr;
    block->previous = gBlockHead;
    gBlockHead = block;
    ++gBlockCount;
    // The first record is the result; the others, chained in ascending
    // order, become the free list.
    for (int k = 1; k < kBlockRecords - 1; ++k) block->records[k].next = &block->records[k + 1];
    block->records[kBlockRecords - 1].next = nullptr;
    gFreeHead = &block->records[1];
    gFreeCount += kBlockRecords - 1;
    p = &block->records[0];
  }
  p->age = 0.0f;
  p->uMin = 0.0f;
  p->vMin = 0.0f;
  p->uMax = 1.0f;
  p->vMax = 1.0f;
  return p;
}

void Release(Particle* p) {
  if (!p) return;
  p->next = gFreeHead;
  gFreeHead = p;
  ++gFreeCount;
}

void FreeAllBlocks() {
  while (gBlockHead) {
    ParticleBlock* previous = gBlockHead->previous;
    delete gBlockHead;
    gBlockHead = previous;
  }
  gBlockCount = 0;
  gFreeHead = nullptr;
  gFreeCount = 0;
}

int BlockCount() { return gBlockCount; }
int FreeCount() { return gFreeCount; }

void SetBlockLimit(int blocks) { gBlockLimit = blocks < 0 ? 0 : blocks > kMaxBlocks ? kMaxBlocks : blocks; }
int BlockLimit() { return gBlockLimit; }

}  // namespace ParticlePool
