// The sprite spawn functions and the spawner objects: counts from seeded
// streams, the trail's groups, and the activity test of RunSpawner.

#include <cmath>

#include "EffectsFixture.h"
#include "effects/particles/ParticleSpawners.h"
#include "effects/particles/SpriteSpawns.h"

namespace {

using SpawnTest = ParticleWorld;

// Sums the live particles over the whole range of kinds, so a test that compares it with one
// kind's count also proves that no other kind received a particle.
int Total() {
  int n = 0;
  for (int kind = 0; kind < PK_COUNT; ++kind) n += ParticleSystem::Count(kind);
  return n;
}

TEST_F(SpawnTest, TrailSparksMakeThreeGroupsSizedByTheMotion) {
  struct Case {
    Vec3 motion;
    float a;
    int perGroup;
  };
  // |m|·a / 0.1 + 1, truncated: 1, int(3.5) = 3, int(21) = 21.
  for (const Case c : {Case{Vec3(0, 0, 0), 1.0f, 1}, Case{Vec3(0, 0.5f, 0), 0.5f, 3}, Case{Vec3(4, 0, 0), 0.5f, 21}}) {
    ParticleSystem::ClearAll();
    // The lights need their own reset beside the particles, since each case expects exactly one
    // new light.
    sLights.clear();
    SpawnTrailSparks(Vec3(1, 2, 3), c.motion, c.a, 1.0f);
    EXPECT_EQ(ParticleSystem::Count(PK_SMOKE_GLOW), c.perGroup);
    EXPECT_EQ(ParticleSystem::Count(PK_SPARK), c.perGroup);
    EXPECT_EQ(ParticleSystem::Count(PK_SMOKE), c.perGroup);
    EXPECT_EQ(Total(), 3 * c.perGroup);
    ASSERT_EQ(sLights.size(), 1u);
    EXPECT_EQ(sLights[0].colour, 0xFFFF8844u);
  }
  // A paused frame (a = 0) spawns and lights nothing.
  ParticleSystem::ClearAll();
  sLights.clear();
  SpawnTrailSparks(Vec3(1, 2, 3), Vec3(1, 0, 0), 0.0f, 1.0f);
  EXPECT_EQ(Total(), 0);
  EXPECT_TRUE(sLights.empty());
}

// Zero motion leaves one particle in each group, so element 0 of each list is the only one and the
// recipe can be read from it without knowing the list's order.
TEST_F(SpawnTest, TrailSparkRecipes) {
  SpawnTrailSparks(Vec3(0, 0, 0), Vec3(0, 0, 0), 1.0f, 2.0f);
  const Particle* glow = List(PK_SMOKE_GLOW)[0];
  EXPECT_EQ(glow->startColour, 0xFFFFFF00u);
  EXPECT_EQ(glow->endColour, 0xFFFF8800u);
  EXPECT_GE(glow->lifetime, 0.3f);  // b = 2 doubles 0.15..0.3
  EXPECT_LT(glow->lifetime, 0.6f);
  const Particle* spark = List(PK_SPARK)[0];
  EXPECT_EQ(spark->acceleration.z, -9.0f);
  // The mask keeps alpha, red and blue and drops green, so the check holds whatever green the
  // spark ends on.
  EXPECT_EQ(spark->endColour & 0xFFFF00FFu, 0xFFFF0000u);
  EXPECT_FLOAT_EQ(spark->endSize, spark->startSize / 2.0f);
  // The end colour below fits a factor of 0.33 with truncation: 255 x 0.33 gives 84 (0x54), and
  // fog red 153 x 0.33 gives 50 (0x32). An exact third would give 85 and 51.
  const Particle* smoke = List(PK_SMOKE)[0];
  EXPECT_EQ(smoke->startColour, 0xFF884422u);
  // The end colour is a third of the fog colour at a third alpha: the effect's
  // default fog (0.6, 0.65, 0.7) with no effect loaded.
  EXPECT_EQ(smoke->endColour, 0x5432363Au);
  EXPECT_EQ(smoke->startSize, 0.25f);
}

TEST_F(SpawnTest, APlasmaSparkIsOneAdditiveSprite) {
  SpawnPlasmaSpark(Vec3(1, 1, 1), Vec3(9, 9, 9));
  ASSERT_EQ(ParticleSystem::Count(PK_POW), 1);
  EXPECT_EQ(Total(), 1);
  const Particle* p = List(PK_POW)[0];
  EXPECT_EQ(p->lifetime, 0.5f);
  EXPECT_EQ(p->startColour, 0xFF0088FFu);
  EXPECT_FLOAT_EQ(p->acceleration.x, -p->velocity.x);
}

// A second generator with the same seed predicts the spawner's first draw. A random draw added
// ahead of the count in the spawner would shift the stream and break these checks.
TEST_F(SpawnTest, SpawnerCountsFollowTheSeededStream) {
  // CSmokeSpawn draws its count first: RandFxU32 mod 3.
  int counts[3] = {0, 0, 0};
  for (int seed = 1; seed <= 60; ++seed) {
    MTRand stream;
    stream.Seed(uint32_t(seed));
    const int expected = int(stream.NextU32() % 3);
    SeedFxRand(seed);
    ParticleSystem::ClearAll();
    CSmokeSpawn::Instance().Spawn(Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_EQ(ParticleSystem::Count(PK_SMOKE), expected) << seed;
    ++counts[expected];
  }
  // Nothing one time in three, roughly.
  EXPECT_GT(counts[0], 10);
  // Sixty seeds at one in three should give about 20 empty spawns, so the open bounds 10 and 30
  // leave room for chance. The seeds are fixed, so the outcome repeats from run to run.
  EXPECT_LT(counts[0], 30);
  // CSparkSpawn: (RandFxU32 & 63) + 16 sparks; big ones come after.
  MTRand stream;
  stream.Seed(7u);
  // The mask gives 0 to 63, so the ordinary sparks number 16 to 79.
  const int sparks = int(stream.NextU32() & 63) + 16;
  SeedFxRand(7);
  ParticleSystem::ClearAll();
  CSparkSpawn::Instance().Spawn(Vec3(0, 0, 0), Vec3(1, 0, 0));
  const auto spawned = Spawned(PK_SPARK);
  ASSERT_GE(int(spawned.size()), sparks);
  EXPECT_LE(int(spawned.size()), sparks + 7);
  // This relies on Spawned listing particles in spawn order: index sparks - 1 is the last ordinary
  // spark and the next index the first big one. The guard below is needed because a seed may yield
  // no big sparks.
  EXPECT_EQ(spawned[size_t(sparks - 1)]->lifetime, 1.5f);
  if (int(spawned.size()) > sparks) EXPECT_EQ(spawned[size_t(sparks)]->lifetime, 1.0f);
}

TEST_F(SpawnTest, UpgradeSpiralIsAtLeast64AndEndsSmall) {
  for (int seed : {3, 4, 5}) {
    SeedFxRand(seed);
    ParticleSystem::ClearAll();
    MTRand stream;
    stream.Seed(uint32_t(seed));
    // The masked draw never has bit 64 set, so the OR acts as adding 64 and n runs from 64 to 127.
    const int n = int(stream.NextU32() & 63) | 64;
    CUpgradeSpawn::Instance().Spawn(Vec3(0, 0, 0), Vec3(0, 0, 1));
    const auto spawned = Spawned(PK_SPARK);
    ASSERT_GE(int(spawned.size()), 64);
    ASSERT_GE(int(spawned.size()), n);
    EXPECT_EQ(spawned[0]->startColour, 0xFFEFDF70u);
    // The last spiral spark: 30·(0.2..1.6)·(1/n).
    EXPECT_LE(spawned[size_t(n - 1)]->startSize, 48.0f / float(n) + 1e-4f);
    // The first spark has the full scale, at least 30 x 0.2 = 6, so 5.9 only leaves room for
    // rounding.
    EXPECT_GT(spawned[0]->startSize, 5.9f);
  }
}

TEST_F(SpawnTest, DestroyRingsAndTheActivityTestOfRunSpawner) {
  MTRand stream;
  stream.Seed(11u);
  // The count runs from 48 to 59, and each step of it adds two smoke particles.
  const int n = int(stream.NextU32() % 12) + 48;
  SeedFxRand(11);
  RunSpawner(CDestroySpawn::Instance(), Vec3(0, 0, 0), Vec3(0, 0, 1));
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKE), 2 * n);
  ParticleSystem::ClearAll();
  // With this option off RunSpawner must not reach the spawner at all, so even the upgrade spiral,
  // which otherwise gives at least 64 sparks, adds nothing.
  SetDebugOptions("UPDATE_PARTICLES 0\n");
  RunSpawner(CDestroySpawn::Instance(), Vec3(0, 0, 0), Vec3(0, 0, 1));
  RunSpawner(CUpgradeSpawn::Instance(), Vec3(0, 0, 0), Vec3(0, 0, 1));
  EXPECT_EQ(Total(), 0);
}

