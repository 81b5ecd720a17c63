// The two arenas, the current index that every battle service follows, and
// the ground of the open field.

#include <gtest/gtest.h>

#include "battle/RArena.h"
#include "battle/RBattlefield.h"

namespace {

TEST(Arena, TwoArenasSelectedByTheCurrentIndex) {
  RArena* a0 = RArena::GetAt(0);
  RArena* a1 = RArena::GetAt(1);
  ASSERT_NE(a0, nullptr);
  ASSERT_NE(a1, nullptr);
  EXPECT_NE(a0, a1);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(RArena::Get(), a0);
  EXPECT_EQ(RBattlefield::Get(), &a0->mField);
  RArena::SetCurrent(1);
  EXPECT_EQ(RArena::Get(), a1);
  EXPECT_EQ(RBattlefield::Get(), &a1->mField);
  RArena::SetCurrent(0);

  // A built arena starts in the open field with nothing running.
  EXPECT_EQ(a1->mTerrainFlag, 0);
  EXPECT_EQ(a1->mLiveFlag, 0);
  EXPECT_EQ(a1->mSimulationFlag, 0);
  EXPECT_EQ(a1->mEncounterIndex, -1);
  EXPECT_EQ(a1->mBattle, nullptr);
  EXPECT_EQ(a1->Map(), nullptr);
}

TEST(Arena, BothAreBuiltAndDestroyedWithIndexZeroAfter) {
  RArena* table[2] = {nullptr, nullptr};
  RArena::SetCurrent(1);
  RArena::CreateBoth(table);
  EXPECT_NE(table[0], nullptr);
  EXPECT_NE(table[1], nullptr);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  RArena::SetCurrent(1);
  RArena::DestroyBoth(table);
  EXPECT_EQ(table[0], nullptr);
  EXPECT_EQ(table[1], nullptr);
  EXPECT_EQ(RArena::CurrentIndex(), 0);
}

TEST(Arena, OpenFieldGroundIsFlat) {
  const RArena* arena = RArena::GetAt(0);
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(90, 90, 0), Vec3(-500, 3.5f, 20), Vec3(127.9f, 1e7f, -3)}) {
    EXPECT_FLOAT_EQ(arena->GroundHeightAt(p), 4.0f);
    EXPECT_EQ(arena->CellTypeAt(p), 0);
  }
}

}  // namespace
