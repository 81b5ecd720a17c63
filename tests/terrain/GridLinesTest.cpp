#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "terrain/CCubeMap.h"
#include "terrain/GridCircles.h"

namespace {

using terraintest::DrawGrid;

// The cell test of the line walk: records every cell it is asked about and
// fails on one chosen cell.
std::vector<std::pair<int32_t, int32_t>> gVisited;
std::pair<int32_t, int32_t> gWall{-100, -100};

bool RecordCell(int32_t x, int32_t y) {
  gVisited.emplace_back(x, y);
  return std::pair{x, y} != gWall;
}

using Cells = std::vector<std::pair<int32_t, int32_t>>;

Cells Walk(const CCubeMap& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool* clear = nullptr) {
  gVisited.clear();
  CCubeMap::sCellTest = RecordCell;
  const bool result = grid.LineClear(x0, y0, x1, y1);
  if (clear) *clear = result;
  return gVisited;
}

TEST(GridLinesTest, LineClearVisitsTheBresenhamCellsBothWays) {
  CCubeMap grid;
  gWall = {-100, -100};
  const struct {
    int32_t x0, y0, x1, y1;
    Cells cells;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {1, 5, 2, 1, {{1, 5}, {1, 4}, {1, 3}, {2, 2}, {2, 1}}},  // steep, upward
      {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},           // the diagonal
      {2, 7, 5, 7, {{2, 7}, {3, 7}, {4, 7}, {5, 7}}},
  };
  for (const auto& c : cases) {
    bool clear = false;
    EXPECT_EQ(Walk(grid, c.x0, c.y0, c.x1, c.y1, &clear), c.cells) << c.x0 << "," << c.y0;
    EXPECT_TRUE(clear);
    Cells reverse(c.cells.rbegin(), c.cells.rend());
    EXPECT_EQ(Walk(grid, c.x1, c.y1, c.x0, c.y0), reverse) << "reversed " << c.x0 << "," << c.y0;
  }
}

TEST(GridLinesTest, LineClearStopsAtTheFirstFailingCell) {
  CCubeMap grid;
  bool clear = true;
  gWall = {2, 1};
  EXPECT_EQ(Walk(grid, 0, 0, 4, 2, &clear), (Cells{{0, 0}, {1, 1}, {2, 1}}));
  EXPECT_FALSE(clear);
  // The end cell is tested too.
  gWall = {4, 2};
  Walk(grid, 0, 0, 4, 2, &clear);
  EXPECT_FALSE(clear);
  // A cell to itself is tested once.
  gWall = {3, 3};
  EXPECT_EQ(Walk(grid, 3, 3, 3, 3, &clear), (Cells{{3, 3}}));
  EXPECT_FALSE(clear);
  gWall = {-100, -100};
  EXPECT_EQ(Walk(grid, 3, 3, 3, 3, &clear), (Cells{{3, 3}}));
  EXPECT_TRUE(clear);
  // Without a cell test installed nothing is clear.
  CCubeMap::sCellTest = nullptr;
  EXPECT_FALSE(grid.LineClear(0, 0, 1, 1));
}

TEST(GridLinesTest, WalkClearSamplesThreeTimesPerCell) {
  CCubeMap grid;
  DrawGrid(grid, {"........",
                  "......#.",
                  "........"});
  Vec3 hit(-1.0f, -1.0f, -1.0f);
  float distance = -1.0f;
  // Along row 1 from x 1.5 towards 7.5: d = 6, 19 samples a third of a cell
  // apart (6/19); sample 15 at x 6.2368 is the first on the rock at x 6.
  EXPECT_FALSE(grid.WalkClear(Vec3(1.5f, 1.5f, 2.0f), Vec3(7.5f, 1.5f, 4.0f), &hit, &distance));
  EXPECT_NEAR(hit.x, 1.5f + 6.0f * 15.0f / 19.0f, 1e-4f);
  EXPECT_NEAR(hit.y, 1.5f, 1e-6f);
  EXPECT_NEAR(hit.z, 2.0f + 2.0f * 15.0f / 19.0f, 1e-4f);
  EXPECT_NEAR(distance, 6.0f * 15.0f / 19.0f, 1e-4f);

  // Row 0 is open; the end point itself is never sampled, so a move may end
  // on the grid's edge.
  EXPECT_TRUE(grid.WalkClear(Vec3(1.5f, 0.5f, 0.0f), Vec3(8.0f, 0.5f, 0.0f), nullptr, nullptr));
  // Leaving the grid blocks at the first sample outside.
  EXPECT_FALSE(grid.WalkClear(Vec3(1.5f, 0.5f, 0.0f), Vec3(1.5f, -1.5f, 0.0f), &hit, &distance));
  // Samples just below 0 still truncate into row 0: sample 6 of 7 is the first outside.
  EXPECT_NEAR(hit.y, 0.5f - 12.0f / 7.0f, 1e-5f);
  EXPECT_NEAR(distance, 12.0f / 7.0f, 1e-5f);
  // A walk of length 0 samples its start only.
  EXPECT_FALSE(grid.WalkClear(Vec3(6.5f, 1.5f, 0.0f), Vec3(6.5f, 1.5f, 0.0f), nullptr, &distance));
  EXPECT_EQ(distance, 0.0f);
  EXPECT_TRUE(grid.WalkClear(Vec3(5.5f, 1.5f, 0.0f), Vec3(5.5f, 1.5f, 0.0f), nullptr, nullptr));
}

TEST(GridLinesTest, WalkClearRefusesLongMovesWithoutAHit) {
  CCubeMap grid;
  grid.Resize({40, 3});
  Vec3 hit(-1.0f, -1.0f, -1.0f);
  float distance = -1.0f;
  // 16.6 cells: 50 samples, allowed; 16.7 cells: 51 samples, refused.
  EXPECT_TRUE(grid.WalkClear(Vec3(0.5f, 1.5f, 0.0f), Vec3(17.1f, 1.5f, 0.0f), &hit, &distance));
  EXPECT_FALSE(grid.WalkClear(Vec3(0.5f, 1.5f, 0.0f), Vec3(17.2f, 1.5f, 0.0f), &hit, &distance));
  EXPECT_EQ(hit.x, -1.0f);
  EXPECT_EQ(distance, -1.0f);
  EXPECT_FALSE(grid.WalkClear(Vec3(0.5f, 1.5f, 0.0f), Vec3(std::nanf(""), 1.5f, 0.0f), &hit, &distance));
  EXPECT_EQ(distance, -1.0f);
}

TEST(GridLinesTest, WalkClearToleratesTwoOccupiedSamples) {
  CCubeMap grid;
  grid.Resize({8, 2});
  // From x 0.5 to 3.5: 10 samples, x = 0.5 + 0.3 j.
  const Vec3 from(0.5f, 0.5f, 0.0f);
  const Vec3 to(3.5f, 0.5f, 0.0f);
  float distance = -1.0f;
  grid.CellAt(0, 0).Occupied = 1;  // the mover's own cell: samples 0 and 1 (x 0.5 and 0.8)
  EXPECT_TRUE(grid.WalkClear(from, to, nullptr, &distance));
  grid.CellAt(1, 0).Occupied = 1;  // sample 2 (x 1.1) is the third
  EXPECT_FALSE(grid.WalkClear(from, to, nullptr, &distance));
  EXPECT_NEAR(distance, 0.6f, 1e-5f);
  // Three samples on one occupied cell count three times.
  grid.CellAt(0, 0).Occupied = 0;
  EXPECT_FALSE(grid.WalkClear(from, to, nullptr, &distance));
  EXPECT_NEAR(distance, 1.2f, 1e-5f);
}

TEST(GridLinesTest, CirclesTouchSquaresAtTheRadius) {
  CCubeMap grid;
  grid.Resize({10, 10});
  grid.CellAt(6, 5).Type = kCellObstacle;
  EXPECT_FALSE(grid.CircleHitsCells(Vec2{5.5f, 5.5f}, 0.3f));  // a gap of 0.2
  EXPECT_TRUE(grid.CircleHitsCells(Vec2{5.5f, 5.5f}, 0.5f));   // touching counts
  // Only the 2 x 2 block nearest the centre is looked at.
  EXPECT_FALSE(grid.CircleHitsCells(Vec2{4.4f, 5.5f}, 2.0f));
  // Corner case: (6, 6) blocked, centre off its corner by (0.3, 0.4).
  grid.CellAt(6, 5).Type = kCellOpen;
  grid.CellAt(6, 6).Type = kCellRockWall;
  EXPECT_FALSE(grid.CircleHitsCells(Vec2{5.7f, 5.6f}, 0.49f));
  EXPECT_TRUE(grid.CircleHitsCells(Vec2{5.7f, 5.6f}, 0.51f));
  // Exactly at the corner's distance, (0.375, 0.5) from it, still touches.
  EXPECT_TRUE(CircleTouchesCell(Vec2{5.375f, 6.5f}, 0.625f, Vec2{4.0f, 5.0f}));
  EXPECT_FALSE(CircleTouchesCell(Vec2{5.375f, 6.5f}, 0.62f, Vec2{4.0f, 5.0f}));
  // Outside the grid counts as blocked.
  EXPECT_TRUE(grid.CircleHitsCells(Vec2{9.7f, 4.5f}, 0.31f));
  EXPECT_FALSE(grid.CircleHitsCells(Vec2{9.7f, 4.5f}, 0.29f));
  EXPECT_TRUE(grid.CircleHitsCells(Vec2{-0.6f, 4.5f}, 0.2f));
  EXPECT_TRUE(grid.CircleHitsCells(Vec2{9.5f, 9.5f}, 0.6f));
  EXPECT_TRUE(grid.CircleHitsCells(Vec2{std::nanf(""), 4.5f}, 0.3f));
}

TEST(GridLinesTest, ShapedCellsBlockOnlyTheirSolidHalf) {
  // Cell (5, 5) with a circle near its (5, 5) corner, at (5.2, 5.1).
  const struct {
    int shape;
    float radius;
    bool hits;
  } cases[] = {
      {0, 0.05f, true},   // a full square
      {1, 0.05f, false},  // solid towards +x +y: the hypotenuse is 0.495 away
      {1, 0.5f, true},
      {2, 0.05f, true},   // solid towards +x -y: the centre is inside
      {3, 0.05f, true},   // solid towards -x -y: inside
      {4, 0.05f, false},  // solid towards -x +y: the diagonal is 0.071 away
      {4, 0.08f, true},
      {7, 0.05f, true},   // not a shape: a full square
  };
  for (const auto& c : cases) {
    CCubeMap grid;
    grid.Resize({10, 10});
    grid.CellAt(5, 5).Type = kCellObstacle;
    grid.CellAt(5, 5).Shape = static_cast<uint8_t>(c.shape);
    EXPECT_EQ(grid.CircleHitsCells(Vec2{5.2f, 5.1f}, c.radius), c.hits) << c.shape << " " << c.radius;
  }
  EXPECT_FALSE(CircleTouchesCellShape(Vec2{5.2f, 5.1f}, 0.05f, 5, 5, 7));
  EXPECT_FALSE(CircleTouchesCellShape(Vec2{5.2f, 5.1f}, 0.05f, 5, 5, 0));
}

TEST(GridLinesTest, TriangleAndSegmentTests) {
  // Clockwise with y up: (0, 1), (1, 0), (0, 0).
  const Vec2 a{0.0f, 1.0f}, b{1.0f, 0.0f}, c{0.0f, 0.0f};
  EXPECT_TRUE(PointInTriangle(Vec2{0.2f, 0.1f}, a, b, c));
  EXPECT_TRUE(PointInTriangle(Vec2{0.5f, 0.5f}, a, b, c));  // on the edge
  EXPECT_FALSE(PointInTriangle(Vec2{0.6f, 0.6f}, a, b, c));
  EXPECT_FALSE(PointInTriangle(Vec2{0.2f, 0.1f}, a, c, b));  // counter-clockwise
  // A vertex counts only when strictly closer than the radius.
  EXPECT_FALSE(CircleTouchesTriangle(Vec2{0.0f, -0.5f}, 0.5f, a, b, c));
  EXPECT_TRUE(CircleTouchesTriangle(Vec2{0.0f, -0.5f}, 0.51f, a, b, c));
  EXPECT_TRUE(CircleTouchesTriangle(Vec2{-0.3f, 1.2f}, 0.37f, a, b, c));  // vertex a only
  EXPECT_FALSE(CircleTouchesTriangle(Vec2{0.6f, 0.6f}, 0.0f, a, b, c));
  // The segment test wants the foot on the segment and a strictly smaller distance.
  EXPECT_TRUE(CircleTouchesSegment(Vec2{0.5f, 0.3f}, 0.31f, Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f}));
  EXPECT_FALSE(CircleTouchesSegment(Vec2{0.5f, 0.25f}, 0.25f, Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f}));
  EXPECT_FALSE(CircleTouchesSegment(Vec2{1.1f, 0.1f}, 0.5f, Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f}));
}

}  // namespace
