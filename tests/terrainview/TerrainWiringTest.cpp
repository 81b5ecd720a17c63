// The game wires the battle ground: the arena's terrain answers
// RTerrain::Get, the environment presets are loaded with the current arena
// on "Orbit", and every preset colour and the lander's values are tweaks.

#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "battle/RArena.h"
#include "core/tweaks/Tweaks.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/RTerrain.h"

namespace {

using TerrainWiringTest = AppTest;

TEST_F(TerrainWiringTest, TheGameHandsTheArenasTerrainAndPresetsToTheBattleGround) {
  {
    Game game;
    EXPECT_EQ(&RTerrain::Get(), &RArena::Get()->mMap);
    EXPECT_EQ(EnvPresets::Table().RowCount(), 16);
    ASSERT_NE(Env::Row(), nullptr);
    EXPECT_EQ(Env::Name(), "Orbit");
    EXPECT_NE(Tweaks::Get().Find("lr.Jungle.gFogCol"), nullptr);
    EXPECT_NE(Tweaks::Get().Find("lr.Warm.fog"), nullptr);
    EXPECT_NE(Tweaks::Get().Find("arena.ShipAng"), nullptr);
    // The arena's own fields are what a terrain build fills.
    EXPECT_EQ(RTerrain::Get().Site().enemyMain, &RArena::Get()->mEnemyMain);
  }
  EXPECT_EQ(EnvPresets::Table().RowCount(), 0) << "cleared with the game";
}

}  // namespace
