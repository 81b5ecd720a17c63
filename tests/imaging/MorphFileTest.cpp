// Morph files: the writer and reader agree; short, long and hostile files
// change only what they really hold.

#include <gtest/gtest.h>

#include <cstring>

#include "ImagingTestFiles.h"
#include "imaging/faces/MorphFile.h"

class MorphFileTest : public ImagingFilesTest {};

TEST_F(MorphFileTest, RoundTripAndRelativeLoad) {
  const PointList pose{{1.5f, -2.0f}, {512.0f, 0.25f}, {7.0f, 8.0f}};
  ASSERT_TRUE(SaveMorph(pose, Path("pose.dat")));
  const auto bytes = ReadBytes(Path("pose.dat"));
  ASSERT_EQ(bytes.size(), 4u + 8 * 3);
  EXPECT_EQ(LE32(bytes, 0), 3u);
  EXPECT_EQ(LE32(bytes, 4), 0x3FC00000u);  // 1.5f
  PointList read(3);
  ASSERT_EQ(LoadMorphAbsolute(read, Path("pose.dat").c_str()), 1);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i].x, pose[i].x);
    EXPECT_EQ(read[i].y, pose[i].y);
  }
  // Relative: points += w x (file - reference).
  const PointList reference{{1.0f, -1.0f}, {500.0f, 0.0f}, {7.0f, 8.0f}};
  PointList face{{10, 10}, {20, 20}, {30, 30}};
  LoadMorph(face, &reference, Path("pose.dat").c_str(), 0.5f);
  EXPECT_FLOAT_EQ(face[0].x, 10.25f);
  EXPECT_FLOAT_EQ(face[0].y, 9.5f);
  EXPECT_FLOAT_EQ(face[1].x, 26.0f);
  EXPECT_FLOAT_EQ(face[2].y, 30.0f);
  EXPECT_EQ(LoadMorph(face, nullptr, Path("missing.dat").c_str(), 1.0f), 0);
}

TEST_F(MorphFileTest, ShortLongAndHostileFiles) {
  PointList ten(10, WarpPoint{3.0f, 4.0f});
  ASSERT_TRUE(SaveMorph(ten, Path("ten.dat")));
  PointList many(400, WarpPoint{-1.0f, -1.0f});
  LoadMorphAbsolute(many, Path("ten.dat").c_str());
  EXPECT_EQ(many[9].x, 3.0f);
  EXPECT_EQ(many[10].x, -1.0f);
  PointList two(2);
  LoadMorphAbsolute(two, Path("ten.dat").c_str());
  EXPECT_EQ(two[1].y, 4.0f);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    float first;  // x of point 0 afterwards
  };
  const std::vector<Case> cases = {
      {"empty", {}, -1.0f},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F}, -1.0f},
      // Claims two billion points, holds one and a half.
      {"count beyond the file", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x40}, 1.0f},
      {"cut inside the count", {1, 0}, -1.0f},
      // A NaN x: the point keeps its value; the next point still reads.
      {"not a number", {2, 0, 0, 0, 0, 0, 0xC0, 0x7F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0, 0}, -1.0f},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("hostile.dat"), c.bytes);
    PointList points(3, WarpPoint{-1.0f, -1.0f});
    LoadMorphAbsolute(points, Path("hostile.dat").c_str());
    EXPECT_EQ(points[0].x, c.first) << c.name;
    EXPECT_EQ(points[1].x, c.bytes.size() == 20 ? 1.0f : -1.0f) << c.name;
  }
  EXPECT_FALSE(SaveMorph(ten, Path("no/such/folder/x.dat")));
}
