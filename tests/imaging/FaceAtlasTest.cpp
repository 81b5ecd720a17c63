// The face atlas: tile and texture-coordinate geometry, the face sheet's
// tiles placed by crew id, the saved section and its hostile counts, and the
// portrait service's memory of the last portrait.

#include <gtest/gtest.h>
#include <zlib.h>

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

namespace {

// The pixels of a campaign's atlas: black borders and flat skin around
// detail, as the faces give them (values that deflate, and that a stream
// off by a byte would change).
void FillLikeFaces(FaceImage& atlas) {
  for (int32_t i = 0; i < atlas.mCount; ++i) {
    const int32_t x = i % 1024, y = i / 1024;
    atlas.mPixels[i] = (x % 98 < 2 || y % 98 < 2) ? 0xFF000000u : 0xFFC08060u + uint32_t((x * 7 + y * 3) % 23);
  }
}

std::vector<uint8_t> SaveAtlas(int version) {
  const int old = SaveVersion;
  SaveVersion = version;
  std::vector<uint8_t> bytes;
  {
    SArc out(bytes, size_t(64) << 20);
    EXPECT_TRUE(FaceAtlas::Serialise(out));
  }
  SaveVersion = old;
  return bytes;
}

bool LoadAtlas(std::vector<uint8_t> bytes, int version, size_t* left = nullptr) {
  const int old = SaveVersion;
  SaveVersion = version;
  SArc in(true, bytes.data(), bytes.size());
  const bool ok = FaceAtlas::Serialise(in);
  if (left) *left = in.Remaining();
  SaveVersion = old;
  return ok;
}

}  // namespace

TEST_F(FaceAtlasTest, SectionRoundTripAndHostileCounts) {
  FaceImage& atlas = mFactory->Atlas();
  FillLikeFaces(atlas);
  const std::vector<uint32_t> saved(atlas.mPixels, atlas.mPixels + atlas.mCount);

  // Version 139 and older: the count, then the raw pixels.
  const std::vector<uint8_t> raw = SaveAtlas(139);
  ASSERT_EQ(raw.size(), 4u + 4u * 1024 * 1024);
  // From 140: the count, the stream's byte count, then the zlib stream, a
  // small part of the raw size.
  const std::vector<uint8_t> deflated = SaveAtlas(140);
  int32_t count;
  uint32_t streamBytes;
  std::memcpy(&count, deflated.data(), 4);
  std::memcpy(&streamBytes, deflated.data() + 4, 4);
  EXPECT_EQ(count, 1024 * 1024);
  EXPECT_EQ(deflated.size(), 8u + streamBytes);
  EXPECT_LT(deflated.size(), raw.size() / 8);
  EXPECT_EQ(deflated[8], 0x78);  // the zlib header
  // A second save of the same atlas gives the same bytes.
  EXPECT_EQ(SaveAtlas(140), deflated);

  for (const auto& [bytes, version] : {std::pair{raw, 139}, std::pair{deflated, 140}}) {
    std::memset(atlas.mPixels, 0, size_t(atlas.mCount) * 4);
    size_t left = 1;
    ASSERT_TRUE(LoadAtlas(bytes, version, &left)) << version;
    EXPECT_EQ(left, 0u) << version;
    EXPECT_EQ(std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount), saved) << version;
  }

  // A count of 0 is a game that had no atlas: it loads and the atlas keeps
  // its pixels.
  for (int version : {139, 140}) {
    const int32_t none = 0;
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &none, 4);
    size_t left = 1;
    EXPECT_TRUE(LoadAtlas(bytes, version, &left)) << version;
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount), saved);
  }
  // Other counts than the atlas's own are refused and fail the archive; a
  // section cut short, a stream byte count past the section or the stream's
  // bound, and a stream that inflates to more or less than the atlas leave
  // the atlas as it was.
  auto withU32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  std::vector<uint8_t> flipped = deflated;
  flipped[deflated.size() / 2] ^= 0x5A;
  std::vector<uint8_t> shortStream = withU32(deflated, 4, streamBytes - 9);
  shortStream.resize(8 + streamBytes - 9);
  // The stream of a smaller image under the atlas's count.
  std::vector<uint32_t> half(saved.begin(), saved.begin() + saved.size() / 2);
  uLongf smallSize = compressBound(half.size() * 4);
  std::vector<uint8_t> small(8 + smallSize);
  ASSERT_EQ(compress2(small.data() + 8, &smallSize, reinterpret_cast<const Bytef*>(half.data()), half.size() * 4, 1), Z_OK);
  small.resize(8 + smallSize);
  small = withU32(withU32(small, 0, 1024 * 1024), 4, uint32_t(smallSize));
  struct Hostile {
    const char* what;
    std::vector<uint8_t> bytes;
    int version;
  };
  const Hostile hostile[] = {
      {"count 1", withU32(raw, 0, 1), 139},
      {"count one short", withU32(deflated, 0, 1024 * 1024 - 1), 140},
      {"count one over", withU32(raw, 0, 1024 * 1024 + 1), 139},
      {"count -1", withU32(deflated, 0, 0xFFFFFFFFu), 140},
      {"count max", withU32(raw, 0, 0x7FFFFFFF), 139},
      {"raw cut short", std::vector<uint8_t>(raw.begin(), raw.begin() + 4 + 1000), 139},
      {"stream cut short", std::vector<uint8_t>(deflated.begin(), deflated.end() - 1), 140},
      {"stream bytes past the section", withU32(deflated, 4, streamBytes + 1), 140},
      {"stream bytes over the bound", withU32(deflated, 4, 0xFFFFFFF0u), 140},
      {"stream bytes 0", withU32(deflated, 4, 0), 140},
      {"a damaged stream", flipped, 140},
      {"a stream cut inside", shortStream, 140},
      {"a stream of half the atlas", small, 140},
      {"a raw section read as a stream", raw, 140},
  };
  for (const Hostile& h : hostile) {
    EXPECT_FALSE(LoadAtlas(h.bytes, h.version)) << h.what;
    EXPECT_EQ(std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount), saved) << h.what;
  }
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
