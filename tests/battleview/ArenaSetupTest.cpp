// The arena's set-up for a battle: the location's map built once through
// the terrain, the battlefield prepared (cursor point and attack direction,
// main points on the ground, structure lights), and in the open field the
// sky scene's puffs; the structure lights of a city map.

#include <gtest/gtest.h>

#include <cmath>

#include "app/AppFixture.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "battle/view/CloudPuffs.h"
#include "core/math/Noise.h"
#include "effects/lights/TransientLights.h"

namespace {

class ArenaSetupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InitNoise();
    RArena::InstallLocationApplier();
    TransientLights::Get().ResetAll();
  }
  void TearDown() override {
    // Back to the open field a fresh arena starts in: a map left standing
    // would put every later unit of the suite on its ground.
    RArena::Get()->mTerrainFlag = 0;
    RArena::RemoveLocationApplier();
    TransientLights::Get().ResetAll();
    AppTest::TearDown();
  }
};

TEST_F(ArenaSetupTest, ALocationsMapIsBuiltOnceAndTheFieldPreparedOnIt) {
  RArena& arena = *RArena::Get();
  TacticalInput::Get().mSaved.mCursorPoint = Vec3(5, 6, 7);
  GenCtx ctx;
  ctx.Seed = 7;
  arena.Setup(&ctx);
  ASSERT_EQ(arena.mTerrainFlag, 1);
  ASSERT_NE(arena.Map(), nullptr);
  EXPECT_EQ(arena.Map()->mWidth, 128);
  EXPECT_EQ(arena.mGenCtx.Seed, 7);
  EXPECT_EQ(arena.mRockKind, arena.mGenCtx.Config.CliffMode);
  const int32_t generations = arena.mMap.mGenerations;
  const Vec3 cursor = TacticalInput::Get().mSaved.mCursorPoint;
  EXPECT_EQ(cursor.x, 0.0f);
  EXPECT_EQ(cursor.y, 0.0f);
  // The main points stand on the ground; the attack direction runs from the
  // player's to the enemy's, 2 long and flat.
  EXPECT_FLOAT_EQ(arena.mPlayerMain.z, arena.GroundHeightAt(arena.mPlayerMain));
  const Vec3 d = RBattlefield::sAttackDirection;
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 2.0f, 1e-5f);
  EXPECT_EQ(d.z, 0.0f);
  const float ex = arena.mEnemyMain.x - arena.mPlayerMain.x, ey = arena.mEnemyMain.y - arena.mPlayerMain.y;
  EXPECT_NEAR(d.x * ey - d.y * ex, 0.0f, 1e-3f);  // along the line between them
  EXPECT_GT(d.x * ex + d.y * ey, 0.0f);
  // A light for each structure point: the first the main structure's.
  ASSERT_FALSE(arena.mStructurePoints.empty());
  const TransientLights& lights = TransientLights::Get();
  int claimed = 0;
  for (int i = 0; i < TransientLights::kSlots; ++i) {
    const LightSlot& s = lights.Slot(i);
    if (!s.mActive) continue;
    const size_t k = size_t(claimed++);
    ASSERT_LT(k, arena.mStructurePoints.size());
    EXPECT_EQ(s.mBehaviour, k == 0 ? LB_MAIN_STRUCTURE : LB_SECONDARY_STRUCTURE) << k;
    EXPECT_EQ(s.mPosition.x, arena.mStructurePoints[k].x);
  }
  EXPECT_EQ(size_t(claimed), std::min<size_t>(arena.mStructurePoints.size(), TransientLights::kSlots));
  // The same location again: the map is not built again.
  GenCtx again;
  again.Seed = 7;
  arena.Setup(&again);
  EXPECT_EQ(arena.mMap.mGenerations, generations);
  EXPECT_EQ(arena.mTerrainFlag, 1);
}

TEST_F(ArenaSetupTest, TheOpenFieldIsFlatAtTheCentresHeightUnderTheSkyScene) {
  RArena& arena = *RArena::Get();
  CloudPuffs::Get().mPuffs.clear();
  GenCtx ctx;
  ctx.Terrain = false;
  arena.Setup(&ctx);
  EXPECT_EQ(arena.mTerrainFlag, 0);
  EXPECT_EQ(arena.Map(), nullptr);
  EXPECT_EQ(CloudPuffs::Get().mPuffs.size(), 4800u) << "the set-up builds the cloud puffs in the open field";
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(64, 64, 0), Vec3(-500, 900, 3)}) EXPECT_FLOAT_EQ(arena.GroundHeightAt(p), 4.0f);
}

TEST_F(ArenaSetupTest, ACityMapClaimsTwoLightsAtTheCentreWhateverItsStructurePoints) {
  RArena& arena = *RArena::Get();
  arena.mGenCtx.City = true;
  arena.mStructurePoints = {Vec3(10, 10, 0), Vec3(20, 20, 0), Vec3(30, 30, 0)};
  arena.PlaceStructures();
  const TransientLights& lights = TransientLights::Get();
  int active = 0;
  for (int i = 0; i < TransientLights::kSlots; ++i) {
    const LightSlot& s = lights.Slot(i);
    if (!s.mActive) continue;
    EXPECT_EQ(s.mBehaviour, active == 0 ? LB_CITY_CENTRE : LB_CITY_CIRCLING);
    EXPECT_EQ(s.mPosition.x, 0.0f);
    ++active;
  }
  EXPECT_EQ(active, 2);
  arena.mGenCtx.City = false;
  arena.mStructurePoints.clear();
}

}  // namespace
