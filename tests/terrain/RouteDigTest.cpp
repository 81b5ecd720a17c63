#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "terrain/MapGridFixture.h"
#include "terrain/RRouteDig.h"

namespace {

using terraintest::DrawCodes;

int32_t Index(const MapGrid& grid, int32_t x, int32_t y) { return x + y * grid.width; }

// The path runs from start to goal, every step to an edge neighbour.
void ExpectRoute(const MapGrid& grid, const std::vector<int32_t>& path, int32_t start, int32_t goal) {
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), start);
  EXPECT_EQ(path.back(), goal);
  for (size_t k = 1; k < path.size(); ++k) {
    const int32_t dx = std::abs(path[k] % grid.width - path[k - 1] % grid.width);
    const int32_t dy = std::abs(path[k] / grid.width - path[k - 1] / grid.width);
    EXPECT_EQ(dx + dy, 1) << "step " << k;
  }
}

// Binds the router and finds a route that must exist.
std::vector<int32_t> Route(RRouteDig& router, const MapGrid& grid, int32_t start, int32_t goal) {
  router.Bind(&grid);
  std::vector<int32_t> path;
  EXPECT_TRUE(router.FindPath(start, goal, path));
  ExpectRoute(grid, path, start, goal);
  return path;
}

TEST(RouteDigTest, PolicyCosts) {
  MapGrid grid;
  grid.width = 16;
  grid.height = 16;
  grid.codes.assign(256, 0);
  RRouteDig dig;
  RRouteBunker bunker;
  RRouteClear clear;
  dig.Bind(&grid);
  bunker.Bind(&grid);
  clear.Bind(&grid);
  const struct {
    uint8_t code;
    int32_t x, y;
    float dig, bunker;
  } cases[] = {
      {0, 5, 5, 0.2f, 0.2f},  {11, 5, 5, 0.2f, 0.2f}, {12, 5, 5, 0.2f, 0.2f}, {1, 5, 5, 0.6f, 1.0f},
      {3, 5, 9, 5.0f, 15.0f},   // x mod 4 = y mod 4 for the dig lanes
      {3, 6, 5, 5.0f, 6.0f},    // x mod 4 = 3 - y mod 4; the bunker's fourth column
      {3, 4, 6, 20.0f, 6.0f},   // the bunker's fourth row
      {3, 10, 7, 20.0f, 5.0f},  // the bunker's eighth column
      {3, 7, 2, 20.0f, 5.0f},   // the bunker's eighth row
      {3, 13, 11, 20.0f, 15.0f},
      {4, 5, 5, 200.0f, 30.0f}, {6, 5, 5, 8.0f, 2.0f},  {2, 5, 5, 2.0f, 2.0f},   {7, 5, 5, 2.0f, 2.0f},
      {15, 5, 5, 2.0f, 2.0f},
  };
  for (const auto& c : cases) {
    const int32_t i = Index(grid, c.x, c.y);
    grid.codes[static_cast<size_t>(i)] = c.code;
    EXPECT_EQ(dig.StepCost(i), c.dig) << int(c.code) << " at " << c.x << ", " << c.y;
    EXPECT_EQ(bunker.StepCost(i), c.bunker) << int(c.code) << " at " << c.x << ", " << c.y;
    EXPECT_EQ(clear.StepCost(i), 1.0f);
    EXPECT_EQ(clear.Blocked(i), c.code > 1) << int(c.code);
    grid.codes[static_cast<size_t>(i)] = 0;
  }
  grid.codes[Index(grid, 4, 4)] = 5;
  EXPECT_TRUE(dig.Blocked(Index(grid, 4, 4)));
  EXPECT_FALSE(dig.Blocked(Index(grid, 0, 0)));
  EXPECT_FALSE(bunker.Blocked(Index(grid, 4, 4)));
  for (auto [x, y] : {std::pair{0, 5}, {15, 5}, {5, 0}, {5, 15}}) EXPECT_TRUE(bunker.Blocked(Index(grid, x, y)));
  EXPECT_FALSE(bunker.Blocked(Index(grid, 1, 14)));
}

TEST(RouteDigTest, BindKeepsTheNodesOfAGridOfTheSameSize) {
  MapGrid a;
  MapGrid b;
  MapGrid wide = DrawCodes({"000", "000"});
  RRouteDig router;
  EXPECT_EQ(router.mNodes, nullptr);
  router.Bind(&a);
  const RouteNode* nodes = router.mNodes.get();
  EXPECT_EQ(router.mCellCount, 128 * 128);
  router.Bind(&b);
  EXPECT_EQ(router.mGrid, &b);
  EXPECT_EQ(router.mNodes.get(), nodes);
  router.Bind(&wide);
  EXPECT_EQ(router.mWidth, 3);
  EXPECT_EQ(router.mHeight, 2);
  EXPECT_EQ(router.mCellCount, 6);
  // Codes that do not cover the stated size give no cells to search.
  wide.codes.pop_back();
  router.Bind(&wide);
  std::vector<int32_t> path{7};
  EXPECT_FALSE(router.FindPath(0, 1, path));
  EXPECT_TRUE(path.empty());
}

