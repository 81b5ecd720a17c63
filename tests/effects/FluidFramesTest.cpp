// The fluid generator's frame images and files.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "EffectsFixture.h"
#include "core/math/Noise.h"
#include "effects/particles/FxVec.h"
#include "effects/puffs/FluidFrames.h"
#include "effects/puffs/PuffEffect.h"

namespace {

using FluidFrameTest = ParticleWorld;

// A w x h image with every pixel set to v. Later tests pass -2 for a front image and 2 for a back
// one, values that stand for "nothing drawn here".
CImageF Filled(int w, int h, float v) {
  CImageF image;
  image.Resize(w, h);
  for (int i = 0; i < w * h; ++i) image.Data()[i] = v;
  return image;
}

TEST(FluidImages, BoxFilterWindowAndSquareImagesOnly) {
  CImageF in = Filled(16, 16, 0.0f);
  // Squares make the mean depend on both ends of the window: samples 3..10 average 47.5, while a
  // window one step lower, 2..9, would give 35.5.
  for (int x = 0; x < 16; ++x) in.At(x, 2) = float(x * x);  // distinct along the row
  CImageF out;
  ASSERT_TRUE(BoxFilterLines(in, out, 8, false));
  // a = 8 averages k-3 .. k+4, clipped to the line.
  const auto mean = [&](int from, int to) {
    float sum = 0;
    for (int x = from; x <= to; ++x) sum += float(x * x);
    return sum / float(to - from + 1);
  };
  EXPECT_FLOAT_EQ(out.At(6, 2), mean(3, 10));
  // At k = 0 the window -3..4 is clipped to 0..4 and the sum 30 is divided by the 5 samples left,
  // giving 6. Dividing by the full 8 would darken the edges.
  EXPECT_FLOAT_EQ(out.At(0, 2), mean(0, 4));
  EXPECT_FLOAT_EQ(out.At(14, 2), mean(11, 15));
  EXPECT_FLOAT_EQ(out.At(6, 3), 0.0f);
  // The last argument turns the filter to run down the columns. Row 2 is the only lit row, so one
  // of the three samples is 25 and the other two are 0.
  ASSERT_TRUE(BoxFilterLines(in, out, 3, true));
  EXPECT_FLOAT_EQ(out.At(5, 2), 25.0f / 3.0f);  // rows 1..3 of column 5
  CImageF wide = Filled(16, 8, 1.0f);
  EXPECT_FALSE(BoxFilterLines(wide, out, 4, false));
  // A refused image also empties the output, which still held the previous result, so a caller
  // that ignores the return value can't go on with old pixels.
  EXPECT_FALSE(out.HasPixels());
  EXPECT_FALSE(BlurImage(wide, 4));
  CImageF other = Filled(8, 8, 1.0f);
  EXPECT_FALSE(MaxImage(out, in, other));
  EXPECT_FALSE(ThicknessImage(out, in, other));
}

TEST(FluidImages, FlatDepthShadesToTheSameForBothLights) {
  const CImageF flat = Filled(8, 8, 0.5f);
  CImageF shade;
  // The two directions swap x and y but share z = -0.5 / sqrt(4.25), about -0.243. A flat depth
  // has no slope for x or y to act on, so both give 0.5 + 0.5 x 0.243 = 0.621.
  for (const Vec3& l : {fxvec::Normalised(Vec3(0, 2, -0.5f)), fxvec::Normalised(Vec3(2, 0, -0.5f))}) {
    ShadeFromDepth(shade, flat, l);
    EXPECT_NEAR(shade.At(3, 4), 0.5f + 0.25f / std::sqrt(4.25f), 1e-6f);
    EXPECT_NEAR(shade.At(3, 4), 0.621f, 1e-3f);
    // The tested edge pixels come out exactly 0, not the flat value.
    EXPECT_EQ(shade.At(0, 4), 0.0f);
    EXPECT_EQ(shade.At(7, 7), 0.0f);
  }
}

TEST(FluidImages, PalettesAndFrameNames) {
  CImageF values = Filled(2, 1, 0.0f);
  values.At(0, 0) = 0.5f;
  values.At(1, 0) = 8.0f;
  CImageRGBA colour;
  EncodeFrameColour(colour, values, FluidPalette::Billow);
  uint32_t c;
  std::memcpy(&c, colour.PixelAt(0, 0), 4);
  EXPECT_EQ(c, 0x00997F5Fu);  // (0.6, 0.5, 0.375) of 255, alpha 0
  CImageF back;
  DecodeFrameColour(back, colour, FluidPalette::Billow);
  // Billow is read back from green. 0.5 x 255 = 127.5 was cut to 127, so the value returns as
  // 0.498, not 0.5.
  EXPECT_NEAR(back.At(0, 0), 127.0f / 255.0f, 1e-6f);
  EncodeFrameColour(colour, values, FluidPalette::Whisp);
  std::memcpy(&c, colour.PixelAt(1, 0), 4);
  EXPECT_EQ(c, 0x0066FFFFu);  // green saturates above 5
  DecodeFrameColour(back, colour, FluidPalette::Whisp);
  // Whisp is read back from red, which holds the value times 12.75: 8 x 12.75 = 102 = 0x66. Green
  // is already full at 8 and could not tell it from 6.
  EXPECT_NEAR(back.At(1, 0), 102.0f / 12.75f, 1e-5f);
  // The two expected layouts differ: here the set is a directory of its own, below it is a prefix
  // of the file name. Frame numbers are padded to four digits.
  EXPECT_EQ(FluidFramePath(FluidPalette::Billow, "Shade0", 7, false), "Out/Fluid/Billow/Shade0/Frame0007.BMP");
  EXPECT_EQ(FluidFramePath(FluidPalette::Whisp, "Full", 12, true), "Out/Fluid/Whisp/FullFrame0012.BMP");
}

TEST(FluidImages, ABallAtTheLoopsCentreSplatsAroundTheMiddle) {
  InitNoise();
  // Splats only raise the front and lower the back, so these start values leave front below back
  // wherever no ball was drawn.
  CImageF front = Filled(256, 256, -2.0f), back = Filled(256, 256, 2.0f);
  SplatNoisyBall(front, &back, 128, 128, 128, 85 * 0.6f, 0.0f);
  // Depth is a fraction of the image size: the centre is 128 / 256 = 0.5. The highest chord sample
  // is 0.9 of the radius 51 above it, 173.9 / 256 = 0.68, hence the tolerance of 0.2.
  EXPECT_NEAR(front.At(128, 128), 0.5f, 0.2f);
  EXPECT_GT(front.At(128, 128), back.At(128, 128));
  EXPECT_EQ(front.At(10, 10), -2.0f);
  EXPECT_EQ(back.At(10, 10), 2.0f);
  CImageF thick, near;
  ASSERT_TRUE(ThicknessImage(thick, front, back));
  // The plain difference here would be -2 - 2 = -4, so untouched pixels have to be brought up to
  // 0.
  EXPECT_EQ(thick.At(10, 10), 0.0f);
  EXPECT_GT(thick.At(128, 128), 0.1f);
  ProximityImage(near, front);
  EXPECT_EQ(near.At(10, 10), 1.0f);
  EXPECT_LT(near.At(128, 128), 0.0f);
  // Splats far off the image, or of no size, draw nothing.
  SplatSphere(front, &back, -1e30f, 5, 5, 10);
  // A NaN fails every ordered comparison, so a bounds test that only rejects values found to be
  // outside would let it through.
  SplatNoisyBall(front, &back, std::nanf(""), 5, 5, 10, 0);
  EXPECT_EQ(front.At(5, 5), -2.0f);
}

// The noisy ball's rule sample by sample: each of the 20 chord samples
// that is inside raises the front and lowers the back.
void PlainNoisyBall(CImageF& front, CImageF& back, float x, float y, float z, float r, float t) {
  for (int row = 0; row < front.mHeight; ++row)
    for (int column = 0; column < front.mWidth; ++column) {
      const float dx = x - float(column), dy = y - float(row);
      // The squared half-length of the chord that the line of sight cuts through the sphere at
      // this pixel; negative outside the circle. The negated test also skips a NaN.
      const float e = r * r - (dx * dx + dy * dy);
      if (!(e > 0.00001f)) continue;
      const float c = std::sqrt(e);
      // Samples run from z - c to z + 0.9c in steps of c / 10; the far end z + c is not taken.
      // With z = 30 and c = 10 the depths are 20 to 39.
      for (int k = -10; k <= 9; ++k) {
        const float d = z + float(k) * c / 10.0f;
        const float n = float(PerlinNoise3D(0.08 * column, 0.08 * (row - 256.0 * t), 0.08 * (d + 64.0 * t)));
        // Noise moves the surface: at n = 0 it lies at 0.9r, at n = 0.5 at 0.75r. Negative noise
        // pushes it out, but no sample lies beyond r, so the sphere still bounds the ball.
        if (!(std::sqrt((d - z) * (d - z) + dx * dx + dy * dy) / r + 0.3f * n < 0.9f)) continue;
        // The divisor is the image size, so this reference fits only the 64 x 64 images used
        // below.
        front.At(column, row) = std::max(front.At(column, row), d / 64.0f);
        back.At(column, row) = std::min(back.At(column, row), d / 64.0f);
      }
    }
}

TEST(FluidImages, ANoisyBallKeepsItsDeepestAndShallowestInsideSamples) {
  InitNoise();
  // Three overlapping balls at moments whose noise carves them differently:
  // the later ones splat over depths the earlier left.
  struct Ball {
    float x, y, z, r, t;
  };
  const Ball balls[] = {{20, 24, 30, 14, 0.0f}, {34, 30, 22, 11, 0.37f}, {28, 40, 40, 9, 1.5f}};
  CImageF front = Filled(64, 64, -2.0f), back = Filled(64, 64, 2.0f);
  CImageF plainFront = Filled(64, 64, -2.0f), plainBack = Filled(64, 64, 2.0f);
  int touched = 0;
  for (const Ball& b : balls) {
    SplatNoisyBall(front, &back, b.x, b.y, b.z, b.r, b.t);
    PlainNoisyBall(plainFront, plainBack, b.x, b.y, b.z, b.r, b.t);
  }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The comparison is exact, so SplatNoisyBall must pick the same samples and round them the
      // same way as the plain loop.
      ASSERT_EQ(front.At(x, y), plainFront.At(x, y)) << x << "," << y;
      ASSERT_EQ(back.At(x, y), plainBack.At(x, y)) << x << "," << y;
      if (front.At(x, y) > -2.0f) ++touched;
    }
  // Two untouched images would also be equal; this makes sure the balls really drew something.
  EXPECT_GT(touched, 300);
  // Without a back image the front is the same.
  CImageF alone = Filled(64, 64, -2.0f);
  for (const Ball& b : balls) SplatNoisyBall(alone, nullptr, b.x, b.y, b.z, b.r, b.t);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(alone.At(x, y), plainFront.At(x, y)) << x << "," << y;
}

