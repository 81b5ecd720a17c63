// The grid's geometry, its derived passes, the path operations and the grid file.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "../support/ScratchFolder.h"
#include "core/files/UnreadableFiles.h"
#include "WorldFixture.h"

using namespace worldtest;

namespace {
class GridTest : public WorldTest {};

// The smoothed position is not set here, so it keeps the default of PathPoint; the cell matters
// only to tests that look the point up in the grid.
PathPoint Point(float x, float y, int32_t cell = 0) {
  PathPoint p;
  p.mCell = cell, p.mX = x, p.mY = y;
  return p;
}
}  // namespace

TEST_F(GridTest, ShapeAndHomeCellsAreTheFixedOnes) {
  EXPECT_EQ(kGridWidth, 73);
  EXPECT_EQ(kGridHeight, 37);
  // The stride is two vertices per column, 2 x 73 = 146, and the centre block starts after 37 such
  // rows, 146 x 37 = 5402. Changing the width or height moves these and the vertex numbers used
  // further down.
  EXPECT_EQ(kCornerStride, 146);
  EXPECT_EQ(kCentreBlockStart, 5402);
  EXPECT_EQ(Map().HomeCell(), (GridPos{36, 13}));
  // This link flag moves the home cell one row up, from 13 to 12, with no rebuild between the two
  // queries, so HomeCell has to read the flag at each call.
  mLinks.mFlag12 = true;
  EXPECT_EQ(Map().HomeCell(), (GridPos{36, 12}));
  EXPECT_EQ(Map().CellCoords(At(5, 10)), (GridPos{5, 10}));
}

TEST_F(GridTest, PlanePositionsOfEvenAndOddColumns) {
  // Columns lie 20 units apart, 64 to 84 here, and an odd column sits half a row lower than an
  // even one: 162 + 11.5 = 173.5.
  const MapPoint odd = Map().CellPlanePos(At(5, 10));
  EXPECT_FLOAT_EQ(odd.u, 84.0f);
  EXPECT_FLOAT_EQ(odd.v, 173.5f);
  const MapPoint even = Map().CellPlanePos(At(4, 10));
  EXPECT_FLOAT_EQ(even.u, 64.0f);
  EXPECT_FLOAT_EQ(even.v, 162.0f);
}

TEST_F(GridTest, PickingACellsOwnPointGivesThatCellEverywhere) {
  // The loops take in the border cells too, so the inverse has to hold for both column parities
  // and at the first and last row and column.
  for (int32_t y = 0; y < kGridHeight; ++y) {
    for (int32_t x = 0; x < kGridWidth; ++x) {
      const MapPoint p = RWorldMap::GridToPlane(x, y);
      EXPECT_EQ(RWorldMap::PlaneToGrid(p.u, p.v), (GridPos{x, y})) << x << "," << y;
      // A point a little off the centre stays in the hexagon.
      EXPECT_EQ(RWorldMap::PlaneToGrid(p.u + 5.0f, p.v - 5.0f), (GridPos{x, y})) << x << "," << y;
    }
  }
}

TEST_F(GridTest, NeighboursByDirectionForEvenAndOddColumns) {
  // Direction 0 is straight up and the rest follow clockwise. An even column finds its side
  // neighbours in rows y - 1 and y. An odd column, lying half a row lower, finds them in y and y +
  // 1.
  const GridPos even[6] = {{4, 9}, {5, 9}, {5, 10}, {4, 11}, {3, 10}, {3, 9}};
  const GridPos odd[6] = {{5, 9}, {6, 10}, {6, 11}, {5, 11}, {4, 11}, {4, 10}};
  for (int32_t d = 0; d < 6; ++d) {
    EXPECT_EQ(RWorldMap::Neighbour(4, 10, d), even[d]) << d;
    EXPECT_EQ(RWorldMap::Neighbour(5, 10, d), odd[d]) << d;
  }
  // A direction past 5 gives (0, 0), which is also a real cell, so a caller can't tell a bad
  // direction from the result and has to keep it in 0 to 5.
  EXPECT_EQ(RWorldMap::Neighbour(5, 10, 6), (GridPos{0, 0}));
}

