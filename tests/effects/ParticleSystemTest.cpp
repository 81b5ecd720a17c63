// The pool's growth and the kinds' update and retire rules.

#include "EffectsFixture.h"
#include "effects/puffs/PuffBursts.h"

namespace {

using PoolTest = ParticleWorld;
using UpdateTest = ParticleWorld;

// The pool takes its memory a block at a time and hands records out from a free list. The first
// Acquire creates block 1 and leaves 512 - 1 = 511 records free, the 512th empties it, and the
// 513th opens block 2.
TEST_F(PoolTest, GrowsByBlocksOf512AndReusesReleasedRecords) {
  // No block exists before the first Acquire, so an idle pool costs no particle memory.
  EXPECT_EQ(ParticlePool::BlockCount(), 0);
  std::vector<Particle*> taken;
  taken.push_back(ParticlePool::Acquire());
  EXPECT_EQ(ParticlePool::BlockCount(), 1);
  EXPECT_EQ(ParticlePool::FreeCount(), 511);
  // Starts at 1 because one record is already out: 1 + 511 = 512, exactly one block.
  for (int i = 1; i < 512; ++i) taken.push_back(ParticlePool::Acquire());
  EXPECT_EQ(ParticlePool::BlockCount(), 1);
  EXPECT_EQ(ParticlePool::FreeCount(), 0);
  // Records 2..512 come in ascending order.
  for (int i = 1; i < 512; ++i) EXPECT_EQ(taken[size_t(i)], taken[0] + i);
  taken.push_back(ParticlePool::Acquire());
  EXPECT_EQ(ParticlePool::BlockCount(), 2);
  // A released record is the next one handed out, with age and rectangle reset.
  Particle* back = taken[7];
  // These values all differ from what Acquire resets them to (0 for age, uMin and vMin, 1 for uMax
  // and vMax), so a reset left out would show.
  back->age = 3.0f, back->uMin = 0.5f, back->vMin = 0.25f, back->uMax = 0.75f, back->vMax = 0.125f;
  back->lifetime = 9.0f;
  ParticlePool::Release(back);
  Particle* again = ParticlePool::Acquire();
  EXPECT_EQ(again, back);
  EXPECT_EQ(again->age, 0.0f);
  EXPECT_EQ(again->uMin, 0.0f);
  EXPECT_EQ(again->vMin, 0.0f);
  EXPECT_EQ(again->uMax, 1.0f);
  EXPECT_EQ(again->vMax, 1.0f);
  EXPECT_EQ(again->lifetime, 9.0f);  // stale until the spawn writes it
  // again is the same record as taken[7], so this loop gives it back as well. Releasing it
  // separately would put one record on the free list twice.
  for (Particle* p : taken) ParticlePool::Release(p);
}

// Running out is an ordinary outcome: Acquire returns null at the block limit, and a burst makes
// as many puffs as there are records left.
TEST_F(PoolTest, AFullPoolRefusesAndSpawnsSkipWithoutFailing) {
  ParticlePool::SetBlockLimit(1);
  std::vector<Particle*> taken;
  for (int i = 0; i < 500; ++i) taken.push_back(ParticlePool::Acquire());
  // 12 records are left: an explosion of 32 puffs gets 12 of them.
  PuffBursts::SpawnExplosion(Vec3(0, 0, 0), 10.0f, 32);
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 12);
  EXPECT_EQ(ParticlePool::Acquire(), nullptr);
  EXPECT_EQ(ParticlePool::BlockCount(), 1);
  // The 500 records held by the test belong to no kind's list, so they are released by hand;
  // ClearAll then returns the 12 puffs. The block limit outlives this test, which is why it is put
  // back to kMaxBlocks.
  for (Particle* p : taken) ParticlePool::Release(p);
  ParticleSystem::ClearAll();
  ParticlePool::SetBlockLimit(ParticlePool::kMaxBlocks);
  EXPECT_NE(ParticlePool::Acquire(), nullptr);
}

// The retire test is age >= lifetime, made after the step is added. 0.25 and 0.5 are exact in
// binary, so the second step lands on 0.5 exactly, with no rounding to blur the edge.
TEST_F(UpdateTest, RetiresInTheStepThatReachesTheLifetime) {
  Particle* p = Add(PK_SMOKE, 0.5f);
  mSystem->Update(0.25f);
  ASSERT_EQ(ParticleSystem::Count(PK_SMOKE), 1);
  EXPECT_FLOAT_EQ(p->age, 0.25f);
  mSystem->Update(0.25f);
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKE), 0);
  // The retired record went back to the pool: one block, all 512 free. From here on p points at a
  // free record, so its age is not read again.
  EXPECT_EQ(ParticlePool::FreeCount(), 512);
}

