#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GridFixture.h"
#include "terrain/CCubeMap.h"

namespace {

using terraintest::DrawGrid;

TEST(CubeMapFieldsTest, ClearanceCountsEveryBlockedKindHighClearanceOnlyTheTallOnes) {
  CCubeMap grid;
  // Obstacles and rock on the left, void (and one water cell) on the right:
  // water and void block Clearance but not HighClearance.
  DrawGrid(grid, {"o#......._",
                  "o#......._",
                  "o#......._",
                  "o#.......~",
                  "o#.......~"});
  grid.ComputeClearance();
  const uint8_t clearance[10] = {0, 0, 0, 1, 2, 3, 2, 1, 0, 0};
  const uint8_t high[10] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t y = 1; y <= 3; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      EXPECT_EQ(grid.CellAt(x, y).Clearance, clearance[x]) << x << ", " << y;
      EXPECT_EQ(grid.CellAt(x, y).HighClearance, high[x]) << x << ", " << y;
    }
  }
  // The edge codes follow: (2, 2) has the wall column on its west side.
  const GridCell& edge = grid.CellAt(2, 2);
  EXPECT_EQ(edge.EdgeCode, 0xf9);
  EXPECT_NEAR(edge.EdgeDir.x, -1.0f, 1e-6f);
  EXPECT_NEAR(edge.EdgeDir.y, 0.0f, 1e-6f);
  EXPECT_EQ(grid.CellAt(3, 2).EdgeCode, 0);

  // The gradients point away from the nearer obstacle; flat on the ridge.
  grid.ComputeGradients();
  for (auto [x, gx] : {std::pair{3, 1.0f}, {5, 0.0f}, {7, -1.0f}}) {
    EXPECT_EQ(grid.CellAt(x, 2).Gradient.x, gx) << x;
    EXPECT_EQ(grid.CellAt(x, 2).Gradient.y, 0.0f) << x;
  }
}

TEST(CubeMapFieldsTest, GradientsArePrewittOverTheInteriorNormalised) {
  CCubeMap grid;
  grid.Resize({6, 4});
  const uint8_t clearance[4][6] = {{0, 0, 0, 3, 3, 3},
                                   {0, 0, 1, 3, 3, 3},
                                   {0, 2, 2, 3, 3, 3},
                                   {1, 1, 1, 3, 3, 3}};
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      grid.CellAt(x, y).Clearance = clearance[y][x];
      grid.CellAt(x, y).Gradient = Vec2{9.0f, 9.0f};
    }
  }
  grid.ComputeGradients();
  const struct {
    int32_t x, y;
    float gx, gy;
  } cases[] = {
      {1, 1, 0.6f, 0.8f},           // (3, 4) / 5
      {2, 1, 0.868243f, 0.496139f},  // (7, 4) / sqrt 65
      {3, 1, 0.948683f, 0.316228f},  // (6, 2) / sqrt 40
      {4, 1, 0.0f, 0.0f},            // flat
      {1, 2, 0.832050f, 0.554700f},  // (3, 2) / sqrt 13
      {2, 2, 0.986394f, 0.164399f},  // (6, 1) / sqrt 37
      {3, 2, 1.0f, 0.0f},            // (5, 0)
      {4, 2, 0.0f, 0.0f},            // flat
  };
  for (const auto& c : cases) {
    const Vec2 g = grid.CellAt(c.x, c.y).Gradient;
    EXPECT_NEAR(g.x, c.gx, 1e-5f) << c.x << ", " << c.y;
    EXPECT_NEAR(g.y, c.gy, 1e-5f) << c.x << ", " << c.y;
  }
  for (auto [x, y] : {std::pair{0, 0}, {5, 1}, {0, 2}, {3, 3}, {5, 3}}) {
    EXPECT_EQ(grid.CellAt(x, y).Gradient.x, 9.0f) << "border cells keep their values";
    EXPECT_EQ(grid.CellAt(x, y).Gradient.y, 9.0f);
  }
}

// HighClearance 0 where the picture has '#', 1 elsewhere; every EdgeDir
// starts at (5, 5, 5) and every EdgeCode at 77.
void PaintHighClearance(CCubeMap& grid, std::initializer_list<const char*> rows) {
  DrawGrid(grid, rows);
  for (int32_t i = 0; i < grid.mCount; ++i) {
    GridCell& cell = grid.mCells[i];
    cell.HighClearance = cell.Type == kCellRockWall ? 0 : 1;
    cell.EdgeDir = Vec3(5.0f, 5.0f, 5.0f);
    cell.EdgeCode = 77;
  }
}

TEST(CubeMapFieldsTest, EdgeCodesRingTheLowNeighbours) {
  CCubeMap grid;
  PaintHighClearance(grid, {"........",
                            ".##.....",
                            "........",
                            "###.###.",
                            "....###.",
                            "....###."});
  grid.ComputeEdges();
  const struct {
    int32_t x, y, code;
    float dx, dy, dz;
  } cases[] = {
      {1, 1, 0x06, 1.0f, 0.0f, 0.0f},               // east neighbour
      {2, 1, 0x60, -1.0f, 0.0f, 0.0f},              // west neighbour
      {1, 3, 0x66, 0.0f, 0.0f, 0.0f},               // east and west cancel
      {4, 3, 0x87, 0.707107f, 0.707107f, 0.0f},     // south, south-east and east
      {5, 4, 255, 5.0f, 5.0f, 5.0f},                // surrounded: the direction is kept
      {3, 1, 0, 5.0f, 5.0f, 5.0f},                  // HighClearance 1: code 0, direction kept
      {5, 5, 0, 5.0f, 5.0f, 5.0f},                  // the last row
  };
  for (const auto& c : cases) {
    const GridCell& cell = grid.CellAt(c.x, c.y);
    EXPECT_EQ(cell.EdgeCode, c.code) << c.x << ", " << c.y;
    EXPECT_NEAR(cell.EdgeDir.x, c.dx, 1e-6f) << c.x << ", " << c.y;
    EXPECT_NEAR(cell.EdgeDir.y, c.dy, 1e-6f) << c.x << ", " << c.y;
    EXPECT_EQ(cell.EdgeDir.z, c.dz) << c.x << ", " << c.y;
  }
}

TEST(CubeMapFieldsTest, EdgeCodesSkipTheOuterRowsAndTheCellsBesideThem) {
  CCubeMap grid;
  PaintHighClearance(grid, {"####", "####", "####", "####"});
  grid.ComputeEdges();
  // Index 4 (first of the second row) and 11 (last of the second-last row)
  // are left out; 7 and 8 are read across the row ends.
  const int32_t expected[16] = {0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0};
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(grid.mCells[i].EdgeCode, expected[i]) << i;
}

}  // namespace