TEST_F(GridTest, SharedEdgeIsTheSameTwoVerticesFromEitherSide) {
  int32_t a = 0, b = 0;
  RWorldMap::EdgeCorners({4, 10}, {4, 11}, a, b);
  // Lower-right and lower-left of (4, 10): base 10 x 146 + 8, offsets S + 2 and S.
  EXPECT_EQ(a, 1616);
  // The base is 1468, so the two vertices are 1468 + 148 = 1616 and 1468 + 146 = 1614.
  EXPECT_EQ(b, 1614);
  // Asked from the other cell, the same two vertices come back in swapped order. Code that
  // compares edges must therefore treat the pair as unordered.
  RWorldMap::EdgeCorners({4, 11}, {4, 10}, a, b);
  EXPECT_EQ(a, 1614);
  EXPECT_EQ(b, 1616);
  // The seventh entry repeats the first, so edge k runs from entry k to k + 1 without a wrap at
  // the end. Odd offsets count from the even column on the left: for (5, 10) the base is again
  // 1468, and 1468 + 3 = 1471 is both the right point of (4, 10) and the upper-left point of (5,
  // 10), since 64 + 40/3 = 84 - 20/3.
  const int32_t even[7] = {0, 2, 3, 148, 146, 1, 0}, odd[7] = {3, 5, 150, 151, 149, 148, 3};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(RWorldMap::CornerOffsetsEven()[k], even[k]);
    EXPECT_EQ(RWorldMap::CornerOffsetsOdd()[k], odd[k]);
  }
}

TEST_F(GridTest, CornerAndCentreBlocksHoldTheHexagonPoints) {
  Map().BuildCorners();
  const std::vector<MapVertex>& v = Map().Vertices();
  // The first block holds two corner vertices per lattice point, 73 x 37 x 2 = 5402, and the
  // second one centre per cell, 73 x 37 = 2701. The size is asserted because the indices below
  // would otherwise read past the end.
  ASSERT_EQ(v.size(), 5402u + 2701u);
  // Cell (4, 10) at (64, 162): upper-left and left points at 10 x 146 + 8.
  EXPECT_FLOAT_EQ(v[1468].u, 64.0f - 20.0f / 3.0f);
  // The upper points lie half a row above the centre: 162 - 11.5 = 150.5.
  EXPECT_FLOAT_EQ(v[1468].v, 150.5f);
  EXPECT_FLOAT_EQ(v[1469].u, 64.0f - 40.0f / 3.0f);
  EXPECT_FLOAT_EQ(v[1469].v, 162.0f);
  // Lattice point (5, 10): the upper-right and right of the even cell (4, 10).
  EXPECT_FLOAT_EQ(v[1470].u, 64.0f + 20.0f / 3.0f);
  EXPECT_FLOAT_EQ(v[1471].u, 64.0f + 40.0f / 3.0f);
  // A centre vertex is found by adding the plain cell index to the start of the centre block, with
  // no stride of two.
  EXPECT_FLOAT_EQ(v[5402 + At(5, 10)].u, 84.0f);
  EXPECT_FLOAT_EQ(v[5402 + At(5, 10)].v, 173.5f);
}

TEST_F(GridTest, StormSourcesReachBelow138Units) {
  Map().Cell(At(10, 10)).mFlags = CELL_STORM_SPIRE;
  // The spires are collected before the levels are computed, because the flag was written straight
  // into the cell and the map has not been told of a new source.
  Map().CollectSpires();
  Map().UpdateStormLevels();
  EXPECT_EQ(Map().Cell(At(10, 10)).mStormLevel, 1);  // its own cell
  EXPECT_EQ(Map().Cell(At(10, 15)).mStormLevel, 1);  // 115 units
  // Six rows of 23 units make exactly 138, and a cell at that distance is already outside: the
  // comparison is strict.
  EXPECT_EQ(Map().Cell(At(10, 16)).mStormLevel, 0);  // 138 units
  // A storm base read at the top of its range is not pushed past it.
  Map().Cell(At(10, 14)).mStormBase = std::numeric_limits<int32_t>::max();
  // Cell (10, 14) is 92 units from the spire and would gain 1, which on the largest int32_t would
  // overflow. The sum has to stop at the maximum.
  Map().UpdateStormLevels();
  EXPECT_EQ(Map().Cell(At(10, 14)).mStormLevel, std::numeric_limits<int32_t>::max());
  Map().Cell(At(10, 14)).mStormBase = 0;
  Map().Cell(At(10, 10)).mFlags &= ~CELL_STORM_SOURCE;
  // The spires are not collected again here. Clearing the source flag is enough, so the update
  // must look at the current flags of a collected spire and not only at its place in the list.
  Map().UpdateStormLevels();
  EXPECT_EQ(Map().Cell(At(10, 15)).mStormLevel, 0);
}

