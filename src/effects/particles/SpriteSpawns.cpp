/*
 * Builds the sprite effects of trails, blasts, smoke and debris by writing batches of particles
 * into the kind lists. Every recipe ends in SpawnSpriteIn, the one place here that takes a record
 * from the pool, fills it and links it; SpawnSprite only turns a kind index into its table entry.
 * Where a recipe tests IsActive, it does so before any random draw or light, so an inactive call
 * has no effect at all. Rings share RingPoint, and counts passed in by callers go through Bound. A
 * batch may come out short when the pool is empty, so code that touches a new particle must test
 * for null.
 */
#include "effects/particles/SpriteSpawns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/math/Colour.h"
#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticleSystem.h"

using namespace fxvec;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr uint32_t kOrangeLight = 0xFFFF8844u;

// A negative count becomes 0, which makes the loops over it run no times.
int Bound(int n) { return std::clamp(n, 0, kMaxSpawnCount); }

Vec3 Flat(float x, float y) { return Vec3(x, y, 0.0f); }

// A Smoke, Sick or drift puff rising along `d` (the drift recipes).
void DriftPuff(int kind, const Vec3& position, const Vec3& d, const Vec3& extra, float baseLife, uint32_t colour) {
  // k sets speed, slowing and growth at once. At k = 1 the puff grows from 1.5 to 23.65; at k =
  // 0.05 it ends at 1.325, slightly smaller than it began. Because extra is added inside the
  // brackets, it is scaled by 1.5 too.
  const float k = RandFxRange(0.05f, 1.0f);
  const Vec3 velocity = 1.5f * (k * d + 0.05f * RandFxVec3() + extra);
  const float life = baseLife + 2.5f * RandFxFloat(1.0f);
  SpawnSprite(kind, position, velocity, -0.33f * k * velocity, life, colour, colour, 1.5f, 23.5f * k + 0.15f, 0.0f);
}

// The trail recipe with an overall scale on spread, speeds and sizes.
void TrailSparks(const Vec3& p, const Vec3& m, float a, float b, float scale) {
  ParticleLinked::SpawnLight(p, 1.0f, kOrangeLight);
  // The count grows with the length of m times a, and the + 1 gives even a motionless trail one
  // group. A length of 3 with a = 0.05 makes 1.5 + 1 = 2.5, hence 2 groups.
  const double groups = double(xm::Length(m)) * double(a) / 0.1 + 1.0;
  // The cap is compared as a double before the cast, since converting a double too large for int
  // is undefined. All three loops below run g times.
  const int g = Bound(groups >= double(kMaxSpawnCount) ? kMaxSpawnCount : int(groups));
  for (int i = 0; i < g; ++i) {
    RandFxFloat(1.0f);  // drawn and discarded, as the recipe always has
    // The same jitter moves the start point and bends the velocity, so a glow that starts off
    // centre also drifts further out. At scale 1 the offset is within 0.1 and the sideways speed
    // within 0.15.
    const float jx = 0.2f * scale * RandFxRange(-1.0f, 1.0f), jy = 0.2f * scale * RandFxRange(-1.0f, 1.0f);
    const Vec3 velocity = 0.5f * scale * m + Vec3(0.75f * jx, 0.75f * jy, 0.0f);
    // Both sizes below follow the upward speed. With scale 1 and m.z = 2, velocity.z is 1 and the
    // glow grows from 0.3 to 1.5; with m.z = 0 it grows from 0.1 to 0.5.
    const float life = b * RandFxRange(0.15f, 0.3f);
    SpawnSprite(PK_SMOKE_GLOW, p + Vec3(jx / 2.0f, jy / 2.0f, 0.0f), velocity, -velocity / 2.0f, life, 0xFFFFFF00u,
                0xFFFF8800u, scale * 2.0f * (0.1f * velocity.z + 0.05f), scale * 2.0f * (0.5f * velocity.z + 0.25f),
                0.0f);
  }
  for (int i = 0; i < g; ++i) {
    // One angle gives both the outward heading and the spin. The sparks are thrown up and out,
    // then pulled down by the fixed -9 in z, which scale does not change.
    const float theta = kTwoPi * RandFxFloat(1.0f);
    const float r1 = RandFxRange(0.5f, 2.0f), r2 = RandFxRange(1.0f, 3.0f);
    const Vec3 velocity = scale * (r1 * Flat(std::sin(theta), std::cos(theta)) + r2 * kUp + 0.25f * m);
    const float life = b * RandFxRange(0.2f, 0.5f);
    // Only the green byte is random, so the end colour lies between red and yellow: a draw of 0x80
    // gives 0xFFFF8000.
    const uint32_t end = 0xFFFF0000u | ((RandFxU32() & 0xFFu) << 8);
    const float size = scale * RandFxRange(0.2f, 0.4f);
    SpawnSprite(PK_SPARK, p, velocity, Vec3(0.0f, 0.0f, -9.0f), life, 0xFFFFFFFFu, end, size, size / 2.0f,
                kPi * std::sin(theta));
  }
  // Fetched once for the whole batch. The smoke ends at a third of the fog colour and a third of
  // full alpha, so it thins out towards its surroundings.
  const Vec3 fog = ParticleLinked::FogColour();
  const uint32_t end = ColourToARGBAlpha(0.33f * fog, 0.33f);
  for (int i = 0; i < g; ++i) {
    const float theta = kTwoPi * RandFxFloat(1.0f);
    const Vec3 velocity = scale * (0.2f * m + 0.5f * Flat(std::sin(theta), std::cos(theta)));
    const float life = b * RandFxRange(0.5f, 1.0f);
    SpawnSprite(PK_SMOKE, p, velocity, -velocity, life, 0xFF884422u, end, scale * 0.25f,
                scale * RandFxRange(1.0f, 2.0f), 0.5f * kPi * std::sin(theta));
  }
}

}  // namespace

