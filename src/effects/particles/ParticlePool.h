#pragma once
// The one shared store of particle records. Records come from blocks of 512
// that are allocated on demand and returned only at program exit; free
// records form an intrusive list, so acquiring and releasing are O(1) at its
// head and no particle costs a heap call of its own.
//
// The pool is capped at kMaxBlocks blocks (262,144 particles). Past the cap,
// or when a block cannot be allocated, Acquire returns null and the spawn
// that asked skips the particle.

#include <cstddef>

#include "effects/particles/Particle.h"

namespace ParticlePool {

inline constexpr int kBlockRecords = 512;
inline constexpr int kMaxBlocks = 512;

// A free record with age 0 and the texture rectangle (0, 0)-(1, 1); every
// other field is stale. Null when the pool cannot grow.
Particle* Acquire();
// Pushes the record at the head of the free list.
void Release(Particle* p);
// Deletes every block (run at program exit); nothing may touch a particle
// afterwards.
void FreeAllBlocks();

// Blocks allocated so far, records on the free list.
int BlockCount();
int FreeCount();
// Lowers (or restores) the cap on blocks; clamped to 0..kMaxBlocks.
void SetBlockLimit(int blocks);
int BlockLimit();

}  // namespace ParticlePool
