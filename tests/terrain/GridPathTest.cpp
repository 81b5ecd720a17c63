#include <gtest/gtest.h>

#include <vector>

#include "GridFixture.h"
#include "terrain/CCubeMap.h"

namespace {

using terraintest::DrawGrid;

std::vector<int32_t> PathOf(const CCubeMap& grid) {
  return std::vector<int32_t>(grid.mPath, grid.mPath + grid.mPathLength);
}

TEST(GridPathTest, FollowsTheOnlyCorridorAroundTheWalls) {
  CCubeMap grid;
  DrawGrid(grid, {".....",
                  "####.",
                  ".....",
                  ".####",
                  "....."});
  ASSERT_TRUE(grid.FindPath(0, 24));
  EXPECT_EQ(PathOf(grid), (std::vector<int32_t>{0, 1, 2, 3, 4, 9, 14, 13, 12, 11, 10, 15, 20, 21, 22, 23, 24}));
}

TEST(GridPathTest, ASearchFindsItsRouteWhateverSearchesCameBefore) {
  auto draw = [](CCubeMap& grid) {
    DrawGrid(grid, {".....",
                    "####.",
                    ".....",
                    ".####",
                    "....."});
  };
  const std::vector<int32_t> corridor{0, 1, 2, 3, 4, 9, 14, 13, 12, 11, 10, 15, 20, 21, 22, 23, 24};
  CCubeMap grid, other;
  draw(grid);
  DrawGrid(other, {"..", ".."});
  // Searches that open and close cells the next one walks through: back
  // the other way, one given up at its goal, one on another map between.
  ASSERT_TRUE(grid.FindPath(24, 0));
  EXPECT_EQ(grid.mPathLength, corridor.size());
  ASSERT_TRUE(grid.FindPath(14, 10));
  ASSERT_TRUE(other.FindPath(0, 3));
  ASSERT_TRUE(grid.FindPath(0, 24));
  EXPECT_EQ(PathOf(grid), corridor);
  ASSERT_TRUE(grid.FindPath(0, 24));
  EXPECT_EQ(PathOf(grid), corridor) << "the same search twice in a row";
  // A map drawn anew at the same size starts from clean nodes.
  draw(grid);
  ASSERT_TRUE(grid.FindPath(0, 24));
  EXPECT_EQ(PathOf(grid), corridor);
}

TEST(GridPathTest, ChoosesBetweenTwoRoutesByTieOrderClearanceAndCrowding) {
  // From (0, 1) to (4, 1), over row 0 or row 2, six steps either way.
  const std::vector<int32_t> top{5, 0, 1, 2, 3, 4, 9};
  const std::vector<int32_t> bottom{5, 10, 11, 12, 13, 14, 9};
  const struct {
    const char* what;
    void (*setup)(CCubeMap&);
    const std::vector<int32_t>& path;
  } cases[] = {
      {"equal costs: north is opened before south", [](CCubeMap&) {}, top},
      {"row 2 three cells from any obstacle costs nothing extra",
       [](CCubeMap& g) {
         for (int32_t x = 0; x < 5; ++x) g.CellAt(x, 2).Clearance = 3;
       },
       bottom},
      {"clearance 1 and 2 cost half of clearance 0",
       [](CCubeMap& g) {
         for (int32_t x = 0; x < 5; ++x) g.CellAt(x, 2).Clearance = static_cast<uint8_t>(1 + x % 2);
       },
       bottom},
      {"an occupied cell costs 6 more", [](CCubeMap& g) { g.CellAt(2, 0).Occupied = 1; }, bottom},
      {"one crowded cell on a free row still beats a row beside walls",
       [](CCubeMap& g) {
         for (int32_t x = 0; x < 5; ++x) g.CellAt(x, 0).Clearance = 200;
         g.CellAt(3, 0).Occupied = 1;
       },
       top},
      {"two crowded cells do not",
       [](CCubeMap& g) {
         for (int32_t x = 0; x < 5; ++x) g.CellAt(x, 0).Clearance = 200;
         g.CellAt(1, 0).Occupied = 1;
         g.CellAt(3, 0).Occupied = 1;
       },
       bottom},
  };
  for (const auto& c : cases) {
    CCubeMap grid;
    DrawGrid(grid, {".....",
                    ".###.",
                    "....."});
    c.setup(grid);
    ASSERT_TRUE(grid.FindPath(5, 9)) << c.what;
    EXPECT_EQ(PathOf(grid), c.path) << c.what;
  }
}

TEST(GridPathTest, OccupiedCellsStayPassable) {
  CCubeMap grid;
  DrawGrid(grid, {"..#..",
                  ".....",
                  "..#.."});
  grid.CellAt(2, 1).Occupied = 1;
  ASSERT_TRUE(grid.FindPath(5, 9));
  EXPECT_EQ(PathOf(grid), (std::vector<int32_t>{5, 6, 7, 8, 9}));
}

TEST(GridPathTest, ACheaperWayToAnOpenCellReplacesItsFirstParent) {
  // Two characters a cell: '#' rock, 'o' occupied or '.' free, then its
  // clearance. From (4, 1) west to (0, 1): (3, 2) is opened from the
  // occupied (3, 1) at cost 9, then reached from (4, 2) at cost 8.
  const char* rows[3] = {".0o4o4o1o3",
                         ".4.3#2o1.3",
                         ".1.1.2.3o3"};
  CCubeMap grid;
  grid.Resize({5, 3});
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      GridCell& cell = grid.CellAt(x, y);
      cell.Type = rows[y][2 * x] == '#' ? kCellRockWall : kCellOpen;
      cell.Occupied = rows[y][2 * x] == 'o';
      cell.Clearance = static_cast<uint8_t>(rows[y][2 * x + 1] - '0');
    }
  }
  ASSERT_TRUE(grid.FindPath(9, 5));
  EXPECT_EQ(PathOf(grid), (std::vector<int32_t>{9, 14, 13, 12, 11, 6, 5}));
}

