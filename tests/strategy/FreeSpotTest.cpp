// Free spots on the battle map: the random spread without a map, the square
// and flood searches, the margin, the widening search and its end on a map
// with no room, and keeping points on the map.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/math/Random.h"
#include "strategy/base/FreeSpot.h"

namespace {

// A grid whose free cells the test lists; every other cell is blocked.
struct TestGrid {
  TestGrid(int width, int height) : mFree(static_cast<size_t>(width * height), 0) {
    mView.mWidth = width;
    mView.mHeight = height;
    mView.mIsFree = [this](int32_t index) {
      ++mQueries;
      return mFree[static_cast<size_t>(index)] != 0;
    };
  }
  void Open(int x, int y) { mFree[static_cast<size_t>(x + y * mView.mWidth)] = 1; }
  void OpenAll() { std::fill(mFree.begin(), mFree.end(), 1); }
  void Block(int x, int y) { mFree[static_cast<size_t>(x + y * mView.mWidth)] = 0; }

  std::vector<uint8_t> mFree;
  BattleGridView mView;
  long mQueries = 0;
};

TEST(FreeSpot, WithoutAMapTheCentreMovesWithinTheRadius) {
  SeedGameRand(11);
  const Vec3 centre(40.0f, -7.0f, 3.5f);
  for (int i = 0; i < 200; ++i) {
    const Vec3 spot = FindFreeSpot(centre, 4.0f, 1, true);
    EXPECT_LE(std::fabs(spot.x - 40.0f), 4.0f);
    EXPECT_LE(std::fabs(spot.y + 7.0f), 4.0f);
    EXPECT_EQ(spot.z, 3.5f);
  }
  EXPECT_EQ(CurrentBattleGrid(), nullptr);
}

TEST(FreeSpot, AFullMapEndsTheSearchAndSaysSo) {
  TestGrid grid(24, 16);
  for (bool flood : {false, true}) {
    bool found = true;
    const Vec3 spot = FindFreeSpotOn(&grid.mView, Vec3(30.0f, 5.25f, 0.0f), 2.0f, 1, flood, &found);
    EXPECT_FALSE(found);
    // The centre kept on the map.
    EXPECT_LT(spot.x, 24.0f);
    EXPECT_GT(spot.x, 23.99f);
    EXPECT_EQ(spot.y, 5.25f);
  }
  // Radius 0 would never widen by doubling alone.
  bool found = true;
  FindFreeSpotOn(&grid.mView, Vec3(3.0f, 3.0f, 0.0f), 0.0f, 0, false, &found);
  EXPECT_FALSE(found);
}

TEST(FreeSpot, ANearlyFullMapGivesItsOneFreeCell) {
  // The free cell lies far outside the first radius: the search widens to it.
  struct Case {
    bool flood;
    float radius;
  };
  // A radius that is no number, or far larger than the map, still searches the map once.
  for (const Case& c : {Case{false, 1.0f}, Case{true, 1.0f}, Case{false, 0.0f}, Case{true, 0.4f},
                        Case{false, std::nanf("")}, Case{true, 1e30f}, Case{false, -3.0f}}) {
    TestGrid grid(32, 20);
    grid.Open(27, 3);
    bool found = false;
    const Vec3 spot = FindFreeSpotOn(&grid.mView, Vec3(2.0f, 17.0f, 9.0f), c.radius, 0, c.flood, &found);
    EXPECT_TRUE(found) << c.flood << " " << c.radius;
    EXPECT_EQ(spot.x, 27.5f);
    EXPECT_EQ(spot.y, 3.5f);
    EXPECT_EQ(spot.z, 0.0f);
  }
}

TEST(FreeSpot, TheMarginAsksForAWhollyFreeSquare) {
  TestGrid grid(20, 20);
  grid.OpenAll();
  // Block one cell in every 3 x 3 square except the one around (12, 6).
  for (int y = 0; y < 20; y += 2)
    for (int x = 0; x < 20; x += 2)
      if (std::abs(x - 12) > 1 || std::abs(y - 6) > 1) grid.Block(x, y);
  for (int y = 5; y <= 7; ++y)
    for (int x = 11; x <= 13; ++x) grid.Open(x, y);
  // Cells with odd coordinates next to blocks fail; only (12, 6) has a free 3 x 3 square.
  for (int seed : {1, 2, 3}) {
    SeedGameRand(seed);
    bool found = false;
    const Vec3 spot = FindFreeSpotOn(&grid.mView, Vec3(10.0f, 10.0f, 0.0f), 5.0f, 1, false, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(spot.x, 12.5f);
    EXPECT_EQ(spot.y, 6.5f);
  }
}

TEST(FreeSpot, CandidatesStayWithinTheRadiusAndComeInRandomOrder) {
  TestGrid grid(40, 40);
  grid.OpenAll();
  std::set<std::pair<float, float>> seen;
  for (int seed = 1; seed <= 40; ++seed) {
    SeedGameRand(seed);
    const Vec3 spot = FindFreeSpotOn(&grid.mView, Vec3(20.2f, 20.7f, 0.0f), 2.9f, 1, false);
    EXPECT_LE(std::fabs(spot.x - 20.5f), 2.0f);
    EXPECT_LE(std::fabs(spot.y - 20.5f), 2.0f);
    seen.insert({spot.x, spot.y});
  }
  EXPECT_GT(seen.size(), 5u);
  // The flood keeps the rows of the margin out: near the bottom edge the spot
  // is at least the margin's rows inside.
  for (int seed = 1; seed <= 20; ++seed) {
    SeedGameRand(seed);
    const Vec3 spot = FindFreeSpotOn(&grid.mView, Vec3(20.0f, 38.5f, 0.0f), 3.0f, 2, true);
    EXPECT_LE(spot.y, 37.5f);
  }
}

TEST(FreeSpot, ClampingKeepsPointsInTheMapsCells) {
  TestGrid grid(16, 8);
  const Vec3 inside = ClampToGrid(&grid.mView, Vec3(3.25f, 7.5f, -2.0f));
  EXPECT_EQ(inside.x, 3.25f);
  EXPECT_EQ(inside.y, 7.5f);
  EXPECT_EQ(inside.z, -2.0f);
  const Vec3 low = ClampToGrid(&grid.mView, Vec3(-5.0f, -0.5f, 1.0f));
  EXPECT_EQ(low.x, 0.0f);
  EXPECT_EQ(low.y, 0.0f);
  const Vec3 high = ClampToGrid(&grid.mView, Vec3(99.0f, 8.0f, 1.0f));
  EXPECT_LT(high.x, 16.0f);
  EXPECT_GE(high.x, 15.999f);
  EXPECT_LT(high.y, 8.0f);
  const Vec3 same = ClampToMap(Vec3(99.0f, -4.0f, 2.0f));  // no arena map: unchanged
  EXPECT_EQ(same.x, 99.0f);
  EXPECT_EQ(same.y, -4.0f);
}

}  // namespace
