/*
 * Turns one battle event into a short recipe of billow particles and a light. A recipe first
 * checks that the particle system is active and spawns its light, then loops: take a record from
 * the pool, fill in position, velocity, acceleration, lifetime and sizes, and push it as a billow
 * particle. The spread comes from the loop index and from random draws, so the order of the draws
 * is part of the result. When the pool gives no record the recipe stops there, and the puffs
 * already pushed stay.
 */
#include "effects/puffs/PuffBursts.h"

#include <cmath>
#include <numbers>

#include "app/clock/GameClock.h"
#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/puffs/PuffTypes.h"
#include "platform/os/CRand.h"

using namespace fxvec;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr uint32_t kOrangeLight = 0xFFFF8844u;
constexpr uint32_t kBlueLight = 0xFF4488FFu;

// rand() / 32767, in [0, 1].
float CrtUnit() { return float(os::CRand()) / 32767.0f; }

// Components rand()·2/32767 − 1, drawn in the order z, y, x.
Vec3 RandCrtVec3() {
  // Separate statements fix the draw order; as constructor arguments the three calls could run in
  // any order.
  const float z = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  const float y = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  const float x = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
  return Vec3(x, y, z);
}

// Limits a count to 0..4096: -3 gives 0 and 5000 gives 4096. At 0 the callers' loops do not run,
// so their divisions by n are not reached.
int BoundCount(int n) { return n < 0 ? 0 : n > PuffBursts::kMaxBurstCount ? PuffBursts::kMaxBurstCount : n; }

// A pooled billow record of the puff type with the animation time constant
// 10; null when the pool cannot grow. The caller pushes it once filled.
Particle* NewPuff(int puffType) {
  Particle* p = ParticlePool::Acquire();
  if (!p) return nullptr;
  // In a billow record startColour holds the puff type instead of a colour.
  p->startColour = uint32_t(puffType);
  p->vMin = 10.0f;
  return p;
}

void Push(Particle* p) { ParticleSystem::Push(PK_BILLOW, p); }

// The ray and the fire line share their walk along the line.
void SpawnLinePuffs(const Vec3& a, const Vec3& b, int puffType, bool fire) {
  Vec3 d = b - a;
  d.Normalise();
  // Only the direction from a to b survives the normalising; the distance between them does not
  // change how far the puffs travel.
  d = 11.0f * d;
  for (int i = 0; i < 32; ++i) {
    const float f = float(i) / 32.0f;
    // Eases out: at i = 16, f is 0.5 and e is 0.75, so the fire puff's speed along the line is
    // (0.75 + 0.25) · 11 = 11, before the random part.
    const float e = 1.0f - (1.0f - f) * (1.0f - f);
    if (fire) os::CRand();  // drawn and discarded, as the recipe always has
    const Vec3 w = RandCrtVec3();
    const Vec3 v = 0.5f * e * w + (e + 0.25f) * d;
    const float lifetime = 3.0f * f + 1.0f;
    const float phase = CrtUnit();
    Particle* p = NewPuff(puffType);
    if (!p) return;
    p->position = a;
    p->lifetime = lifetime;
    p->uMin = phase;
    p->position.z += 1.0f;
    if (fire) {
      p->velocity = v;
      p->startSize = 0.1f;
      p->endSize = e + 0.2f;
    } else {
      p->velocity = 0.5f * (v + d);
      p->startSize = 0.05f;
      p->endSize = (e + 0.2f) / 2.0f;
    }
    // Braking would take 2f + 2 to stop the puff, while it lives 3f + 1. As f stays below 1 the
    // life ends first, so under this constant braking no puff turns back: at f = 0.5 it lives 2.5
    // of the 3 needed.
    p->acceleration = -p->velocity / (2.0f * f + 2.0f);
    Push(p);
  }
}

}  // namespace

namespace PuffBursts {

void SpawnExplosion(const Vec3& centre, float x, int count) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(centre, 1.0f, kOrangeLight);
  const int n = BoundCount(count);
  for (int i = 0; i < n; ++i) {
    // Spaces the puffs evenly round a full turn; the random r then sets height, speed, life and
    // size together.
    const float theta = kTwoPi * float(i) / float(n);
    const float r = CrtUnit();
    const float s = std::sin(theta), c = std::cos(theta);
    Particle* p = NewPuff(PT_EXPLODE);
    if (!p) return;
    p->position = centre + 0.2f * x * Vec3(s, c, r);
    // The extra push is along x only, whatever the puff's angle, and runs from 0 at r = 0 to 3 at
    // r = 1.
    const float push = 3.0f * (1.0f - (1.0f - r) * (1.0f - r));
    p->velocity = 0.125f * x * Vec3(s, c, r + 0.5f) + Vec3(push, 0.0f, 0.0f);
    p->acceleration = r * x * Vec3(s, c, r + 1.0f);
    // A blend from 4 at r = 0 down to 2 at r = 1, so the puffs with the strongest push fade
    // soonest.
    p->lifetime = 2.0f * r + 4.0f * (1.0f - r);
    p->startSize = 0.25f * x * (0.75f + 0.25f * r);
    p->endSize = 1.25f * x * (1.0f + r) / 2.0f;
    p->position.z += 0.25f * p->endSize;
    p->uMin = CrtUnit();
    Push(p);
  }
}

