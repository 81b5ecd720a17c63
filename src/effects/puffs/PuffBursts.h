#pragma once
// The battle's big soft clouds: explosion fireballs, muzzle smoke, smoke and
// poison shells, the zero ray's plume, a failing shield's puff. Each spawn
// writes a fixed recipe of billow particles (one puff type each) and most
// light the scene for a moment. Nothing at all happens while the particle
// system is inactive.

#include "core/math/Vec3.h"

namespace PuffBursts {

// n puffs of type Explode around the centre, and a light.
void SpawnExplosion(const Vec3& centre, float size, int count);
// Five Smoke puffs, the first of which does not move.
void SpawnShieldBreak(const Vec3& position);
// Three Muzzle puffs blown along d.
void SpawnMuzzleSmoke(const Vec3& position, const Vec3& d);
// n puffs of the type on a ring flattened to 0.6 along y.
void SpawnPuffRing(const Vec3& centre, float size, int count, int puffType);
// The smoke and poison shells: first the battlefield cloud (kind 2 or 3)
// that blocks lines of sight, added even while the particles are inactive,
// then the ring of puffs.
void SpawnSmokeCloud(const Vec3& centre, float radius, int count, float duration);
void SpawnPoisonCloud(const Vec3& centre, float radius, int count, float duration);
// 32 Zero puffs spreading from a along the ray to b.
void SpawnRayPuffs(const Vec3& a, const Vec3& b);
// 32 Fire puffs along a line.
void SpawnFireLine(const Vec3& a, const Vec3& b);
// Carries every Explode puff along by v while the game runs at speed level
// 2 or more.
void ShiftParticles(const Vec3& v);

// Recipes ask for at most this many puffs of one call.
inline constexpr int kMaxBurstCount = 4096;

}  // namespace PuffBursts
