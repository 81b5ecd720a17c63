#pragma once
// The random streams. Everything that must repeat from a seed (map
// generation, battle set-up, portraits, trials) draws from the gameplay
// stream; cosmetic variation draws from the effects stream, so effects never
// shift the gameplay sequence. Both are MT19937 generators.

#include <cstdint>

#include "core/math/Vec3.h"

class MTRand {
 public:
  static constexpr int kWords = 624;
  static constexpr uint32_t kDefaultSeed = 5489;

  // constexpr so the process-wide streams are seeded before any other static
  // initialiser can draw from them.
  constexpr MTRand() { Seed(kDefaultSeed); }

  // The first draw after seeding regenerates the state.
  constexpr void Seed(uint32_t seed) {
    mState[0] = seed;
    for (int i = 1; i < kWords; ++i)
      mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    mCountdown = 1;
  }
  void Twist();

  uint32_t NextU32() {
    if (--mCountdown == 0) Twist();
    uint32_t y = mState[mCursor++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

  // word x 2^-32 rounded to float: in [0, 1], exactly 1 for the 128 largest words.
  float NextFloat() {
    return static_cast<float>(static_cast<double>(NextU32()) * (1.0 / 4294967296.0));
  }

 private:
  uint32_t mState[kWords] = {};
  int32_t mCountdown = 1;
  // An index rather than a pointer, so that a copied generator reads its own words.
  int32_t mCursor = 0;
};

// The two process-wide streams, seeded with 5489 at static initialisation.
extern MTRand gGameRand;
extern MTRand gFxRand;

void SeedGameRand(int32_t seed);
void SeedFxRand(int32_t seed);

inline uint32_t RandGameU32() { return gGameRand.NextU32(); }
// 0 .. n - 1 for n > 0.
int32_t RandGameInt(int32_t n);
float RandGameFloat(float x);
float RandGameRange(float a, float b);
// Each component in [-1, 1]; the first draw gives z, then y, then x.
Vec3 RandGameVec3();

inline uint32_t RandFxU32() { return gFxRand.NextU32(); }
float RandFxFloat(float x);
float RandFxRange(float a, float b);
Vec3 RandFxVec3();
