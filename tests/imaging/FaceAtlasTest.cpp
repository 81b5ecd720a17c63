// The face atlas: tile and texture-coordinate geometry, the face sheet's
// tiles placed by crew id, the saved section and its hostile counts, and the
// portrait service's memory of the last portrait.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/files/SArc.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceImage.h"
#include "platform/gfx/NullDevice.h"
#include "support/RunFolder.h"

TEST(FaceAtlasGeometryTest, TilesAndTextureCoordinates) {
  EXPECT_EQ(AtlasTilePos(0).x, 1);
  EXPECT_EQ(AtlasTilePos(0).y, 1);
  EXPECT_EQ(AtlasTilePos(9).x, 892);
  EXPECT_EQ(AtlasTilePos(10).x, 1);
  EXPECT_EQ(AtlasTilePos(10).y, 100);
  EXPECT_EQ(AtlasTilePos(99).x + 96, 988);  // the last pixel of tile 99
  EXPECT_EQ(SheetTilePos(40).x, 40 * 99 + 1);
  EXPECT_EQ(SheetTilePos(40).y, 1);
  EXPECT_EQ(SheetTilePos(41).x, 1);
  EXPECT_EQ(SheetTilePos(41).y, 100);
  float a[2], b[2];
  FaceAtlas::GetTileUV(0, a, b);
  EXPECT_FLOAT_EQ(a[0], 1.0f / 1024);
  EXPECT_FLOAT_EQ(b[0], 97.0f / 1024);
  EXPECT_FLOAT_EQ(a[1], 1.0f - 1.0f / 1024);
  EXPECT_FLOAT_EQ(b[1], 1.0f - 97.0f / 1024);
  FaceAtlas::GetTileUV(23, a, b);
  EXPECT_FLOAT_EQ(a[0], 298.0f / 1024);
  EXPECT_FLOAT_EQ(a[1], 1.0f - 199.0f / 1024);
}

class FaceAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOld = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOld.empty()) << "the packed starter data is missing";
    mFactory = std::make_unique<FaceFactory>();
  }
  void TearDown() override {
    mFactory.reset();
    if (!mOld.empty()) std::filesystem::current_path(mOld);
  }
  std::filesystem::path mOld;
  std::unique_ptr<FaceFactory> mFactory;
};

TEST_F(FaceAtlasTest, PrepMasterPlacesSheetTilesByCrewId) {
  FaceImage sheet;
  sheet.LoadPng("Randoms/All.png");
  ASSERT_EQ(sheet.mWidth, kSheetWidth);
  ASSERT_EQ(sheet.mHeight, kSheetHeight);
  std::vector<CrewFace> crew(3);
  crew[0].mId = 12;
  crew[0].mFaceSheetIndex = 41;
  crew[1].mId = 100;  // does not fit the atlas
  crew[1].mFaceSheetIndex = 5;
  crew[2].mId = 0;
  crew[2].mFaceSheetIndex = 1271;  // beyond the sheet
  PrepMaster(crew);
  const FaceImage& atlas = mFactory->Atlas();
  const TilePos from = SheetTilePos(41), to = AtlasTilePos(12);
  for (int y = 0; y < kTileSize; y += 12)
    for (int x = 0; x < kTileSize; x += 12) ASSERT_EQ(atlas.At(to.x + x, to.y + y), sheet.At(from.x + x, from.y + y));
  // Tile 0 and the rows below the tenth stay black.
  EXPECT_EQ(atlas.At(AtlasTilePos(0).x + 40, AtlasTilePos(0).y + 40), 0xFF000000u);
  EXPECT_EQ(atlas.At(500, 1000), 0xFF000000u);
}