Particle* SpawnSpriteIn(ParticleKind& kind, const Vec3& position, const Vec3& velocity, const Vec3& acceleration,
                        float lifetime, uint32_t startColour, uint32_t endColour, float startSize, float endSize,
                        float spin) {
  // The record arrives with stale fields, so a field added to Particle needs an assignment below
  // unless Acquire resets it.
  Particle* p = ParticlePool::Acquire();
  if (!p) return nullptr;
  p->position = position;
  p->velocity = velocity;
  p->acceleration = acceleration;
  p->lifetime = lifetime;
  p->startColour = startColour;
  p->endColour = endColour;
  p->startSize = startSize;
  p->endSize = endSize;
  p->spin = spin;
  // This overwrites the link left from the free list, and the record joins the kind only once its
  // other fields are set.
  p->next = kind.head;
  kind.head = p;
  return p;
}

Particle* SpawnSprite(int kind, const Vec3& position, const Vec3& velocity, const Vec3& acceleration, float lifetime,
                      uint32_t startColour, uint32_t endColour, float startSize, float endSize, float spin) {
  return SpawnSpriteIn(ParticleSystem::Kind(kind), position, velocity, acceleration, lifetime, startColour,
                       endColour, startSize, endSize, spin);
}

Vec3 RingPoint(int i, int n) {
  // Index 0 lies at (0, 1) and a quarter of n further on at (1, 0). n must not be 0; the loops
  // that call this pass their own bound, so an empty ring never reaches the division.
  const float theta = kTwoPi * float(i) / float(n);
  return Flat(std::sin(theta), std::cos(theta));
}

void SpawnTrailSparks(const Vec3& p, const Vec3& m, float a, float b) {
  // Written as a negated >= so that a NaN is rejected as well; a plain a < 1e-9f would let it
  // through.
  if (!ParticleSystem::IsActive() || !(a >= 1e-9f)) return;
  TrailSparks(p, m, a, b, 1.0f);
}

