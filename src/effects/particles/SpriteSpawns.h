#pragma once
// Spawn functions of the sprite kinds (Smoke, SmokyCloud, SmokeGlow, Smash,
// Pow, CloudCell, Spark, Sick). The arcing launchers call SpawnTrailSparks
// every frame and the twisting plasma beam SpawnPlasmaSpark; the others are
// the rest of the family, ready for the effects that will use them.
// Random numbers come from the effects stream unless a recipe says rand().

#include <cstdint>

#include "core/math/Vec3.h"

struct Particle;
struct ParticleKind;

// Fills a particle of a kind and pushes it; null (and nothing pushed) when
// the pool cannot grow.
Particle* SpawnSprite(int kind, const Vec3& position, const Vec3& velocity, const Vec3& acceleration,
                      float lifetime, uint32_t startColour, uint32_t endColour, float startSize, float endSize,
                      float spin);
// The same into a kind record (the spawner objects hold theirs).
Particle* SpawnSpriteIn(ParticleKind& kind, const Vec3& position, const Vec3& velocity, const Vec3& acceleration,
                        float lifetime, uint32_t startColour, uint32_t endColour, float startSize, float endSize,
                        float spin);

// A light and three groups (SmokeGlow, Spark, Smoke) of int(|m|·a/0.1 + 1)
// particles each; nothing for a < 1e-9 (a paused frame).
void SpawnTrailSparks(const Vec3& p, const Vec3& m, float a, float b);
// One additive Pow particle; the second vector is not used.
void SpawnPlasmaSpark(const Vec3& p, const Vec3& unused);

// The rest of the family. Unless noted each does nothing while the particle
// system is inactive. s is a scale.
void SpawnSickDrift(const Vec3& p);   // no activity test
void SpawnSmokeDrift(const Vec3& p);  // no activity test
void SpawnSmokeBurst(const Vec3& p, const Vec3& d);
void SpawnBlastSmoke(const Vec3& p, float s);
void SpawnBlastSparks(const Vec3& p, float s);
void SpawnColouredSmoke(const Vec3& p, const Vec3& d, uint32_t colour);
void SpawnDustRing(const Vec3& p, float s);
void SpawnSmashDebris(const Vec3& p, const Vec3& d, uint32_t colour);
void SpawnFogDust(const Vec3& p);
void SpawnTrailSparksScaled(const Vec3& p, const Vec3& m, float a);
void SpawnGlowRing(const Vec3& p, float s, int n);
void SpawnCloudBlast(const Vec3& p, float s, int n);
void SpawnPowStreak(const Vec3& a, const Vec3& b);  // no activity test

// (sin θ, cos θ, 0) with θ = 2π·i/n.
Vec3 RingPoint(int i, int n);

// Rings and groups from a caller's count are capped at this many particles.
inline constexpr int kMaxSpawnCount = 4096;
