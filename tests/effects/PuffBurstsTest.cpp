// The puff burst recipes: counts, placement, lifetimes, lights, and what
// happens with the particles switched off.

#include <cmath>

#include "EffectsFixture.h"
#include "effects/puffs/PuffBursts.h"

namespace {

using BurstTest = ParticleWorld;

// The light does not depend on the number of puffs: a count of 0 skips the loop but still lights
// the spot.
TEST_F(BurstTest, AnEmptyExplosionOnlyLights) {
  PuffBursts::SpawnExplosion(Vec3(1, 2, 3), 10.0f, 0);
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 0);
  ASSERT_EQ(sLights.size(), 1u);
  EXPECT_EQ(sLights[0].colour, 0xFFFF8844u);
  EXPECT_EQ(sLights[0].size, 1.0f);
  EXPECT_EQ(sLights[0].position.z, 3.0f);
}

// One random r from 0 to 1 drives a puff's life, sizes and height together, so a bigger puff
// starts higher and dies sooner. With radius 10 and r = 0.5: lifetime 3, startSize 2.1875, endSize
// 9.375.
TEST_F(BurstTest, ExplosionPuffsStartCloseAndLiveTwoToFourSeconds) {
  const Vec3 centre(100, 50, 5);
  PuffBursts::SpawnExplosion(centre, 10.0f, 32);
  // Spawned gives the puffs in the order they were made, which the checks by index below rely on.
  const auto puffs = Spawned(PK_BILLOW);
  ASSERT_EQ(puffs.size(), 32u);
  float minLife = 10, maxLife = 0;
  for (const Particle* p : puffs) {
    EXPECT_EQ(p->PuffType(), 1);
    EXPECT_EQ(p->vMin, 10.0f);
    const float dx = p->position.x - centre.x, dy = p->position.y - centre.y;
    // The horizontal distance is fixed at a fifth of the radius, 0.2 * 10 = 2; just the angle
    // changes from puff to puff.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2.0f, 1e-3f);
    // A quarter of the end size is taken off first, because the recipe lifts larger puffs by that
    // much; what remains is 2r.
    const float rise = p->position.z - centre.z - 0.25f * p->endSize;
    EXPECT_GE(rise, -1e-4f);
    EXPECT_LE(rise, 2.0f + 1e-4f);
    EXPECT_GE(p->lifetime, 2.0f);
    EXPECT_LE(p->lifetime, 4.0f);
    // The lifetime and the sizes come from the same r.
    const float r = (4.0f - p->lifetime) / 2.0f;
    EXPECT_NEAR(p->startSize, 2.5f * (0.75f + 0.25f * r), 1e-4f);
    EXPECT_NEAR(p->endSize, 12.5f * (1.0f + r) / 2.0f, 1e-4f);
    EXPECT_NEAR(rise, 2.0f * r, 1e-3f);
    EXPECT_GE(p->uMin, 0.0f);
    EXPECT_LE(p->uMin, 1.0f);
    minLife = std::min(minLife, p->lifetime), maxLife = std::max(maxLife, p->lifetime);
  }
  // The first puff goes out along +y (θ = 0), the ninth along +x.
  EXPECT_NEAR(puffs[0]->position.y - centre.y, 2.0f, 1e-4f);
  // Puff 8 of 32 is a quarter turn: 2π * 8 / 32 = π/2.
  EXPECT_NEAR(puffs[8]->position.x - centre.x, 2.0f, 1e-4f);
  // Guards against one r being shared by the whole burst.
  EXPECT_LT(minLife, maxLife);
}

TEST_F(BurstTest, AShieldBreakIsFivePuffsTheFirstStill) {
  PuffBursts::SpawnShieldBreak(Vec3(4, 4, 0));
  const auto puffs = Spawned(PK_BILLOW);
  ASSERT_EQ(puffs.size(), 5u);
  ASSERT_EQ(sLights.size(), 1u);
  EXPECT_EQ(sLights[0].colour, 0xFF4488FFu);
  EXPECT_EQ(sLights[0].size, 0.5f);
  const Vec3 start = puffs[0]->position;
  EXPECT_EQ(start.z, 0.5f);
  // One second in ten steps. Puff 0 must not have moved after it, while the last must have risen
  // past 1 from its low start. The pointers are read afterwards, so the puffs have to outlive that
  // second.
  for (int i = 0; i < 10; ++i) ParticleSystem::Get()->Update(0.1f);
  EXPECT_EQ(puffs[0]->position.x, start.x);
  EXPECT_EQ(puffs[0]->position.z, start.z);
  for (size_t i = 0; i < puffs.size(); ++i) {
    EXPECT_EQ(puffs[i]->PuffType(), 2);
    // End sizes grow evenly with the index, from 1.5 * 0.5 = 0.75 to 1.5 * 1.3 = 1.95.
    EXPECT_FLOAT_EQ(puffs[i]->endSize, 1.5f * (float(i) / 5.0f + 0.5f));
  }
  EXPECT_GT(puffs[4]->position.z, 1.0f);
}