void SpawnTrailSparksScaled(const Vec3& p, const Vec3& m, float a) {
  if (!ParticleSystem::IsActive() || !(a >= 1e-9f)) return;
  // The scale is drawn once, so sparks, glow and smoke of one burst shrink together. Lives are
  // unscaled, as b is 1.
  TrailSparks(p, m, a, 1.0f, RandFxRange(0.2f, 1.0f));
}

void SpawnPlasmaSpark(const Vec3& p, const Vec3&) {
  if (!ParticleSystem::IsActive()) return;
  const Vec3 velocity = RandFxVec3();
  // The pull would stop the spark after one second, but it lives half of that and ends at half
  // speed.
  SpawnSprite(PK_POW, p, velocity, -velocity, 0.5f, 0xFF0088FFu, 0xFF00447Fu, 0.5f, 0.1f, 0.0f);
}

void SpawnSickDrift(const Vec3& p) {
  if (RandFxU32() % 8 != 0) return;
  Vec3 right, up, look;
  ParticleLinked::CameraAxes(right, up, look);
  const float jx = RandFxRange(-1.0f, 1.0f);
  const float jy = RandFxRange(-1.0f, 1.0f);
  // Subtracting look shifts the puff against the camera's viewing axis, on top of the sideways
  // jitter.
  const Vec3 at = p + Vec3(jx, jy, 0.0f) - look;
  DriftPuff(PK_SICK, at, kUp, Vec3(0.0f, 0.0f, 0.0f), 1.2f, 0xFFFF00FFu);
}

void SpawnSmokeDrift(const Vec3& p) {
  if (RandFxU32() % 8 != 0) return;
  Vec3 right, up, look;
  ParticleLinked::CameraAxes(right, up, look);
  // The extra 0.5 in x becomes a steady sideways push of 0.75 after DriftPuff's factor of 1.5.
  DriftPuff(PK_SMOKE, p - look, kUp, Vec3(0.5f, 0.0f, 0.0f), 1.2f, 0xFF888888u);
}

void SpawnSmokeBurst(const Vec3& p, const Vec3& d) {
  if (!ParticleSystem::IsActive()) return;
  for (int i = 1; i <= 3; ++i) {
    // Takes 0.25, 0.5 and 0.75, so faster puffs live shorter and grow larger: lives of 0.95, 0.7
    // and 0.45 seconds, end sizes of about 0.74, 1.33 and 1.91. The end colour has zero alpha, so
    // they fade out.
    const float f = 0.25f * float(i);
    const Vec3 velocity = f * (5.0f * d + 0.15f * (kUp + 0.05f * RandFxVec3() + Vec3(0.5f, 0.0f, 0.0f)));
    SpawnSprite(PK_SMOKE, p, velocity, -0.33f * velocity + kUp - 2.0f * f * d, 1.2f - f, 0xFF444444u, 0x00222222u,
                0.1f, 2.35f * f + 0.15f, RandFxFloat(0.5f));
  }
}

