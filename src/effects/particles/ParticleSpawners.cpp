/*
 * Turns a position and a direction into bursts of sprites by rolling a count, then a place, speed,
 * life and size for each sprite. The sprites go straight to SpawnSpriteIn with the kind pointer
 * the spawner object was built with. Its result is ignored, so an exhausted pool thins a burst
 * instead of failing it. Each such call holds at most one random draw among its arguments and
 * takes the rest from earlier locals, because C++ leaves the order of arguments open. The objects
 * keep no state between calls beyond that pointer.
 */
#include "effects/particles/ParticleSpawners.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/particles/SpriteSpawns.h"

using namespace fxvec;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
const Vec3 kStill(0.0f, 0.0f, 0.0f);

// A big spark of the spark spawners.
void BigSpark(ParticleKind& kind, const Vec3& p, const Vec3& d, float scatter) {
  // The pull of -2 d works only against the share of the velocity that comes from d. The random
  // share keeps its speed, so big sparks spread wide while 5 d drops to about 3 d over the
  // one-second life.
  const Vec3 at = p + 0.25f * d + scatter * RandFxVec3();
  const Vec3 velocity = 10.0f * (0.5f * d + RandFxVec3());
  SpawnSpriteIn(kind, at, velocity, -2.0f * d, 1.0f, kWhite, kWhite, 3.0f, 2.0f, RandFxFloat(kTwoPi));
}

}  // namespace

void RunSpawner(CParticleSpawn& spawner, const Vec3& position, const Vec3& direction) {
  if (ParticleSystem::IsActive()) spawner.Spawn(position, direction);
}

CSmokeSpawn& CSmokeSpawn::Instance() {
  // The object stores the address of the kind's table entry, not a copy, so a texture id or rule
  // set after this first call is still seen. The other Instance methods work the same way.
  static CSmokeSpawn instance(&ParticleSystem::Kind(PK_SMOKE));
  return instance;
}

void CSmokeSpawn::Spawn(const Vec3& p, const Vec3& d) {
  const int n = int(RandFxU32() % 3);
  for (int i = 0; i < n; ++i) {
    const Vec3 at = p + 0.25f * d + 0.5f * RandFxVec3();
    // One roll ties speed, slowing and growth together: a fast puff with k near 1 gains about 18
    // in size, a slow one with k = 0.1 only about 1.8.
    const float k = RandFxRange(0.1f, 1.0f);
    const Vec3 velocity = k * (2.0f * d + 0.25f * RandFxVec3());
    const float life = 1.5f + 2.5f * RandFxFloat(1.0f);
    const float size = RandFxRange(0.5f, 10.1f);
    SpawnSpriteIn(*mKind, at, velocity, -0.33f * k * velocity, life, 0xFF666666u, 0xFF666666u, size,
                  size + 18.35f * k, RandFxFloat(kTwoPi));
  }
}

CSmokeSpawnInd& CSmokeSpawnInd::Instance() {
  static CSmokeSpawnInd instance(&ParticleSystem::Kind(PK_SMOKE));
  return instance;
}

void CSmokeSpawnInd::Spawn(const Vec3& p, const Vec3& d) {
  // Largest when d points from p to the origin. The floor of 0.2 keeps some of the rolled grey in
  // puffs that face away.
  const float facing = std::clamp(Dot(d, Normalised(-p)), 0.2f, 1.0f);
  if (RandFxU32() % 6 != 0) return;
  const Vec3 at = p + 0.02f * RandFxVec3();
  const float k = RandFxRange(0.05f, 1.0f);
  const Vec3 velocity = 3.0f * (k * d + 0.05f * RandFxVec3());
  const float life = 1.5f + 2.5f * RandFxFloat(1.0f);
  // The roll gives 64..127 before facing scales it, and slower puffs come out paler. A roll of 100
  // with facing 0.5 and k = 0.5 makes 50 + 127 = 177, the grey 0xFFB1B1B1. Without the cap at 255
  // the product with 0x010101 would carry from one colour byte into the next.
  const int level = std::min(255, int(float((RandFxU32() & 63) | 64) * facing) + int(255.0f * (1.0f - k)));
  const uint32_t colour = 0xFF000000u + uint32_t(level) * 0x010101u;
  SpawnSpriteIn(*mKind, at, velocity, -0.33f * k * velocity, life, colour, colour, 1.0f, 23.5f * k + 0.15f,
                RandFxFloat(kTwoPi));
}