TEST_F(GridTest, SensorRangeIncludesItsBoundary) {
  // The radius is given in rows: 10 x 23 = 230 units. Unlike the storm reach, a cell at exactly
  // that distance is inside.
  Map().MarkSensorRange(At(10, 10), 10);
  EXPECT_TRUE(Map().Cell(At(10, 20)).Has(CELL_IN_SENSOR_RANGE));   // 230 units
  EXPECT_FALSE(Map().Cell(At(10, 21)).Has(CELL_IN_SENSOR_RANGE));  // 253 units
  // This cell is also 230 units away, but on the top row, so the marking has to work where its
  // circle runs off the grid.
  EXPECT_TRUE(Map().Cell(At(10, 0)).Has(CELL_IN_SENSOR_RANGE));
}

TEST_F(GridTest, FogDensityFadesTowardsTheGridEdge) {
  // With every cell in range the neighbour count is 6 in the interior, and what lowers the density
  // near the rim is the edge fade alone.
  for (int32_t i = 0; i < Map().CellCount(); ++i) Map().Cell(i).mFlags = CELL_IN_SENSOR_RANGE;
  Map().UpdateFogDensity();
  EXPECT_EQ(Map().Cell(At(20, 10)).mFogCount, 6);
  EXPECT_FLOAT_EQ(Map().Cell(At(20, 10)).mFogDensity, 1.0f);
  // One column in from the left leaves a quarter of the density, one row in from the top leaves
  // half, and the outermost column has none. The fade is thus steeper per row than per column.
  EXPECT_FLOAT_EQ(Map().Cell(At(1, 10)).mFogDensity, 0.25f);
  EXPECT_FLOAT_EQ(Map().Cell(At(20, 1)).mFogDensity, 0.5f);
  EXPECT_FLOAT_EQ(Map().Cell(At(0, 10)).mFogDensity, 0.0f);
  // Out of range with two neighbours in range: the count is 2.
  for (int32_t i = 0; i < Map().CellCount(); ++i) Map().Cell(i).mFlags = 0;
  // These are the cells straight above and below (20, 10), which is itself out of range and adds
  // nothing to its own count.
  Map().Cell(At(20, 9)).mFlags = Map().Cell(At(20, 11)).mFlags = CELL_IN_SENSOR_RANGE;
  Map().UpdateFogDensity();
  EXPECT_EQ(Map().Cell(At(20, 10)).mFogCount, 2);
}

TEST_F(GridTest, SmoothingMovesTheMiddleUnlessItIsAPinnedTower) {
  const int32_t tower = At(10, 10);
  Map().Cell(tower).mFlags = CELL_REFUEL_TOWER;
  // The path is built afresh for each pass because SmoothPath changes it in place. The tower flag
  // is set in both passes, so only the pin argument makes the difference.
  for (bool pin : {false, true}) {
    TravelPath path{Point(0, 0), Point(10, 30, tower), Point(20, 0)};
    SmoothPath(path, pin, Map());
    EXPECT_FLOAT_EQ(path[1].mX, 10.0f);
    // Unpinned, the middle point lands midway between its neighbours (0, 0) and (20, 0), its own
    // height of 30 being dropped. Pinned, it stays where the tower stands.
    EXPECT_FLOAT_EQ(path[1].mY, pin ? 30.0f : 0.0f) << pin;
    // The end points have only one neighbour and must keep their place, or a smoothed path would
    // no longer start and finish at its cells.
    EXPECT_FLOAT_EQ(path[0].mSmoothX, 0.0f);
    EXPECT_FLOAT_EQ(path[2].mX, 20.0f);
  }
}