void SpawnBlastSmoke(const Vec3& p, float s) {
  if (!ParticleSystem::IsActive()) return;
  const float e = 10.0f * s;
  // The centre is moved 0.1 further from the origin along p, and every part of the blast starts
  // there.
  const Vec3 c = p + 0.1f * Normalised(p);
  SpawnSprite(PK_SMOKE, c, 0.5f * e * kUp, Vec3(0.0f, 0.0f, 0.0f), 1.0f, 0xFF333333u, 0xFF333333u, 80.0f * e,
              160.0f * e, RandFxFloat(kTwoPi));
  // A pull of half the velocity stops a puff after two seconds, which is also the longest life, so
  // none drifts back inwards.
  for (int i = 0; i < 16; ++i) {
    const Vec3 out = RingPoint(i, 16);
    const Vec3 velocity = 4.0f * e * out + e * RandFxVec3();
    const float size = 20.2f * e;
    const float life = RandFxRange(0.5f, 2.0f);
    const float grow = RandFxRange(3.5f, 5.75f);
    SpawnSprite(PK_SMOKE, c, velocity, -0.5f * velocity, life, 0xFF333333u, 0xFF111111u, size, size * grow,
                RandFxFloat(kTwoPi));
  }
  // Two flashes overlap: one swells from nothing over 0.4 seconds while the other starts at full
  // size and collapses in 0.25, so the blast is large from its first moment.
  SpawnSprite(PK_SPARK, c, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.4f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 100.0f * e, 0.0f);
  SpawnSprite(PK_SPARK, c, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.25f, 0xFFFFFFFFu, 0xFFFFFFFFu, 100.0f * e, 0.0f, 0.0f);
  // The pull of twice the velocity needs 0.5 seconds to stop a spark; lives end by 0.4, so the
  // ring only expands.
  for (int i = 0; i < 32; ++i) {
    const Vec3 velocity = 20.0f * e * RingPoint(i, 32) + 2.0f * e * RandFxVec3();
    const float life = RandFxRange(0.2f, 0.4f);
    SpawnSprite(PK_SPARK, c, velocity, -2.0f * velocity, life, 0xFFFFFFFFu, 0xFFFF8800u, 2.0f * e, e,
                RandFxFloat(kTwoPi));
  }
  // These fly in random directions and fall. The pull of -9 does not grow with e, so sparks of a
  // larger blast follow flatter paths.
  for (int i = 0; i < 32; ++i) {
    const Vec3 velocity = 15.0f * e * RandFxVec3();
    const float life = RandFxRange(0.3f, 0.6f);
    SpawnSprite(PK_SPARK, c, velocity, Vec3(0.0f, 0.0f, -9.0f), life, 0xFFFFFFFFu, 0xFFFFCC00u, e, 0.5f * e,
                RandFxFloat(kTwoPi));
  }
}

void SpawnBlastSparks(const Vec3& p, float s) {
  if (!ParticleSystem::IsActive()) return;
  const float e = 10.0f * s;
  SpawnSprite(PK_SPARK, p, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.4f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 100.0f * e, 0.0f);
  SpawnSprite(PK_SPARK, p, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.25f, 0xFFFFFFFFu, 0xFFFFFFFFu, 100.0f * e, 0.0f, 0.0f);
  // No pull here, so the ring keeps its speed: with s = 0.1, e is 1 and a spark covers 20 * 0.5 =
  // 10 units.
  for (int i = 0; i < 32; ++i)
    SpawnSprite(PK_SPARK, p, 20.0f * e * RingPoint(i, 32), Vec3(0, 0, 0), 0.5f, 0xFFFFFFFFu, 0xFFFF8800u, 2.0f * e,
                e, 0.0f);
  // Sparks along the z axis only, up or down by the sign of the roll, which forms a column through
  // the ring.
  for (int i = 0; i < 32; ++i)
    SpawnSprite(PK_SPARK, p, Vec3(0.0f, 0.0f, 20.0f * e * RandFxRange(-1.0f, 1.0f)), Vec3(0, 0, 0), 0.25f,
                0xFFFFFFFFu, 0xFFFFCC00u, 2.0f * e, e, 0.0f);
}

void SpawnColouredSmoke(const Vec3& p, const Vec3& d, uint32_t colour) {
  if (!ParticleSystem::IsActive()) return;
  for (int i = 0; i < 16; ++i) {
    const Vec3 at = p + 0.01f * RandFxVec3();
    const float speed = 0.4f * RandFxRange(0.75f, 1.05f);
    // Doubling d leans the random heading towards it, and normalising leaves the speed to the roll
    // alone, 0.3 to 0.42. For a unit d the pull takes off 0.5 over the 2.5-second life, so puffs
    // can end up drifting back.
    const Vec3 velocity = speed * Normalised(2.0f * d + RandFxVec3());
    const float grow = RandFxRange(4.5f, 7.75f);
    SpawnSprite(PK_SMOKE, at, velocity, -0.2f * d, 2.5f, colour, colour, 0.42f, 0.42f * grow, RandFxFloat(0.628f));
  }
}

