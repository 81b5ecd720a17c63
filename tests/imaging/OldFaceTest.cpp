// The older 128 x 128 face generator: the first face takes every record's
// last picture, one-sided features are mirrored, the skin takes a colour of
// the chosen set, the same seed gives the same face, and the face texture
// regenerates only for a new seed.

#include <gtest/gtest.h>

#include <vector>

#include "imaging/PngFile.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceTexture.h"
#include "imaging/faces/OldFaceGenerator.h"
#include "platform/os/CRand.h"
#include "support/ScratchFolder.h"

namespace {

constexpr int kSize = 128;

// An RGBA picture of one colour, with an optional block of another.
void Picture(const std::string& path, uint32_t rgba, int bx = -1, int by = -1, uint32_t block = 0) {
  std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool inBlock = bx >= 0 && x >= bx && x < bx + 3 && y >= by && y < by + 3;
      const uint32_t c = inBlock ? block : rgba;
      uint8_t* p = &pixels[(size_t(y) * kSize + x) * 4];
      p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
    }
  ASSERT_TRUE(SavePng(path.c_str(), pixels.data(), kSize, kSize));
}

class OldFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.Make("oldface"));
    mFolder = mScratch.Path().string() + "/";
    Picture(mFolder + "k1.PNG", 0xC8C8C8FFu);  // grey 200
    Picture(mFolder + "k2.PNG", 0x646464FFu);  // grey 100
    // An eye left of the centre column only: drawn mirrored as well.
    Picture(mFolder + "e1.PNG", 0x00000000u, 18, 60, 0x000000FFu);
  }
  testsupport::ScratchFolder mScratch;
  std::string mFolder;
};

}  // namespace

TEST(OldFaceSkinsTest, FourSetsOfThree) {
  const uint32_t expected[4][3] = {{0xFFB39185, 0xFF734E3C, 0xFF361D16},
                                   {0xFFEDBF9E, 0xFFBC8461, 0xFF6D3B22},
                                   {0xFFF5D2BF, 0xFFB47C63, 0xFF84503B},
                                   {0xFFF9E7D9, 0xFFE2C2AD, 0xFF96765F}};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 3; ++b) EXPECT_EQ(kOldFaceSkins[a][b], expected[a][b]) << a << "," << b;
}

TEST_F(OldFaceTest, FirstFaceTakesTheLastPicturesAndMirrorsOneSidedFeatures) {
  OldFaceGenerator generator;
  FaceImage face;
  os::CSRand(3);
  generator.Generate(mFolder, face);
  ASSERT_EQ(face.mWidth, 128);
  ASSERT_EQ(face.mHeight, 128);
  EXPECT_FALSE(generator.mFirstFace);
  EXPECT_EQ(generator.mRecords[0].count, 2);
  EXPECT_EQ(generator.mRecords[0].current, 1);  // k2, the last one
  EXPECT_EQ(generator.mRecords[8].current, 0);
  EXPECT_EQ(generator.mColour >> 24, 0xFFu);

  // The top row, unshaded and not faded: grey 100 times the chosen skin
  // colour (twice through the 255-of-256 lerp).
  const uint32_t light = kOldFaceSkins[generator.mSkinSet][generator.mShade];
  const uint32_t p = face.At(64, 0);
  for (int k = 0; k < 3; ++k) {
    const uint32_t tone = ((((light >> (8 * k)) & 0xFF) * 255 >> 8) * 255) >> 8;
    EXPECT_EQ((p >> (8 * k)) & 0xFF, 100 * tone / 255) << "byte " << k;
  }
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_EQ(face.At(19, 61) & 0xFFFFFF, 0u);   // the eye
  EXPECT_EQ(face.At(108, 61) & 0xFFFFFF, 0u);  // and its mirror image
  EXPECT_NE(face.At(64, 61) & 0xFFFFFF, 0u);
  // Down the face the skin fades towards the set's darkest tone.
  EXPECT_LT((face.At(64, 127) >> 16) & 0xFF, (p >> 16) & 0xFF);
}

TEST_F(OldFaceTest, TheSameSeedGivesTheSameFace) {
  OldFaceGenerator one, two;
  FaceImage a, b;
  os::CSRand(41);
  one.Generate(mFolder, a);
  one.Generate(mFolder, a);
  os::CSRand(41);
  two.Generate(mFolder, b);
  two.Generate(mFolder, b);
  ASSERT_EQ(a.mCount, b.mCount);
  EXPECT_EQ(std::vector<uint32_t>(a.mPixels, a.mPixels + a.mCount), std::vector<uint32_t>(b.mPixels, b.mPixels + b.mCount));
  EXPECT_EQ(one.mSkinSet, two.mSkinSet);
}

TEST(FaceTextureTest, GeneratesOnlyForANewSeed) {
  FaceTexture& texture = FaceTexture::Get();
  texture.Generate(1234);
  EXPECT_EQ(texture.mSeed, 1234);
  const unsigned state = os::CRandState();
  texture.Generate(1234);
  EXPECT_EQ(os::CRandState(), state);  // nothing drawn
  texture.Generate(1235);
  EXPECT_NE(os::CRandState(), state);
  EXPECT_EQ(texture.mSeed, 1235);
}