TEST(GridPathTest, StartGoalAndUnreachableCases) {
  CCubeMap grid;
  DrawGrid(grid, {"...#..",
                  ".#.#.#",
                  "...#.."});
  // Start equal to goal.
  ASSERT_TRUE(grid.FindPath(8, 8));
  EXPECT_EQ(PathOf(grid), (std::vector<int32_t>{8}));
  // (4, 1) lies beyond the wall column: true, no route.
  EXPECT_TRUE(grid.FindPath(0, 10));
  EXPECT_EQ(grid.mPathLength, 0u);
  // A blocked goal is never entered.
  EXPECT_TRUE(grid.FindPath(0, 7));
  EXPECT_EQ(grid.mPathLength, 0u);
  // A blocked start is expanded all the same.
  ASSERT_TRUE(grid.FindPath(7, 2));
  EXPECT_EQ(PathOf(grid), (std::vector<int32_t>{7, 1, 2}));
  // Negative indices are refused and leave no path; so is an index past the grid.
  ASSERT_TRUE(grid.FindPath(0, 2));
  EXPECT_FALSE(grid.FindPath(-1, 2));
  EXPECT_EQ(grid.mPathLength, 0u);
  EXPECT_FALSE(grid.FindPath(0, -5));
  EXPECT_TRUE(grid.FindPath(0, 18));
  EXPECT_EQ(grid.mPathLength, 0u);
}

TEST(GridPathTest, RoutesOfMoreThan256CellsAreGivenUp) {
  CCubeMap line;
  line.Resize({257, 1});
  ASSERT_TRUE(line.FindPath(0, 255));
  ASSERT_EQ(line.mPathLength, 256u);
  EXPECT_EQ(line.mPath[0], 0);
  EXPECT_EQ(line.mPath[128], 128);
  EXPECT_EQ(line.mPath[255], 255);
  ASSERT_TRUE(line.FindPath(256, 0));
  EXPECT_EQ(line.mPathLength, 0u);
}

TEST(GridPathTest, TheSearchStopsAfter10000Expansions) {
  CCubeMap grid;
  grid.Resize({120, 120});
  // The goal, walled in at the far corner, can never be reached.
  grid.CellAt(118, 119).Type = kCellRockWall;
  grid.CellAt(119, 118).Type = kCellRockWall;
  ASSERT_TRUE(grid.FindPath(0, 119 * 120 + 119));
  EXPECT_EQ(grid.mPathLength, 0u);
  int closed = 0;
  for (int32_t i = 0; i < grid.mCount; ++i) closed += grid.mNodes[i].state == kNodeClosed;
  EXPECT_EQ(closed, 10001);
  // A smaller walled-in area is searched to the end.
  CCubeMap small;
  small.Resize({50, 50});
  small.CellAt(48, 49).Type = kCellRockWall;
  small.CellAt(49, 48).Type = kCellRockWall;
  ASSERT_TRUE(small.FindPath(0, 49 * 50 + 49));
  closed = 0;
  for (int32_t i = 0; i < small.mCount; ++i) closed += small.mNodes[i].state == kNodeClosed;
  EXPECT_EQ(closed, 2500 - 3);
}

}  // namespace