TEST_F(FaceAtlasTest, SectionRoundTripAndHostileCounts) {
  FaceImage& atlas = mFactory->Atlas();
  for (int32_t i = 0; i < atlas.mCount; ++i) atlas.mPixels[i] = uint32_t(i) * 2654435761u;
  const std::vector<uint32_t> saved(atlas.mPixels, atlas.mPixels + atlas.mCount);
  std::vector<uint8_t> buffer(4 + saved.size() * 4);
  {
    SArc out(false, buffer.data(), buffer.size());
    ASSERT_TRUE(FaceAtlas::Serialise(out));
    EXPECT_EQ(out.Cursor(), buffer.size());
  }
  int32_t count;
  std::memcpy(&count, buffer.data(), 4);
  EXPECT_EQ(count, 1024 * 1024);
  std::memset(atlas.mPixels, 0, size_t(atlas.mCount) * 4);
  {
    SArc in(true, buffer.data(), buffer.size());
    ASSERT_TRUE(FaceAtlas::Serialise(in));
  }
  EXPECT_EQ(std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount), saved);

  // A count of 0 is a game that had no atlas: it loads and the atlas keeps
  // its pixels.
  {
    const int32_t none = 0;
    SArc in(true, const_cast<int32_t*>(&none), 4);
    EXPECT_TRUE(FaceAtlas::Serialise(in));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount), saved);
  }
  // Other counts than the atlas's own are refused and fail the archive; a
  // section cut short leaves the atlas as it was.
  for (int32_t hostile : {1, 1024 * 1024 - 1, 1024 * 1024 + 1, -1, 0x7FFFFFFF}) {
    std::vector<uint8_t> bad = buffer;
    std::memcpy(bad.data(), &hostile, 4);
    SArc in(true, bad.data(), bad.size());
    EXPECT_FALSE(FaceAtlas::Serialise(in)) << hostile;
    EXPECT_TRUE(in.Failed()) << hostile;
  }
  std::vector<uint8_t> cut(buffer.begin(), buffer.begin() + 4 + 1000);
  SArc in(true, cut.data(), cut.size());
  EXPECT_FALSE(FaceAtlas::Serialise(in));
  EXPECT_EQ(std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount), saved);
}

TEST_F(FaceAtlasTest, FlaggedMembersGetTheirTileRefreshed) {
  FaceImage& atlas = mFactory->Atlas();
  for (int32_t i = 0; i < atlas.mCount; ++i) atlas.mPixels[i] = 0xFF000000u;
  CrewFace crew;
  crew.mId = 37;
  crew.mFaceSeed = 9;
  crew.mFaceTile = true;
  gLastPortraitId = 37;
  PrepareRandom(crew, nullptr);
  EXPECT_FALSE(crew.mFaceTile);
  EXPECT_EQ(gLastPortraitId, -1);  // drawn without a texture: the memory is dropped
  const TilePos at = AtlasTilePos(37);
  EXPECT_NE(atlas.At(at.x + 48, at.y + 48), 0xFF000000u);
  EXPECT_EQ(atlas.At(at.x - 2, at.y + 48), 0xFF000000u);  // the gap stays
  EXPECT_EQ(atlas.At(AtlasTilePos(36).x + 48, at.y + 48), 0xFF000000u);
}

TEST_F(FaceAtlasTest, TheSamePortraitIsComposedOnceUntilForgotten) {
  gfx::NullDevice device(640, 480);
  std::unique_ptr<gfx::Texture> texture = device.CreateTexture(512, 512, 0);
  ASSERT_TRUE(texture);
  auto level0 = [&]() {
    gfx::LockedRect rect = texture->Lock(0);
    std::vector<uint8_t> bytes(rect.bits, rect.bits + 512 * 512 * 4);
    texture->Unlock(0);
    return bytes;
  };
  auto clear = [&]() {
    gfx::LockedRect rect = texture->Lock(0);
    std::memset(rect.bits, 0, 512 * 512 * 4);
    texture->Unlock(0);
  };
  CrewFace crew;
  crew.mId = 4;
  crew.mFaceSeed = 21;
  ForgetLastPortrait();
  clear();
  PrepareRandom(crew, texture.get());
  EXPECT_EQ(gLastPortraitId, 4);
  const std::vector<uint8_t> first = level0();
  EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0));
  // Every texel is opaque (the background covers the portrait).
  EXPECT_GE(first[3], 254);
  clear();
  PrepareRandom(crew, texture.get());
  EXPECT_EQ(level0(), std::vector<uint8_t>(first.size(), 0));  // not composed again
  ForgetLastPortrait();
  PrepareRandom(crew, texture.get());
  EXPECT_EQ(level0(), first);
  // The smallest level holds the average of the picture, not black.
  gfx::LockedRect last = texture->Lock(texture->Levels() - 1);
  ASSERT_NE(last.bits, nullptr);
  EXPECT_GT(int(last.bits[0]) + last.bits[1] + last.bits[2], 30);
  texture->Unlock(texture->Levels() - 1);
}