TEST_F(FluidFrameTest, AFrameWritesItsFourSetsThatReadBack) {
  InitNoise();
  PuffEffect& fx = PuffEffect::Get();
  // PuffEffect::Get() is shared by the whole process, so the test resets it before use and again
  // at the end.
  fx.Reset(false);
  fx.Particles().resize(1);
  fx.Particles()[0].f[9] = 0.0f;  // at the centre of its loop at time 0
  fx.Step(0.0f);
  fx.RenderFrame(3, 256, 256);
  for (const char* set : {"Shade0", "Shade1", "Density", "Proximity"})
    EXPECT_TRUE(std::filesystem::exists(FluidFramePath(FluidPalette::Billow, set, 3, false))) << set;
  CImageRGB file;
  ASSERT_TRUE(file.LoadBmp(FluidFramePath(FluidPalette::Billow, "Proximity", 3, false).c_str()));
  CImageF proximity;
  DecodeFrameColour(proximity, file, FluidPalette::Billow);
  // Far from the ball: proximity 1, stored as green 255.
  EXPECT_EQ(proximity.At(5, 5), 1.0f);
  ASSERT_TRUE(file.LoadBmp(FluidFramePath(FluidPalette::Billow, "Density", 3, false).c_str()));
  CImageF density;
  DecodeFrameColour(density, file, FluidPalette::Billow);
  EXPECT_EQ(density.At(5, 5), 0.0f);
  // With 256 rows the middle falls between rows 127 and 128. Adding both keeps the check from
  // depending on which of them holds the ball's centre.
  EXPECT_GT(density.At(128, 128) + density.At(128, 127), 0.1f);
  fx.Reset(false);
}

}  // namespace
