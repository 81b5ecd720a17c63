// The face warp on the starter grid: a neutral shape leaves the portrait in
// place, displacements saturate at 64 pixels, uncovered pixels do not move,
// smoothing spares the border, and random shapes follow the set.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/math/Random.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/MorphFile.h"
#include "support/RunFolder.h"

class FaceWarpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOld = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOld.empty()) << "the packed starter data is missing";
    mFactory = std::make_unique<FaceFactory>();
  }
  void TearDown() override {
    gFaceSmooth = false;
    gFaceDistort = true;
    mFactory.reset();
    if (!mOld.empty()) std::filesystem::current_path(mOld);
  }
  std::filesystem::path mOld;
  std::unique_ptr<FaceFactory> mFactory;
};

TEST_F(FaceWarpTest, NeutralShapeSaturationAndUncoveredPixels) {
  FaceWarp& warp = mFactory->Warp();
  ASSERT_EQ(warp.mBind.size(), 169u);
  warp.mCurrent = warp.mBind;
  warp.BuildDisplacement(false);
  ASSERT_EQ(warp.mWidth, 512);
  float worst = 0;
  for (int y = 40; y < 472; y += 7)
    for (int x = 40; x < 472; x += 7) worst = std::max({worst, std::abs(warp.At(x, y, 0)), std::abs(warp.At(x, y, 1))});
  EXPECT_LE(worst, 0.26f);  // codes 127 and 128: within a quarter pixel
  // The subdivided border pulls in from the corner; what no triangle covers does not move.
  EXPECT_EQ(warp.At(0, 0, 0), 0.0f);
  EXPECT_EQ(warp.At(0, 0, 1), 0.0f);

  // Every inner point 100 pixels to the right: the code saturates and decodes to -64.
  for (size_t i = 0; i < warp.mCurrent.size(); ++i)
    if (warp.mBind[i].x > 1 && warp.mBind[i].x < 511 && warp.mBind[i].y > 1 && warp.mBind[i].y < 511) warp.mCurrent[i].x += 100;
  warp.BuildDisplacement(false);
  EXPECT_FLOAT_EQ(warp.At(300, 256, 0), -64.0f);
  EXPECT_NEAR(warp.At(300, 256, 1), 0.0f, 0.26f);
}

TEST_F(FaceWarpTest, SmoothingSparesTheBorderAndApplyCopiesWhenOff) {
  FaceWarp& warp = mFactory->Warp();
  PointList morph(warp.mBind.size());
  ASSERT_EQ(LoadMorphAbsolute(morph, "Randoms/Morphs/M_Wide_.dat"), 1);
  warp.mCurrent = morph;
  warp.BuildDisplacement(false);
  const float edge = warp.At(0, 200, 0), inner = warp.At(200, 200, 0);
  gFaceSmooth = true;
  warp.BuildDisplacement(false);
  EXPECT_EQ(warp.At(0, 200, 0), edge);
  EXPECT_NE(warp.At(200, 200, 0), inner);

  FaceImage in, out;
  ASSERT_TRUE(in.Resize(512, 512));
  for (int32_t i = 0; i < in.mCount; ++i) in.mPixels[i] = uint32_t(i) * 40503u;
  in.mX = 3;
  gFaceDistort = false;
  warp.Apply(out, in);
  EXPECT_EQ(out.mX, 3);
  EXPECT_EQ(0, std::memcmp(out.mPixels, in.mPixels, size_t(in.mCount) * 4));
  gFaceDistort = true;
  warp.Apply(out, in);
  EXPECT_NE(0, std::memcmp(out.mPixels, in.mPixels, size_t(in.mCount) * 4));
}

TEST_F(FaceWarpTest, RandomShapesFollowTheSet) {
  FaceWarp& warp = mFactory->Warp();
  PointList female(warp.mBind.size());
  ASSERT_EQ(LoadMorphAbsolute(female, "Randoms/Morphs/F_Bind.dat"), 1);
  SeedGameRand(77);
  warp.Randomise(1);
  EXPECT_EQ(warp.mSet, 1);
  for (size_t i = 0; i < female.size(); ++i) ASSERT_EQ(warp.mBind[i].x, female[i].x);
  EXPECT_EQ(warp.mMorphNames.size(), 21u);
  EXPECT_EQ(warp.mPlainMorphs.size(), 13u);
  const PointList first = warp.mCurrent;
  SeedGameRand(77);
  warp.Randomise(1);
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(warp.mCurrent[i].x, first[i].x);
  SeedGameRand(78);
  warp.Randomise(0);
  bool moved = false;
  for (size_t i = 0; i < first.size(); ++i) moved |= warp.mCurrent[i].x != warp.mBind[i].x;
  EXPECT_TRUE(moved);
}