// Two particles of 0.1 s sit between three that last 5 s, so one step of 0.2 s has to unlink from
// two places while walking the list. The expected order is newest first because particles are
// added at the head.
TEST_F(UpdateTest, RemovalKeepsTheRestOfTheListInOrder) {
  Particle* oldest = Add(PK_SPARK, 5.0f);
  Add(PK_SPARK, 0.1f);
  Particle* middle = Add(PK_SPARK, 5.0f);
  Add(PK_SPARK, 0.1f);
  Particle* newest = Add(PK_SPARK, 5.0f);
  mSystem->Update(0.2f);
  EXPECT_EQ(List(PK_SPARK), (std::vector<Particle*>{newest, middle, oldest}));
}

TEST_F(UpdateTest, DefaultRuleMovesThenAgesThenAccelerates) {
  Particle* p = Add(PK_SMOKE, 10.0f, Vec3(1, 2, 3), Vec3(2, -4, 6), Vec3(10, 0, -20));
  // x goes 1 + 2 * 0.5 = 2 with the old velocity, which then becomes 2 + 10 * 0.5 = 7.
  // Accelerating first would have given x = 1 + 7 * 0.5 = 4.5.
  mSystem->Update(0.5f);
  // Moved with the velocity from before the step.
  EXPECT_FLOAT_EQ(p->position.x, 2.0f);
  EXPECT_FLOAT_EQ(p->position.y, 0.0f);
  EXPECT_FLOAT_EQ(p->position.z, 6.0f);
  EXPECT_FLOAT_EQ(p->velocity.x, 7.0f);
  EXPECT_FLOAT_EQ(p->velocity.z, -4.0f);
  EXPECT_FLOAT_EQ(p->age, 0.5f);
}

// The link reports the ground type at a position. On type 4 a step of 0.1 adds 0.1 * 5 = 0.5 to
// the age; types 0 and 3 add the plain 0.1.
TEST_F(UpdateTest, GroundOfType4AgesFiveTimesAsFast) {
  struct Case {
    int cellType;
    float ageAfterStep;
  };
  for (const Case c : {Case{4, 0.5f}, Case{0, 0.1f}, Case{3, 0.1f}}) {
    // Static, so that the lambda can read it without a capture; it is assigned anew for each case.
    static int sType;
    sType = c.cellType;
    ParticleLinks links;
    links.cellTypeAt = [](const Vec3&) { return sType; };
    SetParticleLinks(links);
    Particle* p = Add(PK_SPARK, 10.0f);
    mSystem->Update(0.1f);
    EXPECT_NEAR(p->age, c.ageAfterStep, 1e-6f) << "cell type " << c.cellType;
    ParticleSystem::ClearAll();
  }
  // Without a battle (no link) nothing is of type 4.
  SetParticleLinks(ParticleLinks{});
  Particle* p = Add(PK_SPARK, 10.0f);
  mSystem->Update(0.1f);
  EXPECT_NEAR(p->age, 0.1f, 1e-6f);
}

// Three update rules run side by side for one second in four steps of 0.25. For a billow particle
// startColour picks the behaviour: with 1 it just ages, with 5 it integrates.
TEST_F(UpdateTest, KindsAdvanceByTheirOwnRules) {
  Particle* explode = Add(PK_BILLOW, 10.0f, Vec3(1, 1, 1), Vec3(5, 5, 5), Vec3(1, 1, 1));
  explode->startColour = 1;
  Particle* zero = Add(PK_BILLOW, 10.0f, Vec3(1, 1, 1), Vec3(5, 0, 0), Vec3(-2, 0, 0));
  zero->startColour = 5;
  Particle* smash = Add(PK_SMASH, 10.0f, Vec3(1, 1, 1), Vec3(5, 5, 5), Vec3(1, 1, 1));
  // The zero puff loses 2 * 0.25 = 0.5 of speed a step and moves before it slows, so it covers
  // 0.25 * 17 = 4.25 and ends at x = 5.25 with speed 3.
  for (int i = 0; i < 4; ++i) mSystem->Update(0.25f);
  // An Explode puff stays where it was spawned; its vectors are displacements.
  EXPECT_EQ(explode->position.x, 1.0f);
  EXPECT_EQ(explode->velocity.x, 5.0f);
  EXPECT_FLOAT_EQ(explode->age, 1.0f);
  // A Zero puff integrates (no ground test): 5 - 2t over four quarter steps.
  EXPECT_FLOAT_EQ(zero->position.x, 1.0f + 0.25f * (5.0f + 4.5f + 4.0f + 3.5f));
  EXPECT_FLOAT_EQ(zero->velocity.x, 3.0f);
  // A streak never moves.
  EXPECT_EQ(smash->position.x, 1.0f);
  EXPECT_EQ(smash->velocity.x, 5.0f);
  EXPECT_FLOAT_EQ(smash->age, 1.0f);
}