// The lists are cleared between calls because several functions feed the same kinds, and leftovers
// would add to the next count.
TEST_F(SpawnTest, TheRestOfTheFamilySpawnIntoTheirKinds) {
  SpawnSmokeBurst(Vec3(0, 0, 0), Vec3(1, 0, 0));
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKE), 3);
  ParticleSystem::ClearAll();
  SpawnColouredSmoke(Vec3(0, 0, 0), Vec3(0, 0, 1), 0xFF123456u);
  ASSERT_EQ(ParticleSystem::Count(PK_SMOKE), 16);
  EXPECT_EQ(List(PK_SMOKE)[0]->startColour, 0xFF123456u);
  ParticleSystem::ClearAll();
  SpawnSmashDebris(Vec3(0, 0, 0), Vec3(1, 0, 0), 0xFFAA8866u);
  EXPECT_EQ(ParticleSystem::Count(PK_SMASH), 3);
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKE), 2);
  ParticleSystem::ClearAll();
  SpawnCloudBlast(Vec3(0, 0, 0), 1.0f, 12);
  EXPECT_EQ(ParticleSystem::Count(PK_CLOUD_CELL), 2 * 12 + 2);
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKY_CLOUD), 6 + 4);
  for (const Particle* p : List(PK_CLOUD_CELL)) {
    // Each cell is an eighth of the texture wide and a quarter high. With vMin at most 0.25, the
    // cells stay within the first half of v.
    EXPECT_FLOAT_EQ(p->uMax - p->uMin, 0.125f);
    EXPECT_FLOAT_EQ(p->vMax - p->vMin, 0.25f);
    EXPECT_LE(p->vMin, 0.25f);
  }
  ParticleSystem::ClearAll();
  SpawnPowStreak(Vec3(0, 0, 0), Vec3(10, 0, 5));
  ASSERT_EQ(ParticleSystem::Count(PK_POW), 1);
  EXPECT_EQ(List(PK_POW)[0]->position.z, 1.0f);
  // A ring from a hostile count is capped.
  ParticleSystem::ClearAll();
  // Two particles per step at this count would be 2^31, more than an int holds, so the cap must
  // apply before the count is used.
  SpawnGlowRing(Vec3(0, 0, 0), 1.0f, 1 << 30);
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKE_GLOW), 2 * kMaxSpawnCount);
  // Step 1 of 4 is a quarter turn and lands on +x, which fits a ring that takes x from the sine
  // and y from the cosine.
  const Vec3 ring = RingPoint(1, 4);
  EXPECT_NEAR(ring.x, 1.0f, 1e-6f);
  EXPECT_NEAR(ring.y, 0.0f, 1e-6f);
}

}  // namespace