void SpawnDustRing(const Vec3& p, float s) {
  if (!ParticleSystem::IsActive()) return;
  SpawnSprite(PK_SMOKE, p, Vec3(0, 0, 0), Vec3(0, 0, 0), 2.0f, 0xFF555555u, 0xFF555555u, 50.0f * s, 150.0f * s,
              RandFxFloat(kTwoPi));
  for (int i = 0; i < 16; ++i) {
    // Slows to rest over the two-second life.
    const Vec3 velocity = 6.0f * s * RingPoint(i, 16);
    // Each puff travels about 6 * s before it stops and grows 3.5 to 5.75 times on the way, so the
    // separate puffs can merge into a ring.
    const float size = 10.2f * s;
    const float grow = RandFxRange(3.5f, 5.75f);
    SpawnSprite(PK_SMOKE, p, velocity, -velocity / 2.0f, 2.0f, 0xFF555555u, 0xFF555555u, size, size * grow,
                RandFxFloat(kTwoPi));
  }
}

void SpawnSmashDebris(const Vec3& p, const Vec3& d, uint32_t colour) {
  if (!ParticleSystem::IsActive()) return;
  const Vec3 back = Normalised(-d);
  // back turned a quarter turn in the x-y plane, which makes it the horizontal axis of the fan.
  Vec3 across = Normalised(Vec3(-back.y, back.x, 0.0f));
  for (int i = 0; i < 3; ++i) {
    // The fan leans -0.3, 0 and 0.3 across. From first to last the pieces get faster (2, 2.5, 3)
    // and smaller (1/2, 1/3, 1/6).
    const float spread = 0.3f * float(i - 1);
    const Vec3 along = Normalised(back + spread * across);
    const float size = (1.0f - float(i) / 3.0f) / 2.0f;
    // across travels in the acceleration argument. Smash is advanced by AgeOnly and not by
    // Integrate, so do not read it as a slowdown.
    SpawnSprite(PK_SMASH, p, (2.0f + float(i) / 2.0f) * along, across, RandFxRange(0.15f, 0.3f), colour, colour, size,
                4.0f * size, 0.0f);
  }
  for (int i = 0; i < 2; ++i) {
    const Vec3 velocity = kUp + 0.3f * RandFxVec3();
    const float life = RandFxRange(1.75f, 2.5f);
    SpawnSprite(PK_SMOKE, p, velocity, Vec3(0, 0, 0), life, 0xFF442211u, 0xFF000000u, 0.2f, 1.0f,
                RandFxFloat(kTwoPi));
  }
}

void SpawnFogDust(const Vec3& p) {
  if (!ParticleSystem::IsActive()) return;
  const Vec3 fog = ParticleLinked::FogColour();
  const uint32_t start = ColourToARGBAlpha(fog, 0.5f), end = ColourToARGBAlpha(fog, 1.0f);
  for (int ring = 0; ring < 2; ++ring) {
    const float radius = ring == 0 ? 2.0f : 4.0f;
    for (int i = 0; i < 32; ++i) {
      const Vec3 out = RingPoint(i, 32);
      // The fixed 0.5 in x exceeds the outward speeds of 0.2 and 0.3, so the whole cloud drifts
      // towards +x while it widens.
      const Vec3 velocity = (0.2f + 0.1f * float(ring)) * out + Vec3(0.5f, 0.0f, 0.0f);
      const float life = RandFxRange(4.0f, 14.0f);
      const float size = RandFxRange(6.0f, 10.0f);
      SpawnSprite(PK_SMOKE, p + radius * out, velocity, Vec3(0, 0, 0), life, start, end, 2.0f, size,
                  RandFxFloat(0.5f));
    }
  }
}

