// Crew portraits from the starter face pieces: one face per identity, on
// every run, the synthetic and machine parts where the crew values ask for
// them, and a sheet of forty crew faces under build/test-output/ to look at.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/math/Random.h"
#include "imaging/PngFile.h"
#include "imaging/faces/ComposePortrait.h"
#include "imaging/faces/CrewPatterns.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/Layers.h"
#include "support/RunFolder.h"

namespace {

class FacePortraitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOld = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOld.empty()) << "the packed starter data is missing";
    mFactory = std::make_unique<FaceFactory>();
  }
  void TearDown() override {
    mFactory.reset();
    gFaceDistort = true;
    if (!mOld.empty()) std::filesystem::current_path(mOld);
  }

  std::vector<uint32_t> Compose(const CrewFace& crew, int32_t seed) {
    FaceImage portrait, scratch, palette;
    ComposePortrait(crew, seed, portrait, scratch, palette);
    EXPECT_EQ(portrait.mWidth, 512);
    return std::vector<uint32_t>(portrait.mPixels, portrait.mPixels + portrait.mCount);
  }

  std::filesystem::path mOld;
  std::unique_ptr<FaceFactory> mFactory;
};

// Where the left pupil of each set lies on the unwarped portrait.
struct FaceFrameProbe {
  int x, y;
};

uint32_t Brightness(uint32_t p) { return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF); }

MTRand gCrewStream;
uint32_t CrewU32() { return gCrewStream.NextU32(); }
float CrewRange(float a, float b) { return a + (b - a) * gCrewStream.NextFloat(); }

}  // namespace

TEST_F(FacePortraitTest, StarterSetsHoldEveryGroupAFaceNeeds) {
  for (Layers* set : {&mFactory->Female(), &mFactory->Male()}) {
    for (int32_t g : {LG_BACKGROUND, LG_EYEBALLS, LG_BODY, LG_EYES, LG_MOUTH, LG_NOSE, LG_NOSE_AFRICAN, LG_BROWS, LG_OUTFIT,
                      LG_ROBO, LG_ROBO_EYES, LG_SYNTHEYES, LG_TECHSTUFF_UNDER_HAIR, LG_TECHSTUFF_OVER_HAIR})
      EXPECT_FALSE(set->mAssets[size_t(g)].empty()) << set->mLetter << " " << LayerGroupName(g);
    EXPECT_EQ(set->mAssets[LG_BODY].size(), 1u);
  }
  EXPECT_FALSE(mFactory->Female().mAssets[LG_HAIR_FEMALE].empty());
  EXPECT_TRUE(mFactory->Female().mAssets[LG_HAIR_MALE].empty());
  EXPECT_FALSE(mFactory->Male().mAssets[LG_FACIAL_HAIR].empty());
  // The machine parts answer to the flag bits 0..8, the backgrounds to the six palette rows.
  for (int v = 0; v < 9; ++v) EXPECT_GE(mFactory->Male().mVariantTable[LG_ROBO][size_t(v)], 0) << v;
  for (int v = 0; v < 6; ++v) EXPECT_GE(mFactory->Male().mVariantTable[LG_BACKGROUND][size_t(v)], 0) << v;
  EXPECT_EQ(mFactory->Warp().mBindMale.size(), 169u);
}

TEST_F(FacePortraitTest, OneIdentityGivesOneFace) {
  CrewFace crew;
  crew.mCyberFlags = 0x22;
  crew.mTattoo = 1;
  const auto a = Compose(crew, 4);
  const auto b = Compose(crew, 4);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Compose(crew, 5));
  EXPECT_NE(a, Compose(crew, 6));
  // Every pixel of a finished portrait is opaque: the backgrounds cover the picture.
  for (uint32_t p : a) ASSERT_GE(p >> 24, 254u);  // the composite rule stops at 254
}

TEST_F(FacePortraitTest, SyntheticEyesReplaceTheNaturalOnes) {
  gFaceDistort = false;  // the eye stays where the pieces put it
  for (int32_t seed = 0; seed < 8; ++seed) {
    CrewFace crew;
    const FaceFrameProbe probe = seed % 2 ? FaceFrameProbe{209, 241} : FaceFrameProbe{206, 239};
    const auto natural = Compose(crew, seed);
    crew.mSynthEyes = true;
    const auto synthetic = Compose(crew, seed);
    // The pupil of a natural eye is dark; a synthetic eye has a bright core.
    EXPECT_LT(Brightness(natural[size_t(probe.y * 512 + probe.x)]), 150u) << seed;
    EXPECT_GT(Brightness(synthetic[size_t(probe.y * 512 + probe.x)]), 600u) << seed;
  }
}

TEST_F(FacePortraitTest, SheetOfFortyCrewFaces) {
  // 16 men, 16 women, 8 with machine and synthetic parts, 256 pixels each.
  FaceImage sheet;
  ASSERT_TRUE(sheet.Resize(8 * 256, 5 * 256));
  std::vector<std::vector<uint32_t>> faces;
  gCrewStream.Seed(4242);
  for (int i = 0; i < 40; ++i) {
    CrewFace crew;
    int32_t seed = 1000 + i * 7;
    if (i < 16) seed += seed % 2;           // even: the male set
    else if (i < 32) seed += 1 - seed % 2;  // odd: the female set
    else {
      std::vector<int32_t> pairs;
      DrawWeightedPatterns(pairs, CrewRandom{&CrewU32, &CrewRange});
      const size_t k = std::min(pairs.size() - 2, size_t(i % 3) * 2);
      crew.mCyberFlags = pairs[k + (i % 2)] | (i % 4 == 0 ? 1 : 0);
      crew.mSynthMask = i % 3 == 0 ? 0x2D : 0;
      crew.mSynthEyes = i % 4 == 1;
      crew.mVeins = i % 3 == 0 ? 0.8f : 0.0f;
      crew.mSynthFraction = i % 3 == 0 ? 0.6f : 0.0f;
      crew.mSynthHue = 0.3f;
    }
    FaceImage portrait, scratch, palette, small;
    ComposePortrait(crew, seed, portrait, scratch, palette);
    faces.emplace_back(portrait.mPixels, portrait.mPixels + portrait.mCount);
    ASSERT_TRUE(ShrinkByHalving(portrait, 256, small));
    small.mX = (i % 8) * 256;
    small.mY = (i / 8) * 256;
    sheet.Composite(small);
  }
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_NE(faces[i], faces[j]) << i << " " << j;
  const std::filesystem::path out = testsupport::RunFolder() / "../test-output";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(SavePng((out / "crew_portraits.png").c_str(), sheet.mPixels, sheet.mWidth, sheet.mHeight));
}
