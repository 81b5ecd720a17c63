// A location's settings reach the current arena: its live and terrain flags,
// its rock kind and its own copy of the settings, from which the arena says
// whether the player may retreat.

#include <gtest/gtest.h>

#include "battle/ArenaSceneLinks.h"
#include "battle/BattleFixture.h"
#include "battle/RArena.h"
#include "strategy/base/Player.h"
#include "terrain/GenCtx.h"

namespace {

using battletest::BattleTest;

// The tests hand GenCtx settings to an arena, directly through ApplyLocation or through Randomise
// and the installed applier, and check the flags and the copy the arena keeps. The applier works
// on whichever arena is current, and so does TearDown, so a test that switches arenas has to
// return to index 0 before it ends. Retreat is then decided from the kept copy together with a
// player flag.
class ArenaLocation : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    mSaved = GenCtx::GetApplier();
    RArena::InstallLocationApplier();
  }
  void TearDown() override {
    GenCtx::SetApplier(mSaved);
    RArena* arena = RArena::Get();
    arena->mGenCtx = GenCtx();
    arena->mLiveFlag = 0;
    arena->mRockKind = 1;
    CPlayer::Get().ClearFlag(12);
    BattleTest::TearDown();
  }
  GenCtx::Applier mSaved = nullptr;
};

TEST_F(ArenaLocation, AnArenaStartsWithTheDefaultSettingsInTheOpenField) {
  // A local arena shows the constructed state, whatever earlier tests did to the shared ones.
  RArena arena;
  EXPECT_EQ(arena.mGenCtx.Live, 1);
  EXPECT_FALSE(arena.mGenCtx.Verbose);
  EXPECT_EQ(arena.mGenCtx.Structure, 0);
  EXPECT_FALSE(arena.mGenCtx.City);
  EXPECT_TRUE(arena.mGenCtx.Terrain);
  // The settings ask for terrain, yet the arena's own flag stays 0 until a location is applied.
  EXPECT_EQ(arena.mTerrainFlag, 0);
  EXPECT_EQ(arena.mLiveFlag, 0);
  EXPECT_EQ(arena.mRockKind, 1);
  EXPECT_EQ(arena.mEncounterIndex, -1);
}

TEST_F(ArenaLocation, ApplyingALocationCopiesItsFlagsRockKindAndSettings) {
  RArena* arena = RArena::Get();
  GenCtx desert;
  desert.Seed = 77;
  // The second argument of MapConfig is what arrives in mRockKind, 0 here and 1 for the field
  // below.
  desert.Config = MapConfig("Desert", 0);
  desert.City = true;
  arena->ApplyLocation(desert);
  EXPECT_EQ(arena->mLiveFlag, 1);
  EXPECT_EQ(arena->mTerrainFlag, 1);
  EXPECT_EQ(arena->mRockKind, 0);
  EXPECT_EQ(arena->mGenCtx.Seed, 77);
  EXPECT_EQ(arena->mGenCtx.Config.Name, "Desert");

  // This location reverses both flags and the rock kind, which shows that applying overwrites what
  // the last location left.
  GenCtx field;
  field.Live = 0;
  field.Terrain = false;
  field.Config = MapConfig("Lava", 1);
  arena->ApplyLocation(field);
  EXPECT_EQ(arena->mLiveFlag, 0);
  EXPECT_EQ(arena->mTerrainFlag, 0);
  EXPECT_EQ(arena->Map(), nullptr) << "an open-field battle";
  EXPECT_EQ(arena->mRockKind, 1);
}

TEST_F(ArenaLocation, RandomisingALocationAppliesItToTheCurrentArenaUnlessKeptOnly) {
  RArena* arena = RArena::Get();
  GenCtx ctx;
  // With true the new settings stay in ctx alone; with false they also go through the applier to
  // the current arena.
  ctx.Randomise(30, true);
  EXPECT_NE(arena->mGenCtx.Seed, 30) << "kept only: the arena is untouched";
  EXPECT_EQ(arena->mTerrainFlag, 0);
  ctx.Randomise(30, false);
  EXPECT_EQ(arena->mGenCtx.Seed, 30);
  EXPECT_EQ(arena->mGenCtx.Config.Name, ctx.Config.Name);
  EXPECT_FLOAT_EQ(arena->mGenCtx.Density, ctx.Density);
  EXPECT_EQ(arena->mTerrainFlag, 1) << "a location fought on a battle map";
  EXPECT_EQ(arena->mLiveFlag, 1);
  // Arena 1 gets what is randomised while it is current, arena 0 keeps its own.
  RArena::SetCurrent(1);
  ctx.Randomise(12, false);
  RArena::SetCurrent(0);
  EXPECT_EQ(RArena::GetAt(1)->mGenCtx.Seed, 12);
  EXPECT_EQ(arena->mGenCtx.Seed, 30);
  // TearDown resets only the current arena, so the flags of arena 1 are cleared by hand.
  RArena::GetAt(1)->mTerrainFlag = 0;
  RArena::GetAt(1)->mLiveFlag = 0;
}

TEST_F(ArenaLocation, NoRetreatFromABattleInTheCity) {
  RArena* arena = RArena::Get();
  struct Case {
    bool flag12, city, evacuate;
  };
  // Retreat needs player flag 12 and a location outside the city; either condition failing is
  // enough to refuse it.
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    if (c.flag12) CPlayer::Get().SetFlag(12);
    else CPlayer::Get().ClearFlag(12);
    arena->mGenCtx.City = c.city;
    EXPECT_EQ(arena->CanEvacuate(), c.evacuate) << c.flag12 << " " << c.city;
  }
}

}  // namespace

namespace {

int gSceneViewDraws = 0;

// The frame draws the scene view from arena 0; arena 1 is the unit view's.
TEST_F(ArenaLocation, TheViewRoutingDrawsTheSceneViewOutsideTheUnitViewsArena) {
  const ArenaSceneLinks before = GetArenaSceneLinks();
  // Starting from a copy changes one link and keeps the others as they were.
  ArenaSceneLinks links = before;
  links.drawSceneView = [] { ++gSceneViewDraws; };
  SetArenaSceneLinks(links);
  gSceneViewDraws = 0;
  RArena::SetCurrent(0);
  RArena::RouteViewDraw();
  EXPECT_EQ(gSceneViewDraws, 1);
  RArena::SetCurrent(1);
  RArena::RouteViewDraw();
  EXPECT_EQ(gSceneViewDraws, 1) << "arena 1 belongs to the unit view";
  // Index 0 has to be current again before TearDown, which resets the arena it gets from
  // RArena::Get.
  RArena::SetCurrent(0);
  SetArenaSceneLinks(before);
}

}  // namespace
