// The fluid generator's filters and atlas builders, on small frame sets in a
// scratch folder.

#include <cmath>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "EffectsFixture.h"
#include "core/files/PakFile.h"
#include "effects/puffs/FluidFilters.h"
#include "effects/puffs/PuffBillboards.h"
#include "effects/puffs/PuffEffect.h"
#include "support/RunFolder.h"

namespace {

using FluidFilterTest = ParticleWorld;

CImageF Filled(int w, int h, float v) {
  CImageF image;
  image.Resize(w, h);
  for (int i = 0; i < w * h; ++i) image.Data()[i] = v;
  return image;
}

float ReadBack(const std::string& set, int frame, int x, int y) {
  CImageF image;
  EXPECT_TRUE(ReadFluidFrame(image, FluidPalette::Billow, set, frame)) << set << " " << frame;
  return image.HasPixels() ? image.At(x, y) : -1.0f;
}

TEST(FluidFilterImages, FadeHalveBlitAndPack) {
  CImageF ring = Filled(10, 10, 1.0f);
  FadeEdges(ring, 4);
  const float factors[] = {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f};
  for (int c = 0; c <= 4; ++c) EXPECT_FLOAT_EQ(ring.At(c, 5), factors[c]) << c;
  EXPECT_FLOAT_EQ(ring.At(9, 5), 0.0f);
  CImageF ramp;
  ramp.Resize(4, 2);
  for (int i = 0; i < 8; ++i) ramp.Data()[i] = float(i);
  CImageF half;
  HalveImage(half, ramp);
  ASSERT_EQ(half.mWidth, 2);
  EXPECT_FLOAT_EQ(half.At(0, 0), (0 + 1 + 4 + 5) / 4.0f);
  EXPECT_FLOAT_EQ(half.At(1, 0), (2 + 3 + 6 + 7) / 4.0f);
  // A blit past the edge is clipped to the atlas.
  CImageF atlas = Filled(8, 8, 0.0f);
  BlitImage(atlas, Filled(4, 4, 2.0f), 6, -2);
  EXPECT_EQ(atlas.At(7, 1), 2.0f);
  EXPECT_EQ(atlas.At(5, 1), 0.0f);
  EXPECT_EQ(atlas.At(7, 2), 0.0f);
  CImageF values = Filled(3, 1, 0.0f);
  values.At(1, 0) = 2.0f;
  values.At(2, 0) = 4.0f;
  CImageRGBA packed;
  packed.Resize(3, 1);
  std::memset(packed.mPixels, 0, 12);
  PackFrameChannel(packed, values, 0);
  PackFrameChannel(packed, values, 1);
  uint32_t c[3];
  std::memcpy(c, packed.mPixels, 12);
  EXPECT_EQ(c[0], 0u);
  EXPECT_EQ(c[1], (192u << 16) | (192u << 8));
  EXPECT_EQ(c[2], (255u << 16) | (255u << 8));
}

TEST_F(FluidFilterTest, LoopWeightsCrossFadeTheEndIntoTheStart) {
  // 128 frames, frame n holding n / 128.
  for (int n = 0; n < 128; ++n) WriteFluidFrame(Filled(4, 4, float(n) / 128.0f), FluidPalette::Billow, "T", n, false);
  EXPECT_EQ(LoopFrames(FluidPalette::Billow, "T", "L", 128), 0);
  // k = 16: frame 0 is frame 64 alone; frame 8 half of 8 and half of 72;
  // frames from 16 on are themselves; 64 frames in all.
  const float step = 1.0f / 255.0f;
  EXPECT_NEAR(ReadBack("L", 0, 1, 1), 64.0f / 128.0f, 2 * step);
  EXPECT_NEAR(ReadBack("L", 8, 1, 1), 0.5f * 8.0f / 128.0f + 0.5f * 72.0f / 128.0f, 2 * step);
  EXPECT_NEAR(ReadBack("L", 20, 1, 1), 20.0f / 128.0f, 2 * step);
  EXPECT_NEAR(ReadBack("L", 63, 1, 1), 63.0f / 128.0f, 2 * step);
  EXPECT_FALSE(std::filesystem::exists(FluidFramePath(FluidPalette::Billow, "L", 64, false)));
}

TEST_F(FluidFilterTest, AConstantFrameSurvivesReduceAndAverage) {
  // Eight captured frames of 256 x 256; the other 504 are reported missing.
  for (int n = 0; n < 8; ++n) WriteFluidFrame(Filled(256, 256, 0.6f), FluidPalette::Billow, "Density", n, false);
  testing::internal::CaptureStdout();
  const int missingReduce = ReduceFrames(FluidPalette::Billow, "Density", "Density.Reduced", 4, true);
  const int missingAverage = AverageFrames(FluidPalette::Billow, "Density.Reduced", "Density.Temporal", 4);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(missingReduce, 504);
  EXPECT_EQ(missingAverage, 504);
  EXPECT_NE(said.find("Cannot read the fluid frame Out/Fluid/Billow/Density/Frame0511.BMP"), std::string::npos);
  const float v = float(int(0.6f * 255.0f)) / 255.0f;
  EXPECT_NEAR(ReadBack("Density.Reduced", 3, 32, 32), v, 1.5f / 255.0f);
  // The edge fade of Density: the outer ring is 0, three in is 0.9375 of it.
  EXPECT_NEAR(ReadBack("Density.Reduced", 3, 0, 32), 0.0f, 1e-6f);
  EXPECT_NEAR(ReadBack("Density.Reduced", 3, 3, 32), 0.9375f * v, 1.5f / 255.0f);
  EXPECT_NEAR(ReadBack("Density.Temporal", 0, 32, 32), v, 2.5f / 255.0f);
  EXPECT_NEAR(ReadBack("Density.Temporal", 1, 32, 32), v, 2.5f / 255.0f);
  // Groups with nothing read are not written.
  EXPECT_FALSE(std::filesystem::exists(FluidFramePath(FluidPalette::Billow, "Density.Temporal", 2, false)));
}

TEST_F(FluidFilterTest, AnAverageLeavesOutAFrameOfAnotherSize) {
  // Frames 0..3 of one group; frame 1 is larger and counts as missing, so
  // the mean is that of the other three, (0.2 + 0.4 + 0.6) / 3.
  const float values[4] = {0.2f, 0.9f, 0.4f, 0.6f};
  for (int n = 0; n < 4; ++n)
    WriteFluidFrame(Filled(n == 1 ? 8 : 4, n == 1 ? 8 : 4, values[n]), FluidPalette::Billow, "Mixed", n, false);
  testing::internal::CaptureStdout();
  EXPECT_EQ(AverageFrames(FluidPalette::Billow, "Mixed", "Mixed.Mean", 4), 1 + 508);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(ReadBack("Mixed.Mean", 0, 1, 1), 0.4f, 2.0f / 255.0f);
  CImageF mean;
  ASSERT_TRUE(ReadFluidFrame(mean, FluidPalette::Billow, "Mixed.Mean", 0));
  EXPECT_EQ(mean.mWidth, 4);
}

TEST_F(FluidFilterTest, TheBillowAtlasPacksItsChannels) {
  const float values[4] = {0.2f, 0.4f, 0.6f, 0.25f};
  const char* sets[4] = {"A", "B", "C", "D"};
  for (int s = 0; s < 4; ++s) {
    WriteFluidFrame(Filled(64, 64, values[s]), FluidPalette::Billow, sets[s], 0, false);
    WriteFluidFrame(Filled(64, 64, 1.0f - values[s]), FluidPalette::Billow, sets[s], 1, false);
  }
  ASSERT_TRUE(BuildBillowAnim("A", "B", "C", "D", "Anim", 64, 16, 2));
  CImageRGB colour, alpha;
  ASSERT_TRUE(colour.LoadBmp("Out/Fluid/Billow/Anim.BMP"));
  ASSERT_TRUE(alpha.LoadBmp("Out/Fluid/Billow/Anim_A.BMP"));
  ASSERT_EQ(colour.mWidth, 1024);
  // Rows as the file keeps them; frame 0's cell holds the first values
  // whatever the row order, frame 1's the others, the rest is empty.
  const auto bgr = [](const CImage& image, int x, int y) {
    const uint8_t* p = image.PixelAt(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const int top = colour.PixelAt(10, 10)[2] > 0 ? 10 : 1013;
  const auto c0 = bgr(colour, 10, top);
  EXPECT_NEAR(c0[2], 0.2 * 255, 2);   // red Shade0
  EXPECT_NEAR(c0[1], 0.4 * 255, 2);   // green Shade1
  EXPECT_NEAR(c0[0], 0.6 * 255, 2);   // blue Density
  EXPECT_NEAR(bgr(alpha, 10, top)[1], 0.5 * 255, 2);  // √ of Proximity 0.25
  EXPECT_NEAR(bgr(colour, 74, top)[2], 0.8 * 255, 2);
  EXPECT_EQ(bgr(colour, 200, top)[1], 0);
}

// The atlas the game ships is the generator's, pinned by a checksum: 64 frames of 64 x 64 in the
// first four rows of 16 cells, the other twelve rows empty (black, and
// √0 = 0 in the companion), each cell's border ring free of smoke (the
// density's faded edge) and far from the ball (proximity 1, alpha 255).
TEST(ShippedPuffAtlas, HoldsTheGeneratorsSixtyFourFramesInFourRows) {
  const bool oldPackages = PakManager::sPackageMode, oldFallback = PakManager::sDiskFallback;
  const std::filesystem::path home = testsupport::EnterPackedRunFolder();
  ASSERT_FALSE(home.empty()) << "no packed data in the run folder";
  CImageRGB colour, alpha;
  const bool loaded = colour.LoadBmp(kBillowAtlas) && alpha.LoadBmp("Out/Fluid/Billow/Anim_A.BMP");
  std::filesystem::current_path(home);
  PakManager::sPackageMode = oldPackages;
  PakManager::sDiskFallback = oldFallback;
  ASSERT_TRUE(loaded);
  ASSERT_EQ(colour.mWidth, 1024);
  ASSERT_EQ(colour.mHeight, 1024);
  ASSERT_EQ(alpha.mWidth, 1024);
  int lit = 0;
  for (int y = 256; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t* c = colour.PixelAt(x, y);
      lit += c[0] + c[1] + c[2] + alpha.PixelAt(x, y)[0];
    }
  EXPECT_EQ(lit, 0) << "the rows after the 64 frames are not empty";
  long long difference = 0;
  for (int frame = 0; frame < 64; ++frame) {
    const int x0 = (frame % 16) * 64, y0 = (frame / 16) * 64;
    for (int k = 0; k < 64; k += 9)
      for (const auto& [x, y] : {std::pair{x0 + k, y0}, std::pair{x0, y0 + k}, std::pair{x0 + 63, y0 + k}}) {
        ASSERT_EQ(colour.PixelAt(x, y)[0], 0) << "frame " << frame << " at " << x << "," << y;
        ASSERT_EQ(alpha.PixelAt(x, y)[0], 255) << "frame " << frame << " at " << x << "," << y;
      }
    EXPECT_GT(colour.PixelAt(x0 + 32, y0 + 32)[0], 60) << "no smoke in the middle of frame " << frame;
    // The ball rolls: frame 32's middle is not frame 0's.
    if (frame == 32)
      for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
          difference += std::abs(int(colour.PixelAt(x0 + x, y0 + y)[1]) - int(colour.PixelAt(x, y)[1]));
  }
  EXPECT_GT(difference, 32 * 32 * 4);
  // Every ball, noise sample and filter step shows in the bytes: a dropped
  // or an extra random draw, or a different noise table, changes them.
  const auto fnv1a = [](const CImage& image) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < image.mHeight; ++y)
      for (int i = 0; i < image.mWidth * 3; ++i) h = (h ^ image.PixelAt(0, y)[i]) * 1099511628211ull;
    return h;
  };
  EXPECT_EQ(fnv1a(colour), 0x2711cec2e61b2181ull);
  EXPECT_EQ(fnv1a(alpha), 0x8ecd94f15cabcfa8ull);
}

}  // namespace
