/*
 * Pins the basic contract of CCubeMap: what construction and Resize leave in the cells and arrays,
 * and how points, cell coordinates and indices map to each other. Cells are stored row by row, so
 * an index is y * width + x, and the tests work out their expected values from that. The queries
 * answer differently outside the grid: TypeAt says rock wall, CellIndexAt -1, CellCentre the
 * origin, and HeightAt clamps to the nearest cell. Occupancy is reset by both Resize and
 * ClearOccupancy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "GridFixture.h"
#include "terrain/CCubeMap.h"

namespace {

using terraintest::DrawGrid;

TEST(CubeMapTest, ConstructionLeavesAnEmptyGrid) {
  CCubeMap grid;
  EXPECT_EQ(grid.mWidth, 0);
  EXPECT_EQ(grid.mHeight, 0);
  EXPECT_EQ(grid.mCount, 0);
  EXPECT_EQ(grid.mPathLength, 0u);
  EXPECT_EQ(grid.mCells, nullptr);
  EXPECT_EQ(grid.mSpare, nullptr);
  EXPECT_EQ(grid.mScratch, nullptr);
  EXPECT_EQ(grid.mNodes, nullptr);
  // Queries on the empty grid answer without failing.
  EXPECT_EQ(grid.TypeAt(0, 0), kCellRockWall);
  EXPECT_EQ(grid.CellIndexAt(Vec3(0.5f, 0.5f, 0.0f)), -1);
  EXPECT_EQ(grid.HeightAt(Vec3(3.0f, 3.0f, 0.0f)), 0.0f);
  grid.ClearOccupancy();
}

TEST(CubeMapTest, InitCellGivesTheResetBytes) {
  GridCell cell;
  // The 0xab fill makes any byte InitCell leaves unwritten show up in the comparison. That
  // comparison covers 104 bytes and fixes Feature at offset 24 and Occupants at offset 100, so
  // moving a field breaks this test.
  std::memset(static_cast<void*>(&cell), 0xab, sizeof cell);
  CCubeMap::InitCell(cell);
  unsigned char expected[104] = {};
  std::memset(expected + 24, 0xff, 4);   // Feature -1
  std::memset(expected + 100, 0xff, 4);  // Occupants -1
  EXPECT_EQ(std::memcmp(&cell, expected, sizeof expected), 0);
  EXPECT_EQ(cell.Feature, -1);
  EXPECT_EQ(cell.Occupants, -1);
}

TEST(CubeMapTest, ResizeAllocatesAndResetsEveryCell) {
  CCubeMap grid;
  grid.Resize({7, 3});
  ASSERT_EQ(grid.mCount, 21);
  EXPECT_EQ(grid.mWidth, 7);
  EXPECT_EQ(grid.mHeight, 3);
  for (int32_t i = 0; i < grid.mCount; ++i) {
    EXPECT_EQ(grid.mCells[i].Feature, -1);
    EXPECT_EQ(grid.mCells[i].Occupants, 0) << "a resize leaves no occupants, not -1";
    EXPECT_EQ(grid.mCells[i].Type, kCellOpen);
    EXPECT_EQ(grid.mSpare[i], 0);
  }
}

TEST(CubeMapTest, ResizeToTheSameSizeKeepsTheArraysAndResetsTheCells) {
  CCubeMap grid;
  grid.Resize({6, 4});
  GridCell* cells = grid.mCells.get();
  uint8_t* scratch = grid.mScratch.get();
  PathNode* nodes = grid.mNodes.get();
  // This reference is read again after the second Resize, which is valid only because a resize to
  // the same dimensions keeps the cell array.
  GridCell& cell = grid.CellAt(5, 3);
  cell.Type = kCellWater;
  cell.Occupied = 1;
  cell.Occupants = 3;
  cell.Feature = 12;
  cell.Elevation = 2.5f;
  grid.mSpare[9] = 7;
  grid.mScratch[9] = 8;
  grid.mNodes[9].parent = 4;

  grid.Resize({6, 4});
  EXPECT_EQ(grid.mCells.get(), cells);
  EXPECT_EQ(grid.mScratch.get(), scratch);
  EXPECT_EQ(grid.mNodes.get(), nodes);
  EXPECT_EQ(cell.Type, kCellOpen);
  EXPECT_EQ(cell.Occupied, 0);
  EXPECT_EQ(cell.Occupants, 0);
  EXPECT_EQ(cell.Feature, -1);
  EXPECT_EQ(cell.Elevation, 0.0f);
  EXPECT_EQ(grid.mSpare[9], 0);
  // The mesh builder's marks and the search nodes are not the resize's.
  EXPECT_EQ(grid.mScratch[9], 8);
  EXPECT_EQ(grid.mNodes[9].parent, 4);

  grid.Resize({4, 6});
  EXPECT_EQ(grid.mWidth, 4);
  EXPECT_EQ(grid.mHeight, 6);
  // A negative side gives an empty grid with its arrays released, not an error.
  grid.Resize({-3, 5});
  EXPECT_EQ(grid.mCount, 0);
  EXPECT_EQ(grid.mCells, nullptr);

  // More cells than an index can count: refused, the grid stays as it was.
  grid.Resize({3, 2});
  // 65536 x 65536 is 2^32, whose low 32 bits are all zero, so a product wrapped to 32 bits would
  // pass for an empty grid.
  EXPECT_THROW(grid.Resize({65536, 65536}), std::bad_alloc);
  EXPECT_EQ(grid.mWidth, 3);
  EXPECT_EQ(grid.mCount, 6);
  EXPECT_NE(grid.mCells, nullptr);
}

TEST(CubeMapTest, CellIndexAtTruncatesAndRefusesPointsOutside) {
  CCubeMap big;
  big.Resize({128, 128});
  // Truncation goes towards zero, so x -0.5 lands in column 0 and the index is 3 * 128 + 0 = 384.
  // Points up to one cell below zero therefore still count as inside.
  EXPECT_EQ(big.CellIndexAt(Vec3(-0.5f, 3.2f, 0.0f)), 384);
  EXPECT_EQ(big.CellIndexAt(Vec3(128.0f, 5.0f, 0.0f)), -1);

  CCubeMap grid;
  grid.Resize({7, 3});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Examples on the 7 x 3 grid: (2.99, 1.0) gives 1 * 7 + 2 = 9, and -0.9 truncates to 0 while
  // -1.0 is outside. NaN and 1e30 have no int32 value, so they must be refused and not simply
  // converted.
  const struct {
    float x, y;
    int32_t index;
  } cases[] = {
      {6.5f, 2.5f, 20},  {2.99f, 1.0f, 9}, {0.0f, -0.9f, 0},  {-1.0f, 1.0f, -1}, {7.0f, 0.0f, -1},
      {2.0f, 3.0f, -1},  {nan, 1.0f, -1},  {1.0f, 1e30f, -1}, {-1e30f, 1.0f, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grid.CellIndexAt(Vec3(c.x, c.y, 9.0f)), c.index) << c.x << ", " << c.y;
  }
}

TEST(CubeMapTest, TypeAndHeightQueries) {
  CCubeMap grid;
  DrawGrid(grid, {".~o_#..",
                  "....~..",
                  "#.....o"});
  for (int32_t y = 0; y < 3; ++y) {
    // The height encodes its own cell as x + 10 * y, so a wrong column or row is readable from the
    // result.
    for (int32_t x = 0; x < 7; ++x) grid.CellAt(x, y).Elevation = static_cast<float>(x) + 10.0f * y;
  }
  EXPECT_EQ(grid.TypeAt(1, 0), kCellWater);
  EXPECT_EQ(grid.TypeAt(3, 0), kCellVoid);
  EXPECT_EQ(grid.TypeAt(4, 1), kCellWater);
  EXPECT_EQ(grid.TypeAt(6, 2), kCellObstacle);
  EXPECT_EQ(grid.TypeAt(5, 2), kCellOpen);
  for (auto [x, y] : {std::pair{-1, 0}, {7, 0}, {0, 3}, {0, -1}}) EXPECT_EQ(grid.TypeAt(x, y), kCellRockWall);

  // Coordinates are clamped to the grid and then truncated, without blending between cells: (500,
  // -3) reads cell (6, 0) and gives 6, and (-5, 500) reads (0, 2) and gives 20. A NaN x falls to
  // column 0, hence 10 in row 1.
  const struct {
    float x, y, height;
  } heights[] = {
      {500.0f, -3.0f, 6.0f}, {-5.0f, 500.0f, 20.0f}, {2.7f, 1.2f, 12.0f},
      {6.99f, 0.5f, 6.0f},   {std::nanf(""), 1.5f, 10.0f},
  };
  for (const auto& h : heights) EXPECT_EQ(grid.HeightAt(Vec3(h.x, h.y, 0.0f)), h.height) << h.x << ", " << h.y;

  for (auto [i, x, y] : {std::tuple{9, 2.5f, 1.5f}, {20, 6.5f, 2.5f}, {0, 0.5f, 0.5f}}) {
    const Vec3 centre = grid.CellCentre(i);
    EXPECT_EQ(centre.x, x);
    EXPECT_EQ(centre.y, y);
    // The centre lies at z 0 even though cell 9 has an elevation of 12.
    EXPECT_EQ(centre.z, 0.0f);
  }
  for (int32_t i : {-1, 21}) {
    const Vec3 centre = grid.CellCentre(i);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
  }
}

TEST(CubeMapTest, NeighbourMaskWalksTheRing) {
  CCubeMap grid;
  // Around (2, 1): (1, 1) water is bit 1, (3, 2) void is bit 4, (2, 0)
  // rock is bit 7; the cell itself does not count.
  DrawGrid(grid, {"..#..",
                  ".~o..",
                  "..._."});
  // Bits 7, 4 and 1 make 0x80 + 0x10 + 0x02 = 0x92. Together the two masks fix bit 0 at (-1, -1),
  // bit 1 at (-1, 0), bit 3 at (0, +1), bit 4 at (+1, +1) and bit 7 at (0, -1).
  EXPECT_EQ(grid.NeighbourMask(2, 1), 0x92);
  // Around (3, 1): (2, 0) is bit 0, (2, 1) bit 1, (3, 2) bit 3.
  EXPECT_EQ(grid.NeighbourMask(3, 1), 0x0b);
}

TEST(CubeMapTest, ClearOccupancyEmptiesEveryCell) {
  CCubeMap grid;
  grid.Resize({3, 2});
  for (int32_t i = 0; i < grid.mCount; ++i) {
    grid.mCells[i].Occupied = 1;
    grid.mCells[i].Occupants = i + 1;
  }
  // The cleared value of Occupants is 0, as after a resize, and not the -1 that InitCell writes.
  grid.ClearOccupancy();
  for (int32_t i = 0; i < grid.mCount; ++i) {
    EXPECT_EQ(grid.mCells[i].Occupied, 0);
    EXPECT_EQ(grid.mCells[i].Occupants, 0);
  }
}

}  // namespace