void SpawnShieldBreak(const Vec3& position) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(position, 0.5f, kBlueLight);
  for (int i = 0; i < 5; ++i) {
    const float f = float(i) / 5.0f;
    Particle* p = NewPuff(PT_SMOKE);
    if (!p) return;
    p->position = position;
    const Vec3 w = RandCrtVec3();
    p->velocity = 0.5f * f * w + Vec3(0.0f, 0.0f, 2.0f * f);
    // Over the lifetime of 1.5 this takes away three quarters of the starting velocity. The first
    // puff has f = 0, so both its velocity and acceleration are zero.
    p->acceleration = -p->velocity / 2.0f;
    p->lifetime = 1.5f;
    p->startSize = 0.5f;
    p->endSize = 1.5f * (f + 0.5f);
    p->position.z += 0.5f;
    p->uMin = CrtUnit();
    Push(p);
  }
}

void SpawnMuzzleSmoke(const Vec3& position, const Vec3& d) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(position, 1.0f, kOrangeLight);
  for (int i = 1; i <= 3; ++i) {
    // f takes 0.25, 0.5 and 0.75. The faster puffs live shorter (0.95, 0.7, 0.45) and end larger.
    const float f = 0.25f * float(i);
    const float phase = CrtUnit();  // the phase comes first here
    Particle* p = NewPuff(PT_MUZZLE);
    if (!p) return;
    p->uMin = phase;
    p->position = position;
    const Vec3 w = RandFxVec3();
    const Vec3 b = 0.0375f * (kUp + 0.05f * w + Vec3(0.5f, 0.0f, 0.0f));
    p->velocity = f * (5.0f * d + b);
    p->acceleration = -0.33f * p->velocity + kUp - 2.0f * f * d;
    p->lifetime = 1.2f - f;
    p->startSize = 0.025f;
    p->endSize = 0.15f + 0.5875f * f;
    Push(p);
  }
}

void SpawnPuffRing(const Vec3& c, float x, int count, int puffType) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(c, 1.0f, kOrangeLight);
  const int n = BoundCount(count);
  // Drawn once per call, so the whole ring shares one sideways drift.
  const float s0 = RandFxRange(0.3f, 0.5f);
  for (int i = 0; i < n; ++i) {
    const float theta = kTwoPi * float(i) / float(n);
    const float g = RandFxRange(0.6f, 1.2f);
    Particle* p = NewPuff(puffType);
    if (!p) return;
    p->position = c;
    const float life = RandFxRange(2.0f, 14.0f);
    p->lifetime = life;
    const float k = 1.0f / life;
    p->velocity = k * Vec3(x * g * std::sin(theta), 0.6f * x * g * std::cos(theta), 0.25f * x * g + 2.0f);
    // Cancels the velocity set so far exactly at the end of the life, since k · life = 1. It must
    // be computed before the rise and drift below are added, or they would be braked too.
    p->acceleration = -k * p->velocity;
    p->startSize = 1.5f * float(i) / float(n);
    const float s = RandFxRange(1.0f, 1.5f);
    p->endSize = 2.0f * s;
    // Unbraked rise: over its life the puff climbs a further s, half its end size.
    p->velocity.z += s / life;
    p->velocity.x -= 0.5f * s0;
    // With the line above, the drift along x starts at -0.5 · s0 and ends at +1.5 · s0, so the
    // ring sways back and then forward.
    p->acceleration.x += 2.0f * s0 / life;
    p->uMin = CrtUnit();
    Push(p);
  }
}

void SpawnSmokeCloud(const Vec3& centre, float radius, int count, float duration) {
  // The duration goes to the cloud alone; the puffs keep their own random lives of 2 to 14.
  ParticleLinked::AddBattleCloud(centre, radius, duration, 2);
  SpawnPuffRing(centre, radius, count, PT_SMOKE);
}

void SpawnPoisonCloud(const Vec3& centre, float radius, int count, float duration) {
  ParticleLinked::AddBattleCloud(centre, radius, duration, 3);
  SpawnPuffRing(centre, radius, count, PT_POISON);
}

void SpawnRayPuffs(const Vec3& a, const Vec3& b) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(0.5f * (a + b), 1.0f, kBlueLight);
  SpawnLinePuffs(a, b, PT_ZERO, false);
}

void SpawnFireLine(const Vec3& a, const Vec3& b) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(0.5f * (a + b), 1.0f, kOrangeLight);
  SpawnLinePuffs(a, b, PT_FIRE, true);
}

void ShiftParticles(const Vec3& v) {
  if (GameClock::SpeedLevel() < 2) return;
  // Moves positions only; the puffs' velocities and accelerations stay as their recipe set them.
  for (Particle* p = ParticleSystem::Kind(PK_BILLOW).head; p; p = p->next)
    if (p->PuffType() == PT_EXPLODE) p->position += v;
}

}  // namespace PuffBursts