void SpawnGlowRing(const Vec3& p, float s, int n) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(p, 1.0f, kOrangeLight);
  // Clamped before both pairs of loops, since the smoke below takes its own count from n.
  n = Bound(n);
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n; ++i) {
      const Vec3 velocity = (3.0f + 2.0f * float(ring)) * s * RingPoint(i, n) + s * kUp;
      SpawnSprite(PK_SMOKE_GLOW, p, velocity, -velocity, RandFxRange(0.3f, 0.6f), 0xFFFFFF00u, 0xFFFF8800u, s,
                  2.0f * s, 0.0f);
    }
  // Half as many puffs, with angles spaced for n / 2 so that the ring still closes. With n = 1 the
  // half is 0 and no smoke is made.
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n / 2; ++i) {
      const Vec3 velocity = (2.0f + float(ring)) * s * RingPoint(i, n / 2) + 0.5f * s * kUp;
      const float life = RandFxRange(1.0f, 2.0f);
      SpawnSprite(PK_SMOKE, p, velocity, -0.5f * velocity, life, 0xFF884422u, 0xFF000000u, s, 4.0f * s,
                  RandFxFloat(kTwoPi));
    }
}

void SpawnCloudBlast(const Vec3& p, float s, int n) {
  if (!ParticleSystem::IsActive()) return;
  ParticleLinked::SpawnLight(p, 1.0f, kOrangeLight);
  n = Bound(n);
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n; ++i) {
      const Vec3 velocity = (4.0f + 2.0f * float(ring)) * s * RingPoint(i, n);
      const float life = RandFxRange(0.5f, 1.0f);
      // The cell is chosen after the spawn because a fresh record carries the full texture
      // rectangle. The extra draw happens only when a record was obtained.
      if (Particle* q = SpawnSprite(PK_CLOUD_CELL, p, velocity, -velocity, life, 0xFFFFFFFFu, 0xFF444444u, 2.0f * s,
                                    5.0f * s, RandFxFloat(1.0f)))
        q->SetCloudCell(int(RandFxU32() % 16));
    }
  for (int flash = 0; flash < 2; ++flash)
    if (Particle* q = SpawnSprite(PK_CLOUD_CELL, p, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.3f, 0xFFFFFFFFu, 0xFFFFCC88u,
                                  (4.0f + 2.0f * float(flash)) * s, 8.0f * s, 0.0f))
      q->SetCloudCell(int(RandFxU32() % 4));
  // Two groups with different counts, so their angles mostly differ: n = 10 gives rings of 5 and
  // 3.
  for (int group = 0; group < 2; ++group) {
    const int count = group == 0 ? n / 2 : n / 3;
    for (int i = 0; i < count; ++i) {
      const Vec3 velocity = 2.0f * s * RingPoint(i, count) + s * kUp;
      const float life = RandFxRange(1.5f, 3.0f);
      const float spin = RandFxRange(-1.0f, 1.0f);
      if (Particle* q = SpawnSprite(PK_SMOKY_CLOUD, p, velocity, -0.5f * velocity, life, 0, 0, 3.0f * s, 8.0f * s,
                                    spin)) {
        // For this kind the two fields take random values up to 25.6 and two pi instead of a
        // rectangle corner, and they must be set after Acquire has reset them.
        q->uMin = RandFxFloat(25.6f);
        q->vMin = RandFxFloat(kTwoPi);
      }
    }
  }
}

void SpawnPowStreak(const Vec3& a, const Vec3& b) {
  Vec3 at = b - 0.6f * Normalised(b - a);
  // Set after the step of 0.6 back from b towards a, so the streak sits at z = 1 whatever the
  // heights of the two points.
  at.z = 1.0f;
  SpawnSprite(PK_POW, at, Vec3(0, 0, 0), Vec3(0, 0, 0), 0.5f, 0xFFFF0000u, 0xFF880000u, 0.2f, 0.0f, 0.0f);
}