TEST_F(GridTest, PathLengthAndPointsAlongIt) {
  // The segments measure 0, 50 (a 30-40-50 triangle) and 60, which gives the length of 110. The
  // doubled first point makes a segment of length zero, on which an interpolation must not divide.
  const TravelPath path{Point(0, 0), Point(0, 0), Point(30, 40), Point(30, 100)};
  EXPECT_FLOAT_EQ(PathLength(path), 110.0f);
  EXPECT_FLOAT_EQ(PathLength({Point(5, 5)}), 0.0f);
  // The first point past the distance, no interpolation.
  EXPECT_FLOAT_EQ(PathPointAt(path, 0.0f).u, 30.0f);
  // At distance 0 the two coincident points are not past it, so the third point, 50 units along,
  // is the answer.
  EXPECT_FLOAT_EQ(PathPointAt(path, 0.0f).v, 40.0f);
  EXPECT_FLOAT_EQ(PathPointAt(path, 500.0f).v, 100.0f);
  // Interpolated inside the segment, negative counts as 0, beyond gives the end.
  const MapPoint mid = PointAlongPath(path, 25.0f, {});
  // Distance 25 is half of the 50 unit segment, hence half of (30, 40).
  EXPECT_FLOAT_EQ(mid.u, 15.0f);
  EXPECT_FLOAT_EQ(mid.v, 20.0f);
  EXPECT_FLOAT_EQ(PointAlongPath(path, -3.0f, {}).u, 0.0f);
  EXPECT_FLOAT_EQ(PointAlongPath(path, 999.0f, {}).v, 100.0f);
  // An empty path gives its start.
  const MapPoint start = PointAlongPath({}, 50.0f, {7.0f, 9.0f});
  EXPECT_FLOAT_EQ(start.u, 7.0f);
  EXPECT_FLOAT_EQ(start.v, 9.0f);
}

namespace {
// The cases save and load by relative names, and the fixture moves into a scratch folder first so
// that they don't touch the real map file.
class GridFileTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is written when the
    // folder could not be made.
    ASSERT_TRUE(mFolder.MakeAndEnter("gridfile"));
  }
  // A file that can't be opened yields an empty vector, not an error, so callers check the size
  // before they index the bytes.
  static std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The temporary stream truncates an older file of that name and is closed at the end of the
    // statement, so a load on the next line sees the complete bytes.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  testsupport::ScratchFolder mFolder;
};
}  // namespace

TEST_F(GridFileTest, RoundTripKeepsTheInnerCellsAndGivesFreshBorders) {
  // Columns 4 to 68 and rows 2 to 34 are the 65 x 33 cells that the file stores. The pattern must
  // give at least one of them the site flag, because a map without a site is refused on loading.
  for (int32_t y = 2; y < 35; ++y) {
    for (int32_t x = 4; x < 69; ++x) {
      Map().Cell(At(x, y)).mFlags = static_cast<uint32_t>(x * 3 + y) & 0x1FF;
      Map().Cell(At(x, y)).mStormBase = (x + 2 * y) % 3;
    }
  }
  Map().Cell(At(0, 0)).mFlags = 0x8;  // a border cell is not stored
  ASSERT_TRUE(Map().SaveGrid("Map/WorldMap.dat"));
  const std::vector<unsigned char> bytes = Bytes("Map/WorldMap.dat");
  // The file is an 8 byte header and 8 bytes per cell: 8 + 65 x 33 x 8 = 17168.
  ASSERT_EQ(bytes.size(), 17168u);
  EXPECT_EQ(bytes[0], 65);
  EXPECT_EQ(bytes[4], 33);

  // The grid is freed so that the values checked below can only come from the file, and so that
  // LoadGrid has to bring back the full 73 x 37 cells itself.
  Map().FreeGrid();
  ASSERT_TRUE(Map().LoadGrid("Map/WorldMap.dat"));
  ASSERT_EQ(Map().Width(), 73);
  ASSERT_EQ(Map().Height(), 37);
  EXPECT_EQ(Map().Cell(At(4, 2)).mFlags, (4u * 3 + 2) & 0x1FF);
  EXPECT_EQ(Map().Cell(At(68, 34)).mFlags, (68u * 3 + 34) & 0x1FF);
  EXPECT_EQ(Map().Cell(At(40, 20)).mStormBase, (40 + 40) % 3);
  // The 0x8 written to this corner is gone. Loading gives border cells no flags and a storm base
  // of 2, whatever they held when the grid was saved.
  EXPECT_EQ(Map().Cell(At(0, 0)).mFlags, 0u);
  EXPECT_EQ(Map().Cell(At(0, 0)).mStormBase, 2);
  EXPECT_EQ(Map().Cell(At(72, 36)).mStormBase, 2);
  // Saving the loaded grid must give the same bytes, so loading may not normalise or drop anything
  // that is stored.
  ASSERT_TRUE(Map().SaveGrid("again.dat"));
  EXPECT_EQ(Bytes("again.dat"), bytes);
}

