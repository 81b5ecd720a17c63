/*
 * Holds the two global generators, the word regeneration they share and the helpers that scale
 * their draws. The gameplay and effects helpers run the same code on different generators.
 */
#include "core/math/Random.h"

constinit MTRand gGameRand;
constinit MTRand gFxRand;

void MTRand::Twist() {
  constexpr int kShift = 397;
  for (int k = 0; k < kWords; ++k) {
    const uint32_t y = (mState[k] & 0x80000000u) | (mState[(k + 1) % kWords] & 0x7FFFFFFFu);
    // Renewed in place: from k = 227 the shifted index wraps to words already renewed in this
    // pass, so the loop must run upwards.
    mState[k] = mState[(k + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
  }
  // NextU32 decrements before it reads, so this lets out words 0 to 623 before the next Twist.
  mCountdown = kWords;
  mCursor = 0;
}

void SeedGameRand(int32_t seed) { gGameRand.Seed(static_cast<uint32_t>(seed)); }
void SeedFxRand(int32_t seed) { gFxRand.Seed(static_cast<uint32_t>(seed)); }

int32_t RandGameInt(int32_t n) {
  const float r = gGameRand.NextFloat() * static_cast<float>(n);
  // A draw of exactly 1.0 (or float rounding for large n) would give n itself,
  // one past the entries the caller indexes.
  if (n > 0 && r >= static_cast<float>(n)) return n - 1;
  return static_cast<int32_t>(r);
}

namespace {

float Range(MTRand& g, float a, float b) { return a + g.NextFloat() * (b - a); }

Vec3 UnitCube(MTRand& g) {
  // Separate statements fix the draw order; as constructor arguments it would be unspecified.
  const float z = g.NextFloat() * 2 - 1;
  const float y = g.NextFloat() * 2 - 1;
  const float x = g.NextFloat() * 2 - 1;
  return Vec3(x, y, z);
}

}  // namespace

float RandGameFloat(float x) { return gGameRand.NextFloat() * x; }
float RandGameRange(float a, float b) { return Range(gGameRand, a, b); }
Vec3 RandGameVec3() { return UnitCube(gGameRand); }

float RandFxFloat(float x) { return gFxRand.NextFloat() * x; }
float RandFxRange(float a, float b) { return Range(gFxRand, a, b); }
Vec3 RandFxVec3() { return UnitCube(gFxRand); }
