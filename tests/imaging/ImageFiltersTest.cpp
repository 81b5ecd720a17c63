#include "imaging/ImageFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

CImageF MakeField(int w, int h, const std::function<float(int, int)>& value) {
  CImageF img;
  img.Resize({w, h});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = value(x, y);
  return img;
}

}  // namespace

TEST(DistanceFromEdges, UniformImageHasNoBorder) {
  CImageF src = MakeField(9, 7, [](int, int) { return 3.0f; });
  CImageF dist;
  DistanceFromEdges(dist, src, 36);
  ASSERT_EQ(dist.mWidth, 9);
  ASSERT_EQ(dist.mHeight, 7);
  for (int i = 0; i < dist.mCount; ++i) EXPECT_EQ(dist.Data()[i], 36.0f);
}

TEST(DistanceFromEdges, StraightBorderGrowsOneRingPerPass) {
  // Values change between columns 5 and 6: both get 0.5, then 1.5, 2.5, ...
  // out to the image edge (edge pixels are reached but never spread, so the
  // top and bottom rows lag and are not checked).
  CImageF src = MakeField(12, 6, [](int x, int) { return x < 6 ? 1.0f : 2.0f; });
  struct Case {
    int passes;
    float expected[12];
  };
  const Case cases[] = {
      {50, {5.5f, 4.5f, 3.5f, 2.5f, 1.5f, 0.5f, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f}},
      {3, {3, 3, 3.5f, 2.5f, 1.5f, 0.5f, 0.5f, 1.5f, 2.5f, 3.5f, 3, 3}},
      {0, {0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passes);
    CImageF dist;
    DistanceFromEdges(dist, src, c.passes);
    for (int y = 1; y < 5; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(dist.At(x, y), c.expected[x]) << x << "," << y;
    EXPECT_EQ(dist.At(5, 0), 0.5f);
    EXPECT_EQ(dist.At(6, 5), 0.5f);
  }
}

TEST(DistanceFromEdges, SinglePixelGrowsAnOctagon) {
  const int n = 31, c = 15;
  CImageF src = MakeField(n, n, [&](int x, int y) { return x == c && y == c ? 1.0f : 0.0f; });
  CImageF dist;
  DistanceFromEdges(dist, src, 255);

  // Seeding marks the pixel and its eight neighbours.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool ring = std::abs(x - c) <= 1 && std::abs(y - c) <= 1;
      ASSERT_EQ(dist.At(x, y) == 0.5f, ring) << x << "," << y;
    }
  // The growth is the same in every quarter and across the diagonals.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float v = dist.At(x, y);
      ASSERT_EQ(v, dist.At(n - 1 - x, y)) << x << "," << y;
      ASSERT_EQ(v, dist.At(x, n - 1 - y)) << x << "," << y;
      ASSERT_EQ(v, dist.At(y, x)) << x << "," << y;
    }
  // Pass 0 grows along the axes only, pass 1 too, pass 2 through all eight
  // neighbours: the diagonal lags the axis, but less than a diamond would.
  EXPECT_EQ(dist.At(c + 2, c), 1.5f);
  EXPECT_EQ(dist.At(c + 2, c + 1), 1.5f);
  EXPECT_EQ(dist.At(c + 2, c + 2), 2.5f);
  EXPECT_EQ(dist.At(c + 3, c), 2.5f);
  EXPECT_EQ(dist.At(c + 3, c + 3), 3.5f);
  const float axis = dist.At(c + 12, c);
  const float diagonal = dist.At(c + 12, c + 12);
  EXPECT_GT(diagonal, axis);
  EXPECT_LT(diagonal, 2.0f * axis);
  // Everything is reached well inside 255 passes.
  for (int i = 0; i < dist.mCount; ++i) ASSERT_LT(dist.Data()[i], 255.0f);
}

TEST(DistanceFromEdges, ShortImagesAndSameImageAsDestination) {
  // Two rows: seeding happens, no pass runs, the rest is the pass count.
  CImageF flat = MakeField(6, 2, [](int x, int) { return x < 3 ? 0.0f : 1.0f; });
  CImageF dist;
  DistanceFromEdges(dist, flat, 16);
  const float expected[6] = {16, 16, 0.5f, 0.5f, 16, 16};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dist.At(x, y), expected[x]) << x << "," << y;

  // In place: the same as into another image.
  CImageF src = MakeField(10, 10, [](int x, int y) { return (x + y) < 8 ? 0.0f : 5.0f; });
  CImageF apart;
  DistanceFromEdges(apart, src, 32);
  DistanceFromEdges(src, src, 32);
  EXPECT_EQ(0, std::memcmp(src.mPixels, apart.mPixels, static_cast<size_t>(apart.ByteCount())));

  CImageF empty, untouched;
  untouched.Resize({2, 2});
  untouched.Data()[0] = 9.0f;
  DistanceFromEdges(untouched, empty, 5);
  EXPECT_EQ(untouched.Data()[0], 9.0f);
}