CSparkSpawn& CSparkSpawn::Instance() {
  static CSparkSpawn instance(&ParticleSystem::Kind(PK_SPARK));
  return instance;
}

void CSparkSpawn::Spawn(const Vec3& p, const Vec3& d) {
  const int n = int(RandFxU32() & 63) + 16;
  for (int i = 0; i < n; ++i) {
    const Vec3 at = p + 0.25f * d + 0.05f * RandFxVec3();
    // The last factor climbs from 0.25 towards 1.25 over the loop, which draws the sparks out into
    // a streak instead of a clump. With n = 16 the last spark gets 15/16 + 0.25, about 1.19.
    const Vec3 velocity = 10.0f * (d + 0.1f * RandFxVec3()) * (float(i) / float(n) + 0.25f);
    const float end = 10.0f * RandFxRange(0.1f, 0.5f);
    SpawnSpriteIn(*mKind, at, velocity, -2.0f * d, 1.5f, kWhite, kWhite, 2.0f, end, RandFxFloat(kTwoPi));
  }
  const int big = int(RandFxU32() & 7);
  for (int i = 0; i < big; ++i) BigSpark(*mKind, p, d, 0.05f);
}

CSparkSpawnInd& CSparkSpawnInd::Instance() {
  static CSparkSpawnInd instance(&ParticleSystem::Kind(PK_SPARK));
  return instance;
}

void CSparkSpawnInd::Spawn(const Vec3& p, const Vec3& d) {
  const int n = int(RandFxU32() % 160);
  for (int i = 0; i < n; ++i) {
    const Vec3 at = p + 0.01f * RandFxVec3();
    // The random vector has fifty times the weight of d, so the sparks scatter all round and d
    // counts mainly through the slowing term.
    const Vec3 velocity = 5.0f * RandFxVec3() + 0.1f * d;
    const float end = 10.0f * RandFxRange(0.1f, 0.5f);
    SpawnSpriteIn(*mKind, at, velocity, -2.0f * d, 0.5f, kWhite, kWhite, 2.0f, end, 0.0f);
  }
  if (RandFxU32() % 10 == 0) BigSpark(*mKind, p, d, 0.05f);
}

CSmokeSpawnSick& CSmokeSpawnSick::Instance() {
  static CSmokeSpawnSick instance(&ParticleSystem::Kind(PK_SICK));
  return instance;
}

void CSmokeSpawnSick::Spawn(const Vec3& p, const Vec3& d) {
  if (RandFxU32() % 12 != 0) return;
  // The jitter is in x and y only; the puff keeps the z of p.
  const float jx = RandFxRange(-1.0f, 1.0f);
  const float jy = RandFxRange(-1.0f, 1.0f);
  const float k = RandFxRange(0.05f, 1.0f);
  const Vec3 velocity = 1.5f * (k * d + 0.05f * RandFxVec3());
  const float life = 1.0f + 2.5f * RandFxFloat(1.0f);
  SpawnSpriteIn(*mKind, p + Vec3(jx, jy, 0.0f), velocity, -0.33f * k * velocity, life, 0xFF00FFFFu, 0xFF00FFFFu,
                1.5f, 13.5f * k + 0.15f, 0.0f);
}

CDestroySpawn& CDestroySpawn::Instance() {
  static CDestroySpawn instance(&ParticleSystem::Kind(PK_SMOKE));
  return instance;
}

