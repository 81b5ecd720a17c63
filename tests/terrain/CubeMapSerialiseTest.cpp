/*
 * Checks CCubeMap::Serialise in both directions over an in-memory SArc. FillGrid builds a known 5
 * x 3 grid, Save writes it into a buffer of exactly the expected size, and Load reads a byte
 * buffer into another grid and reports whether the archive accepted it. The round trip pins the
 * byte layout, while the failure tests spoil a good stream, or make up a tiny one, and want an
 * empty grid back. The offsets used for spoiling hold only while a cell record stays 30 bytes
 * long.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "core/files/SArc.h"
#include "support/MemoryPeak.h"
#include "terrain/CCubeMap.h"

namespace {

// 8 size bytes, two counts, 30 bytes per cell and one spare byte per cell.
constexpr size_t StreamBytes(int32_t count) { return 8 + 4 + 30 * static_cast<size_t>(count) + 4 + count; }

// The buffer is sized before writing, so the cursor check proves the layout adds up: for 5 x 3
// cells that is 8 + 4 + 450 + 4 + 15 = 481 bytes. A field added to the stream must be added to
// StreamBytes too.
std::vector<unsigned char> Save(CCubeMap& grid) {
  std::vector<unsigned char> bytes(StreamBytes(grid.mCount));
  SArc ar(false, bytes.data(), bytes.size());
  grid.Serialise(ar);
  EXPECT_FALSE(ar.Failed());
  EXPECT_EQ(ar.Cursor(), bytes.size());
  return bytes;
}

bool Load(CCubeMap& grid, std::vector<unsigned char> bytes) {
  SArc ar(true, bytes.data(), bytes.size());
  grid.Serialise(ar);
  return !ar.Failed();
}

// A 5 x 3 grid whose every moved field differs from cell to cell.
void FillGrid(CCubeMap& grid) {
  grid.Resize({5, 3});
  for (int32_t i = 0; i < grid.mCount; ++i) {
    GridCell& cell = grid.mCells[i];
    cell.Type = static_cast<uint8_t>(i % 5);
    cell.Mark = static_cast<uint8_t>(100 + i);
    cell.PropModel = i == 7 ? kPropBoulder : 0;
    cell.PropTurn = static_cast<uint8_t>(17 * i);
    // Cell 0 gets 0x01020304 and 0x02040608 in its first two corners, so a swapped byte or corner
    // shows in the stream.
    for (int k = 0; k < 4; ++k) cell.Corner[k] = 0x01020304u * (k + 1) + i;
    cell.Feature = i == 3 ? -1 : 1000 + i;
    cell.Shape = static_cast<uint8_t>(i % 3);
    cell.Cover = static_cast<uint8_t>(i / 2);
    // Steps of a quarter, from -1.0 to 2.5, are exact in a float, so the round trip can compare
    // with EXPECT_EQ.
    cell.Elevation = 0.25f * i - 1.0f;
    // Not part of the stream.
    cell.Occupied = 1;
    cell.Clearance = 9;
    cell.Score = 44;
    grid.mSpare[i] = static_cast<uint8_t>(200 + i);
  }
}

TEST(CubeMapSerialiseTest, RoundTripMovesTheCellRecordsAndTheSpareMap) {
  CCubeMap grid;
  FillGrid(grid);
  const std::vector<unsigned char> bytes = Save(grid);
  // Width in the low half of the first eight bytes, then the cell count.
  const unsigned char head[12] = {5, 0, 0, 0, 3, 0, 0, 0, 15, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
  // The first cell: Type, Mark, PropModel, PropTurn, the corners, Feature.
  const unsigned char cell0[12] = {0, 100, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x08, 0x06, 0x04, 0x02};
  EXPECT_EQ(std::memcmp(bytes.data() + 12, cell0, sizeof cell0), 0);

  CCubeMap loaded;
  // Starting from another size proves that loading replaces the old dimensions.
  loaded.Resize({2, 2});
  ASSERT_TRUE(Load(loaded, bytes));
  ASSERT_EQ(loaded.mWidth, 5);
  ASSERT_EQ(loaded.mHeight, 3);
  for (int32_t i = 0; i < 15; ++i) {
    const GridCell& a = grid.mCells[i];
    const GridCell& b = loaded.mCells[i];
    EXPECT_EQ(b.Type, a.Type);
    EXPECT_EQ(b.Mark, a.Mark);
    EXPECT_EQ(b.PropModel, a.PropModel);
    EXPECT_EQ(b.PropTurn, a.PropTurn);
    EXPECT_EQ(std::memcmp(b.Corner, a.Corner, sizeof a.Corner), 0);
    EXPECT_EQ(b.Feature, a.Feature);
    EXPECT_EQ(b.Shape, a.Shape);
    EXPECT_EQ(b.Cover, a.Cover);
    EXPECT_EQ(b.Elevation, a.Elevation);
    EXPECT_EQ(loaded.mSpare[i], 200 + i);
    // The source had Occupied 1, Clearance 9 and Score 44; zeros here show that these stay out of
    // the stream and that loading resets them.
    EXPECT_EQ(b.Occupied, 0);
    EXPECT_EQ(b.Occupants, 0);
    EXPECT_EQ(b.Clearance, 0);
    EXPECT_EQ(b.Score, 0);
  }
  EXPECT_EQ(Save(loaded), bytes);
}

// Offsets into the stream of the 5 x 3 grid.
constexpr size_t kCellsAt = 12;
// 12 + 450 = 462, the first byte after the last cell record.
constexpr size_t kSpareCountAt = kCellsAt + 15 * 30;

void PutInt(std::vector<unsigned char>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

TEST(CubeMapSerialiseTest, HostileStreamsFailAndLeaveTheGridEmpty) {
  CCubeMap source;
  FillGrid(source);
  const std::vector<unsigned char> good = Save(source);
  const float nan = std::nanf("");
  const struct {
    const char* what;
    void (*spoil)(std::vector<unsigned char>&);
  } cases[] = {
      {"negative width", [](std::vector<unsigned char>& b) { PutInt(b, 0, -5); }},
      {"side over the limit", [](std::vector<unsigned char>& b) { PutInt(b, 4, CCubeMap::kMaxLoadSide + 1); }},
      {"more cells than bytes", [](std::vector<unsigned char>& b) { PutInt(b, 4, 4); }},
      {"cell count not width x height", [](std::vector<unsigned char>& b) { PutInt(b, 8, 14); }},
      {"spare count not width x height", [](std::vector<unsigned char>& b) { PutInt(b, kSpareCountAt, 16); }},
      {"unknown cell type", [](std::vector<unsigned char>& b) { b[kCellsAt + 30 * 6] = 5; }},
      {"short of one spare byte", [](std::vector<unsigned char>& b) { b.pop_back(); }},
      {"short of the size", [](std::vector<unsigned char>& b) { b.resize(6); }},
  };
  // Each case starts from a fresh copy of the good stream and a 3 x 3 grid, so the empty result
  // must come from the failed load. Height 4, for instance, claims 20 cells or 600 bytes of
  // records, more than the 481 bytes there are.
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes = good;
    c.spoil(bytes);
    CCubeMap grid;
    grid.Resize({3, 3});
    EXPECT_FALSE(Load(grid, bytes)) << c.what;
    EXPECT_EQ(grid.mCount, 0) << c.what;
    EXPECT_EQ(grid.mCells, nullptr) << c.what;
  }
  std::vector<unsigned char> bytes = good;
  // Elevation is the last four bytes of the 30, at offset 26, so this overwrites the height of
  // cell 9 at byte 12 + 270 + 26 = 308.
  std::memcpy(&bytes[kCellsAt + 30 * 9 + 26], &nan, 4);
  CCubeMap grid;
  EXPECT_FALSE(Load(grid, bytes)) << "a height that is not a number";
  EXPECT_EQ(grid.mCount, 0);
}

TEST(CubeMapSerialiseTest, AHugeClaimAllocatesNothing) {
  // The largest grid the limits allow, in a stream of a few bytes.
  std::vector<unsigned char> bytes(64, 0);
  PutInt(bytes, 0, CCubeMap::kMaxLoadSide);
  PutInt(bytes, 4, CCubeMap::kMaxLoadSide);
  PutInt(bytes, 8, CCubeMap::kMaxLoadSide * CCubeMap::kMaxLoadSide);
  const int64_t before = testsupport::PeakAddressSpace();
  CCubeMap grid;
  EXPECT_FALSE(Load(grid, bytes));
  // The claimed size has to be checked against the bytes at hand before the arrays are allocated;
  // the growth allowed is below 32 << 20.
  EXPECT_LT(testsupport::PeakAddressSpace() - before, int64_t{32} << 20);
  EXPECT_EQ(grid.mCount, 0);
}

}  // namespace