TEST_F(UpdateTest, SwitchedOffOrHeadlessNothingMovesAndNothingSpawns) {
  // The lifetime of 0.2 is shorter than the 0.5 steps below, so a single step that got through
  // would retire the particle. Its staying at age 0 shows that Update did nothing.
  Particle* p = Add(PK_SMOKE, 0.2f, Vec3(0, 0, 0), Vec3(1, 0, 0));
  SetDebugOptions("UPDATE_PARTICLES 0\n");
  EXPECT_FALSE(ParticleSystem::IsActive());
  mSystem->Update(0.5f);
  EXPECT_EQ(p->age, 0.0f);
  EXPECT_EQ(p->position.x, 0.0f);
  // The active check covers the whole burst: neither puffs nor the light appear.
  PuffBursts::SpawnExplosion(Vec3(0, 0, 0), 1.0f, 8);
  EXPECT_EQ(ParticleSystem::Count(PK_BILLOW), 0);
  EXPECT_TRUE(sLights.empty());
  SetDebugOptions("UPDATE_PARTICLES 1\n");
  ParticleLinks links;
  links.headlessSimulation = [] { return true; };
  SetParticleLinks(links);
  EXPECT_FALSE(ParticleSystem::IsActive());
  mSystem->Update(0.5f);
  EXPECT_EQ(p->age, 0.0f);
  // With both switches back the same step takes effect: age 0.5 passes the lifetime of 0.2 and the
  // particle retires.
  SetParticleLinks(ParticleLinks{});
  EXPECT_TRUE(ParticleSystem::IsActive());
  mSystem->Update(0.5f);
  EXPECT_EQ(ParticleSystem::Count(PK_SMOKE), 0);
}

// A step of 0 still runs the retire test. Age 0 >= 0 and 0 >= -1 hold, so those two go, while 0 >=
// 1 does not and the live particle keeps its age and place.
TEST_F(UpdateTest, APausedStepRetiresOnlyLifetimesOfZeroOrLess) {
  Particle* live = Add(PK_SMOKE, 1.0f, Vec3(0, 0, 0), Vec3(1, 1, 1));
  Add(PK_SMOKE, 0.0f);
  Add(PK_SPARK, -1.0f);
  mSystem->Update(0.0f);
  EXPECT_EQ(List(PK_SMOKE), std::vector<Particle*>{live});
  EXPECT_EQ(ParticleSystem::Count(PK_SPARK), 0);
  EXPECT_EQ(live->position.x, 0.0f);
  EXPECT_EQ(live->age, 0.0f);
}

TEST_F(UpdateTest, ClearAllEmptiesEveryListIntoThePool) {
  // Clearing before anything was spawned must not allocate a block.
  ParticleSystem::ClearAll();
  EXPECT_EQ(ParticlePool::BlockCount(), 0);
  for (int kind = 0; kind < PK_COUNT; ++kind) Add(kind, 1.0f);
  // A second Sick particle, so that the last list cleared has two entries and the order of their
  // release can be seen.
  Particle* last = Add(PK_SICK, 1.0f);
  ParticleSystem::ClearAll();
  for (int kind = 0; kind < PK_COUNT; ++kind) EXPECT_EQ(ParticleSystem::Kind(kind).head, nullptr);
  EXPECT_EQ(ParticlePool::FreeCount(), 512);
  // Kind 8 went back last, its head first: the newest Sick particle is
  // second from the top of the free list.
  Particle* a = ParticlePool::Acquire();
  Particle* b = ParticlePool::Acquire();
  EXPECT_NE(a, last);
  EXPECT_EQ(b, last);
  // b goes back before a, which restores the order the free list had.
  ParticlePool::Release(b);
  ParticlePool::Release(a);
}

// A null rule leaves a kind, such as Spark, on the default update; the system's constructor
// installs the two exceptions. Destroying the system also clears what Get returns.
TEST_F(UpdateTest, TheSystemLoadsTheKindsTexturesAndSetsTwoRules) {
  EXPECT_EQ(ParticleSystem::Get(), mSystem.get());
  EXPECT_EQ(ParticleSystem::Kind(PK_BILLOW).rule, &Particle::IntegratePuff);
  EXPECT_EQ(ParticleSystem::Kind(PK_SMASH).rule, &Particle::AgeOnly);
  EXPECT_EQ(ParticleSystem::Kind(PK_SPARK).rule, nullptr);
  mSystem.reset();
  EXPECT_EQ(ParticleSystem::Get(), nullptr);
}

}  // namespace