TEST_F(GridFileTest, AnyFileButTheFixedMapIsRefusedAndChangesNothing) {
  Map().Cell(At(10, 10)).mFlags = CELL_SITE;
  ASSERT_TRUE(Map().SaveGrid("good.dat"));
  const std::vector<unsigned char> good = Bytes("good.dat");
  // The live cell now differs from the one in the saved file. If a refused load had already copied
  // cells, the spire flag would be replaced and the check in the loop would notice.
  Map().Cell(At(10, 10)).mFlags = CELL_STORM_SPIRE;
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* why;  // what the game data fault says after the file's name
  };
  std::vector<Case> cases;
  cases.push_back({"short", {good.begin(), good.end() - 1}, "17167 bytes where the map has 17168"});
  std::vector<unsigned char> longer = good;
  longer.push_back(0);
  cases.push_back({"long", longer, "17169 bytes where the map has 17168"});
  std::vector<unsigned char> wide = good;
  wide[0] = 66;
  cases.push_back({"wide", wide, "a map of 66 x 33 cells where it has 65 x 33"});
  std::vector<unsigned char> tall = good;
  tall[4] = 32;
  cases.push_back({"tall", tall, "a map of 65 x 32 cells where it has 65 x 33"});
  std::vector<unsigned char> huge = good;
  // Byte 3 is the top byte of the little-endian width: 0x7F000041 = 2130706497. The file length is
  // still right, so the width itself has to be compared.
  huge[3] = 0x7F;
  cases.push_back({"huge", huge, "a map of 2130706497 x 33 cells where it has 65 x 33"});
  cases.push_back({"header only", {good.begin(), good.begin() + 8}, "8 bytes where the map has 17168"});
  cases.push_back({"empty", {}, "0 bytes where the map has 17168"});
  // The cell (6, 8) of the file: 8 + 8 x (8 x 65 + 6).
  const size_t cell = 8 + 8 * (8 * 65 + 6);
  std::vector<unsigned char> flagged = good;
  flagged[cell + 1] = 0x02;  // flag 0x200
  cases.push_back({"unknown flag", flagged, "cell 6, 8 has flags that no cell has"});
  std::vector<unsigned char> stormy = good;
  // The flags take the first four bytes of a cell and the storm level the next four, so byte 7
  // carries the sign bit.
  stormy[cell + 7] = 0x80;
  cases.push_back({"negative storm level", stormy, "cell 6, 8 has a negative storm level"});
  // The header is kept and all cells are zeroed, so this case passes the size, flag and storm
  // checks and fails only for want of a site.
  std::vector<unsigned char> blank(good.size(), 0);
  std::copy(good.begin(), good.begin() + 8, blank.begin());
  cases.push_back({"no site", blank, "no site cell in it"});
  for (const Case& c : cases) {
    Write("bad.dat", c.bytes);
    // The earlier report is cleared for each case, so that the comparison below sees this file's
    // line alone.
    ClearGameDataFaults();
    EXPECT_FALSE(Map().LoadGrid("bad.dat")) << c.name;
    EXPECT_EQ(GameDataFaultReport(), std::string("Data file bad.dat is damaged: ") + c.why + "\n") << c.name;
    EXPECT_EQ(Map().Cell(At(10, 10)).mFlags, CELL_STORM_SPIRE) << c.name;
    EXPECT_EQ(Map().Width(), 73) << c.name;
  }
  ClearGameDataFaults();
  // A missing file also gives false and leaves the map alone but records nothing, which lets a
  // caller tell it from a damaged one by the report.
  EXPECT_FALSE(Map().LoadGrid("missing.dat"));
  EXPECT_EQ(Map().Cell(At(10, 10)).mFlags, CELL_STORM_SPIRE);
  EXPECT_EQ(GameDataFaultReport(), "") << "a missing grid is no damaged one";
  EXPECT_TRUE(Map().LoadGrid("good.dat"));
  EXPECT_EQ(GameDataFaultReport(), "");
}