// With f = 0.25, 0.5 and 0.75 for the three puffs, the lifetime is 1.2 - f, while end size and
// forward speed grow with f. The fastest and largest puff is thus the first to go.
TEST_F(BurstTest, MuzzleSmokeIsThreeShorterLivedPuffs) {
  PuffBursts::SpawnMuzzleSmoke(Vec3(0, 0, 1), Vec3(1, 0, 0));
  const auto puffs = Spawned(PK_BILLOW);
  ASSERT_EQ(puffs.size(), 3u);
  const float lives[] = {0.95f, 0.7f, 0.45f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(puffs[size_t(i)]->lifetime, lives[i]);
    EXPECT_EQ(puffs[size_t(i)]->PuffType(), 6);
    EXPECT_FLOAT_EQ(puffs[size_t(i)]->endSize, 0.15f + 0.5875f * 0.25f * float(i + 1));
    // Blown along d: 5·f forward.
    EXPECT_NEAR(puffs[size_t(i)]->velocity.x, 0.25f * float(i + 1) * (5.0f + 0.0375f * 0.5f), 0.01f);
  }
}

// With a single puff the index fraction is 0, which gives a start size of 0 and the angle 0.
TEST_F(BurstTest, ARingOfOneStartsAtNothingAlongY) {
  PuffBursts::SpawnPuffRing(Vec3(0, 0, 0), 4.0f, 1, 3);
  const auto puffs = Spawned(PK_BILLOW);
  ASSERT_EQ(puffs.size(), 1u);
  const Particle* p = puffs[0];
  EXPECT_EQ(p->startSize, 0.0f);
  EXPECT_EQ(p->PuffType(), 3);
  // θ = 0: no x from the ring, only the drift of −s0/2 (s0 in 0.3..0.5).
  EXPECT_LT(p->velocity.x, -0.15f + 1e-6f);
  EXPECT_GT(p->velocity.x, -0.25f - 1e-6f);
  EXPECT_GT(p->velocity.y, 0.0f);
  EXPECT_GE(p->lifetime, 2.0f);
  EXPECT_LT(p->lifetime, 14.0f);
}

// The battle cloud is reported through the link whether or not particles are active, so switching
// the visuals off does not take the cloud out of the battle. The puffs themselves stop at the
// first 12.
TEST_F(BurstTest, ShellCloudsAddTheBattleCloudEvenWhenSwitchedOff) {
  // Static because the lambda has no capture; cleared at the start because it keeps its contents
  // if the test is repeated.
  static std::vector<int> sKinds;
  sKinds.clear();
  // Starting from the current links replaces addBattleCloud and leaves the others as the fixture
  // set them.
  ParticleLinks links = GetParticleLinks();
  links.addBattleCloud = [](const Vec3&, float radius, float duration, int kind) {
    EXPECT_EQ(radius, 6.0f);
    EXPECT_EQ(duration, 20.0f);
    sKinds.push_back(kind);
  };
  SetParticleLinks(links);
  PuffBursts::SpawnSmokeCloud(Vec3(0, 0, 0), 6.0f, 12, 20.0f);
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 12);
  SetDebugOptions("UPDATE_PARTICLES 0\n");
  PuffBursts::SpawnPoisonCloud(Vec3(0, 0, 0), 6.0f, 12, 20.0f);
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 12);
  EXPECT_EQ(sKinds, (std::vector<int>{2, 3}));
}

// Start and end coincide, so the ray has no direction to normalise. A NaN from dividing by its
// zero length would fail the comparisons below. Puffs stand 1 above the point: z = 5 + 1.
TEST_F(BurstTest, RayPuffsFromAPointStayThereWithTheirSpread) {
  const Vec3 a(3, 4, 5);
  PuffBursts::SpawnRayPuffs(a, a);
  const auto puffs = Spawned(PK_BILLOW);
  ASSERT_EQ(puffs.size(), 32u);
  ASSERT_EQ(sLights.size(), 1u);
  EXPECT_EQ(sLights[0].colour, 0xFF4488FFu);
  for (size_t i = 0; i < puffs.size(); ++i) {
    const Particle* p = puffs[i];
    EXPECT_EQ(p->position.x, 3.0f);
    EXPECT_EQ(p->position.z, 6.0f);
    EXPECT_EQ(p->PuffType(), 5);
    const float f = float(i) / 32.0f;
    // An ease-out curve: for puff 16, f = 0.5 and e = 1 - 0.25 = 0.75, so its lifetime is 2.5 and
    // its sideways speed at most 0.1875.
    const float e = 1.0f - (1.0f - f) * (1.0f - f);
    EXPECT_FLOAT_EQ(p->lifetime, 3.0f * f + 1.0f);
    // No direction: only the spread 0.5·e·w, halved.
    EXPECT_LE(std::fabs(p->velocity.x), 0.25f * e + 1e-6f);
  }
}

TEST_F(BurstTest, ShiftingCarriesExplodePuffsOnlyWhileTimeRuns) {
  PuffBursts::SpawnExplosion(Vec3(0, 0, 0), 1.0f, 2);
  PuffBursts::SpawnShieldBreak(Vec3(0, 0, 0));
  const auto puffs = Spawned(PK_BILLOW);
  // Puffs 0 and 1 are the explosion's; puff 2 is the first of the shield break, whose type is not
  // carried along.
  const float x0 = puffs[0]->position.x, shieldX = puffs[2]->position.x;
  // At speed level 1 the shift is ignored; from level 2 it is applied.
  GameClock::SetSpeedLevel(1);
  PuffBursts::ShiftParticles(Vec3(5, 0, 0));
  EXPECT_EQ(puffs[0]->position.x, x0);
  GameClock::SetSpeedLevel(2);
  // Makes sure the clock took the new level before the shift is judged.
  ASSERT_GE(GameClock::SpeedLevel(), 2);
  PuffBursts::ShiftParticles(Vec3(5, 0, 0));
  EXPECT_EQ(puffs[0]->position.x, x0 + 5.0f);
  EXPECT_EQ(puffs[2]->position.x, shieldX);
}

}  // namespace