TEST(StarBlur, RadiusLimitsAndWeights) {
  // An impulse next to the probed pixel, in an image of zeros: the result is
  // the impulse's weight over the sum of weights, which tells the radius used.
  // Radius r: weights (r - s) / r for steps s = 1..r on eight rays, plus 1.
  auto weightSum = [](int r) {
    float sum = 1.0f;
    for (int s = 1; s <= r; ++s) sum += 8.0f * (r - s) / r;
    return sum;
  };
  struct Case {
    const char* name;
    int x;          // probed column, in a 40-pixel-wide row band
    float radius;   // radius value there
    int impulseDx;  // impulse offset from the probe
    float expected;
  };
  const Case cases[] = {
      {"radius 3", 20, 3.0f, 1, (2.0f / 3.0f) / weightSum(3)},
      {"truncated towards zero", 20, 3.9f, 1, (2.0f / 3.0f) / weightSum(3)},
      {"farthest step has no weight", 20, 3.0f, 3, 0.0f},
      {"two columns from the edge", 2, 10.0f, 1, 0.5f / weightSum(2)},
      {"radius 1 leaves the pixel", 20, 1.0f, 1, 0.0f},
      {"radius 32 still blurs", 35, 32.0f, 1, (31.0f / 32.0f) / weightSum(32)},
      {"radius above 32 copies", 20, 33.0f, 1, 0.0f},
      {"negative radius copies", 20, -4.0f, 1, 0.0f},
      {"diagonal steps weigh like axis steps", 20, 3.0f, -1, (2.0f / 3.0f) / weightSum(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = 70, h = 70, y = 35;
    CImageF src = MakeField(w, h, [&](int x, int yy) {
      if (c.impulseDx < 0) return x == c.x - 1 && yy == y - 1 ? 1.0f : 0.0f;
      return x == c.x + c.impulseDx && yy == y ? 1.0f : 0.0f;
    });
    CImageF radius = MakeField(w, h, [&](int x, int yy) { return x == c.x && yy == y ? c.radius : 0.0f; });
    CImageF out;
    StarBlur(out, src, radius, nullptr);
    EXPECT_NEAR(out.At(c.x, y), c.expected, 1e-6f);
    // Every other pixel has radius 0 and is copied.
    EXPECT_EQ(out.At(c.x + c.impulseDx, y), src.At(c.x + c.impulseDx, y));
  }
}

TEST(StarBlur, ConstantFieldsStayAndRadius40CopiesTheSource) {
  CImageF src = MakeField(20, 20, [](int x, int y) { return static_cast<float>(x * 3 + y * 7 % 5); });
  CImageF big = MakeField(20, 20, [](int, int) { return 40.0f; });
  CImageF out;
  StarBlur(out, src, big, nullptr);
  EXPECT_EQ(0, std::memcmp(out.mPixels, src.mPixels, static_cast<size_t>(src.ByteCount())));

  CImageF flat = MakeField(20, 20, [](int, int) { return 0.25f; });
  CImageF six = MakeField(20, 20, [](int, int) { return 6.0f; });
  StarBlur(out, flat, six, nullptr);
  for (int i = 0; i < out.mCount; ++i) ASSERT_NEAR(out.Data()[i], 0.25f, 1e-6f);
}

TEST(StarBlur, MaskChannelsAndAliasing) {
  const int w = 16, h = 16;
  CImageF two(2);
  two.Resize({w, h});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      two.At(x, y, 0) = x == 8 && y == 8 ? 1.0f : 0.0f;
      two.At(x, y, 1) = 5.0f;
    }
  CImageF radius = MakeField(w, h, [](int, int) { return 4.0f; });
  CImageF mask = MakeField(w, h, [](int x, int) { return x < 8 ? 1.0f : 0.0f; });

  CImageF out(2);
  StarBlur(out, two, radius, &mask);
  EXPECT_GT(out.At(7, 8, 0), 0.0f);      // masked in: blurred
  EXPECT_EQ(out.At(9, 8, 0), 0.0f);      // masked out: copied
  EXPECT_EQ(out.At(8, 8, 0), 1.0f);      // masked out: the impulse stays
  EXPECT_NEAR(out.At(7, 8, 1), 5.0f, 1e-6f);  // channels blur apart

  // A mask of another size is not used.
  CImageF smallMask = MakeField(4, 4, [](int, int) { return 0.0f; });
  StarBlur(out, two, radius, &smallMask);
  EXPECT_LT(out.At(8, 8, 0), 1.0f);

  // Blurring a distance image with itself as radius, in place, matches the
  // same blur into a separate image.
  CImageF dist = MakeField(w, h, [](int x, int y) { return static_cast<float>((x + 2 * y) % 7); });
  CImageF apart;
  StarBlur(apart, dist, dist, nullptr);
  StarBlur(dist, dist, dist, nullptr);
  EXPECT_EQ(0, std::memcmp(dist.mPixels, apart.mPixels, static_cast<size_t>(apart.ByteCount())));

  // A one-channel destination for a two-channel source is refused.
  CImageF one;
  StarBlur(one, two, radius, nullptr);
  EXPECT_FALSE(one.HasPixels());
  // So is a radius image of another size.
  CImageF wrongRadius = MakeField(3, 3, [](int, int) { return 2.0f; });
  StarBlur(out, two, wrongRadius, nullptr);
  EXPECT_EQ(out.mWidth, w);
}

TEST(PixelOperations, MultiplyImages) {
  CImageRGB a, b;
  a.Resize({2, 1});
  b.Resize({2, 1});
  const uint8_t av[6] = {255, 128, 0, 10, 200, 255};
  const uint8_t bv[6] = {255, 2, 255, 26, 200, 1};
  std::memcpy(a.mPixels, av, 6);
  std::memcpy(b.mPixels, bv, 6);
  CImageRGB out;
  MultiplyImages(out, a, b);
  const uint8_t expected[6] = {254, 1, 0, 1, 156, 0};
  EXPECT_EQ(0, std::memcmp(out.mPixels, expected, 6));

  MultiplyImages(a, a, b);  // in place
  EXPECT_EQ(0, std::memcmp(a.mPixels, expected, 6));

  // Alpha (byte 3) is not multiplied.
  CImageRGBA c, d, e;
  c.Resize({1, 1});
  d.Resize({1, 1});
  const uint8_t cv[4] = {100, 100, 100, 77};
  std::memcpy(c.mPixels, cv, 4);
  std::memcpy(d.mPixels, cv, 4);
  e.Resize({1, 1});
  e.mPixels[3] = 9;
  MultiplyImages(e, c, d);
  EXPECT_EQ(e.mPixels[0], 39);
  EXPECT_EQ(e.mPixels[3], 9);

  // Different heights or pixel sizes: the destination is untouched.
  CImageRGB tall;
  tall.Resize({2, 2});
  out.mPixels[0] = 123;
  MultiplyImages(out, tall, b);
  EXPECT_EQ(out.mHeight, 1);
  EXPECT_EQ(out.mPixels[0], 123);
  MultiplyImages(out, c, d);
  EXPECT_EQ(out.mPixels[0], 123);
}

TEST(PixelOperations, ColourCodesAndGreys) {
  CImageRGBA src;
  src.Resize({3, 1});
  const uint8_t pixels[12] = {1, 2, 3, 99, 255, 255, 255, 0, 1, 2, 3, 0};
  std::memcpy(src.mPixels, pixels, 12);
  CImageF codes;
  ImageToColourCodes(codes, src);
  ASSERT_EQ(codes.mCount, 3);
  EXPECT_EQ(codes.Data()[0], 66051.0f);
  EXPECT_EQ(codes.Data()[1], 16777215.0f);
  EXPECT_EQ(codes.Data()[0], codes.Data()[2]);  // equal bytes, equal codes, whatever the alpha
  CImageF viaOtherName;
  FloatImageFromBytes(viaOtherName, src);
  EXPECT_EQ(viaOtherName.Data()[1], 16777215.0f);

  const float values[6] = {-5.0f, 0.0f, 3.9f, 254.99f, 300.0f, NAN};
  const uint8_t greys[6] = {255, 255, 252, 1, 0, 255};
  CImageF field;
  field.Resize({6, 1});
  std::memcpy(field.mPixels, values, sizeof values);
  CImageRGB grey;
  FloatToInvertedGrey(grey, field);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grey.mPixels[i * 3], greys[i]);
    EXPECT_EQ(grey.mPixels[i * 3 + 1], greys[i]);
    EXPECT_EQ(grey.mPixels[i * 3 + 2], greys[i]);
  }
}

