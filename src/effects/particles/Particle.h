#pragma once
// One pooled particle record and the rules that advance it. The same record
// serves every kind; the kind decides how the fields are read:
//  - Billow (kind 0) keeps its puff type index (0..6) in startColour, its
//    animation phase (0..1) in uMin and its animation time constant in vMin;
//    a billow of puff type 1 does not move by integration: velocity and
//    acceleration hold two displacements the puff draw blends in by age.
//  - Smash (kind 4) does not move: velocity is the streak's length vector,
//    acceleration its width vector.
//  - SmokyCloud (kind 2) reads uMin as an animation-time offset, vMin as a
//    start angle and spin as the rotation over the whole lifetime.
// Acquire sets only age and the texture rectangle; every other field holds
// what the record held in its last use until the spawn writes it.

#include <cstdint>

#include "core/math/Vec3.h"

enum ParticleKindIndex : int {
  PK_BILLOW = 0,
  PK_SMOKE = 1,
  PK_SMOKY_CLOUD = 2,
  PK_SMOKE_GLOW = 3,
  PK_SMASH = 4,
  PK_POW = 5,
  PK_CLOUD_CELL = 6,
  PK_SPARK = 7,
  PK_SICK = 8,
  PK_COUNT = 9,
};

struct Particle {
  Particle* next;  // link in a kind list or in the free list
  float age;       // seconds lived so far
  float lifetime;  // retired once age >= lifetime
  Vec3 position;
  Vec3 velocity;      // units per second (see the overlays above)
  Vec3 acceleration;  // units per second squared (see the overlays above)
  float startSize;
  float endSize;
  uint32_t startColour;  // 0xAARRGGBB, alpha ignored; a billow's puff type
  uint32_t endColour;
  float spin;  // radians per second of age
  float uMin, vMin, uMax, vMax;

  // A billow particle's puff type, as the spawns store it.
  int PuffType() const { return int(startColour); }

  // The default rule: moves, ages, accelerates, and ages five times as fast
  // over ground cell type 4 (or off the map).
  static void Integrate(Particle& p, float dt);
  // Billow particles: ages; moves unless it is of puff type 1.
  static void IntegratePuff(Particle& p, float dt);
  // Smash streaks: ages only.
  static void AgeOnly(Particle& p, float dt);

  // The texture rectangle of cell (i mod 16) of the cloud-puff sheet (8
  // cells a row): an eighth of the width and a quarter of the height.
  void SetCloudCell(int i);
  // A random texture offset from the C runtime's generator: 0..20 each.
  void ScatterUV();
};

using ParticleRule = void (*)(Particle& p, float dt);
