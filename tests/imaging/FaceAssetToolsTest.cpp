// The face asset converter: folder listing by pattern, and one picture
// shrunk to 128 x 128 with its rows flipped and red and blue exchanged.

#include <gtest/gtest.h>

#include <vector>

#include "ImagingTestFiles.h"
#include "imaging/PngFile.h"
#include "imaging/faces/FaceAssetTools.h"
#include "imaging/faces/FaceImage.h"

class FaceAssetToolsTest : public ImagingFilesTest {};

TEST_F(FaceAssetToolsTest, ListsMatchingFilesInNameOrder) {
  WriteBytes(Path("b.PNG"), {1});
  WriteBytes(Path("a.png"), {1});
  WriteBytes(Path("c.txt"), {1});
  std::vector<std::string> seen;
  EXPECT_EQ(ForEachFile(mDir.string() + "/", "*.png", [&](const std::string&, const std::string& n) { seen.push_back(n); }), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "b.PNG"}));
  EXPECT_EQ(ForEachFile(mDir.string() + "/", "*.bmp", [&](const std::string&, const std::string&) { FAIL(); }), -1);
  EXPECT_EQ(ForEachFile(Path("missing/"), "*", [&](const std::string&, const std::string&) { FAIL(); }), -1);
}

TEST_F(FaceAssetToolsTest, ShrinksA256PictureTo128) {
  // Top half opaque red, bottom half transparent (red, green, blue, alpha in the file).
  std::vector<uint8_t> rgba(256 * 256 * 4, 0);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = &rgba[size_t(y * 256 + x) * 4];
      p[0] = 200;
      p[1] = 10;
      p[2] = 30;
      p[3] = 255;
    }
  ASSERT_TRUE(SavePng(Path("face.png").c_str(), rgba.data(), 256, 256));
  ASSERT_TRUE(ShrinkFace(mDir.string() + "/", "face.png", mDir.string() + "/small-"));
  FaceImage out;
  out.LoadPngStream(std::fopen(Path("small-face.png").c_str(), "rb"));
  ASSERT_EQ(out.mWidth, 128);
  ASSERT_EQ(out.mHeight, 128);
  // Loaded blue first and swapped to red first before writing, so the colours
  // come through as they were; the rows are flipped, the opaque half now below.
  const uint32_t bottom = out.At(64, 120), top = out.At(64, 4);
  EXPECT_EQ(bottom >> 24, 255u);
  EXPECT_EQ((bottom >> 16) & 0xFF, 200u);  // this load puts the file's red in byte 2
  EXPECT_EQ(bottom & 0xFF, 30u);
  EXPECT_EQ(top >> 24, 0u);
  EXPECT_FALSE(ShrinkFace(mDir.string() + "/", "missing.png", mDir.string() + "/small-"));
}