TEST(RouteDigTest, AmongEqualEstimatesTheLastOpenedGoesFirst) {
  const MapGrid grid = DrawCodes({"000", "000", "000"});
  RRouteClear router;
  router.Bind(&grid);
  std::vector<int32_t> path;
  // From (0, 0) south (0, 1) is opened before east (1, 0); both estimate 2.
  ASSERT_TRUE(router.FindPath(0, 4, path));
  EXPECT_EQ(path, (std::vector<int32_t>{0, 1, 4}));
  EXPECT_EQ(router.mPathLength, 3);
  ASSERT_TRUE(router.FindPath(4, 4, path));
  EXPECT_EQ(path, (std::vector<int32_t>{4}));
}

TEST(RouteDigTest, ACheaperWayToAnOpenCellReplacesItsFirstParent) {
  // The water cell (2, 2) is opened from the worn floor (1, 2) at cost 8.6,
  // then reached from the open (2, 1) at cost 8.2.
  const MapGrid grid = DrawCodes({"43404",
                                  "10030",
                                  "61600",
                                  "04006"});
  RRouteDig router;
  EXPECT_EQ(Route(router, grid, 6, 17), (std::vector<int32_t>{6, 7, 12, 17}));
}

TEST(RouteDigTest, TheClearPolicyKeepsToOpenGroundAndWornFloor) {
  const MapGrid grid = DrawCodes({"003000",
                                  "003060",
                                  "003600",
                                  "001000"});
  RRouteClear router;
  std::vector<int32_t> path = Route(router, grid, 0, 5);
  bool throughFloor = false;
  for (int32_t i : path) {
    EXPECT_LE(grid.codes[i], 1) << "cell " << i;
    throughFloor |= i == Index(grid, 2, 3);
  }
  EXPECT_TRUE(throughFloor);
  // With the floor cell turned to rock there is no way across.
  MapGrid closed = grid;
  closed.codes[Index(grid, 2, 3)] = 3;
  router.Bind(&closed);
  EXPECT_FALSE(router.FindPath(0, 5, path));
}

TEST(RouteDigTest, TheDigPolicyTunnelsOnALaneAndNeverEntersTheFrame) {
  // A rock wall in column 5 between two open areas: the straight crossing
  // (5, 4) is off the lanes (cost 20); (5, 5) is the nearest lane cell.
  const MapGrid grid = DrawCodes({"5555555555",
                                  "5000030005",
                                  "5000030005",
                                  "5000030005",
                                  "5000030005",
                                  "5000030005",
                                  "5000030005",
                                  "5555555555"});
  RRouteDig router;
  std::vector<int32_t> path = Route(router, grid, Index(grid, 2, 4), Index(grid, 8, 4));
  std::vector<int32_t> crossings;
  for (int32_t i : path) {
    if (i % grid.width == 5) crossings.push_back(i / grid.width);
  }
  EXPECT_EQ(crossings, (std::vector<int32_t>{5}));

  // Wall rock costs 200 a cell; the frame, at 2 a cell, would be cheaper.
  const MapGrid walled = DrawCodes({"5555555",
                                    "5004005",
                                    "5004005",
                                    "5555555"});
  path = Route(router, walled, Index(walled, 1, 1), Index(walled, 5, 2));
  for (int32_t i : path) EXPECT_NE(walled.codes[i], 5) << "cell " << i;
}

TEST(RouteDigTest, AWalledInGoalFailsAfterTheWholeAreaIsClosed) {
  const MapGrid grid = DrawCodes({"000000",
                                  "000555",
                                  "000505",
                                  "000555"});
  RRouteDig router;
  router.Bind(&grid);
  std::vector<int32_t> path{1, 2};
  EXPECT_FALSE(router.FindPath(0, Index(grid, 4, 2), path));
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(router.mPathLength, 0);
  int closed = 0;
  for (int32_t i = 0; i < router.mCellCount; ++i) closed += router.mNodes[i].state == kNodeClosed;
  EXPECT_EQ(closed, 15);  // every cell it can reach
  // A blocked goal is reached only when it is the start.
  const int32_t frame = Index(grid, 3, 1);
  EXPECT_FALSE(router.FindPath(0, frame, path));
  ASSERT_TRUE(router.FindPath(frame, frame, path));
  EXPECT_EQ(path, (std::vector<int32_t>{frame}));
  // Negative or outside indices.
  EXPECT_FALSE(router.FindPath(-1, 0, path));
  EXPECT_FALSE(router.FindPath(0, 24, path));
}

}  // namespace