TEST(PixelOperations, FloatImageToColourShowsSign) {
  CImageF field;
  field.Resize({3, 1});
  const float values[3] = {2.0f, -2.0f, 0.0f};
  std::memcpy(field.mPixels, values, sizeof values);
  CImageRGB out;
  FloatImageToColour(out, field);
  // Largest positive: red at lightness 0.65; largest negative: cyan at the
  // same lightness; zero: dark cyan.
  const uint8_t expected[9] = {211, 122, 122, 122, 211, 210, 13, 38, 38};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(out.mPixels[i], expected[i]) << i;

  CImageF zeros;
  zeros.Resize({2, 2});
  std::memset(zeros.mPixels, 0, 16);
  FloatImageToColour(out, zeros);
  ASSERT_EQ(out.mCount, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.mPixels[i * 3], 13) << "a field of zeros has a defined colour";
}

TEST(PixelOperations, EmptySourcesChangeNothing) {
  CImageF emptyF;
  CImageRGB emptyRgb;
  CImageRGB dest;
  dest.Resize({1, 1});
  dest.mPixels[0] = 5;
  CImageF destF;
  destF.Resize({1, 1});
  destF.Data()[0] = 5.0f;

  FloatToInvertedGrey(dest, emptyF);
  FloatImageToColour(dest, emptyF);
  MultiplyImages(dest, emptyRgb, emptyRgb);
  ImageToColourCodes(destF, emptyRgb);
  StarBlur(destF, emptyF, emptyF, nullptr);
  EXPECT_EQ(dest.mWidth, 1);
  EXPECT_EQ(dest.mPixels[0], 5);
  EXPECT_EQ(destF.mWidth, 1);
  EXPECT_EQ(destF.Data()[0], 5.0f);
}