void CDestroySpawn::Spawn(const Vec3& p, const Vec3&) {
  const int n = int(RandFxU32() % 12) + 48;
  constexpr uint32_t kBlack = 0xFF000000u;
  // The quick ring: its slowing would need a full second to stop it, but no life exceeds 0.55, so
  // the puffs are still moving outward when they end at half size.
  for (int i = 0; i < n; ++i) {
    const Vec3 ring = RingPoint(i, n);
    const Vec3 at = p + Vec3(0.25f * ring.x, 0.25f * ring.y, -0.25f) + 0.5f * RandFxVec3();
    const Vec3 velocity(4.0f * ring.x, 4.0f * ring.y, 0.5f);
    const float life = 0.1f + 0.45f * RandFxFloat(1.0f);
    const float size = RandFxRange(4.5f, 8.1f);
    SpawnSpriteIn(*mKind, at, velocity, Vec3(-4.0f * ring.x, -4.0f * ring.y, -1.0f), life, kBlack, kBlack, size,
                  size / 2.0f, RandFxFloat(kTwoPi));
  }
  // The lingering ring reuses n, so its puffs leave at the same angles. They live 0.4 to 1.4
  // seconds and triple in size, so smoke can hang on after the quick ring has gone.
  for (int i = 0; i < n; ++i) {
    const Vec3 ring = RingPoint(i, n);
    const Vec3 at = p + Vec3(0.5f * ring.x, 0.5f * ring.y, 0.0f) + 0.5f * RandFxVec3();
    const Vec3 velocity(3.0f * ring.x, 3.0f * ring.y, 0.5f);
    const float life = 0.4f + RandFxFloat(1.0f);
    const float size = RandFxRange(6.5f, 10.1f);
    SpawnSpriteIn(*mKind, at, velocity, Vec3(-0.75f * velocity.x, -0.75f * velocity.y, -0.875f), life, kBlack,
                  kBlack, size, 3.0f * size, RandFxFloat(kTwoPi));
  }
}

CDestroySpawnSml& CDestroySpawnSml::Instance() {
  static CDestroySpawnSml instance(&ParticleSystem::Kind(PK_SMOKE));
  return instance;
}

void CDestroySpawnSml::Spawn(const Vec3& p, const Vec3&) {
  const int n = int(RandFxU32() % 6) + 6;
  for (int i = 0; i < n; ++i) {
    const Vec3 ring = RingPoint(i, n);
    const Vec3 at = p + Vec3(0.1f * ring.x, 0.1f * ring.y, -0.25f) + 0.1f * RandFxVec3();
    // The horizontal pull equals this speed, so a stop takes one second. Lives end by 0.7, before
    // a puff could turn back.
    const Vec3 velocity(0.5f * ring.x, 0.5f * ring.y, 0.5f);
    const float life = 0.2f + 0.5f * RandFxFloat(1.0f);
    const float size = 0.1f * RandFxRange(6.5f, 12.1f);
    SpawnSpriteIn(*mKind, at, velocity, Vec3(-velocity.x, -velocity.y, -0.75f), life, 0xFF443322u, 0xFF443322u,
                  size, size / 2.0f, RandFxFloat(kTwoPi));
  }
}

CUpgradeSpawn& CUpgradeSpawn::Instance() {
  static CUpgradeSpawn instance(&ParticleSystem::Kind(PK_SPARK));
  return instance;
}

void CUpgradeSpawn::Spawn(const Vec3& p, const Vec3& d) {
  constexpr uint32_t kGold = 0xFFEFDF70u;
  const int n = int(RandFxU32() & 63) | 64;
  // n is at least 64, so this is at least 21 and the division below is never by zero. For n = 64
  // the angle covers 64 / 21, just over three turns.
  const int third = n / 3;
  for (int i = 0; i < n; ++i) {
    const float f = float(i) / float(n);
    const float theta = kTwoPi * float(i) / float(third);
    // Later sparks swing wider and climb faster while their start size shrinks towards zero, so
    // the spiral opens like a funnel with its largest sparks lowest.
    const float s = 0.8f * f + 0.2f;
    const Vec3 at = p + 0.2f * RandFxVec3();
    const Vec3 velocity =
        Vec3(1.8f * s * std::sin(theta), 1.8f * s * std::cos(theta), 12.0f * f + 0.5f) + 0.5f * RandFxVec3();
    const float life = RandFxRange(0.5f, 2.0f);
    const float start = 30.0f * RandFxRange(0.2f, 1.6f) * (1.0f - f);
    const float end = 10.0f * RandFxRange(0.1f, 0.5f);
    SpawnSpriteIn(*mKind, at, velocity, Vec3(0.0f, 0.0f, -2.0f), life, kGold, kGold, start, end,
                  RandFxFloat(kTwoPi));
  }
  const int shower = int(RandFxU32() & 63);
  for (int i = 0; i < shower; ++i) {
    const Vec3 at = p + 0.5f * RandFxVec3();
    const Vec3 velocity = 10.0f * (0.5f * d + 0.25f * RandFxVec3()) + 2.0f * kUp;
    const float life = RandFxRange(0.25f, 1.5f);
    SpawnSpriteIn(*mKind, at, velocity, -2.0f * d, life, kGold, kGold, 15.0f, 1.0f, RandFxFloat(kTwoPi));
  }
}
