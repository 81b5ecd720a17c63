// The variable blur (radius per pixel, masks, progress) and the
// steepest-ascent field.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "imaging/BlurOps.h"
#include "imaging/Image.h"

namespace {

void Set(CImageF& image, int w, int h, std::initializer_list<float> values) {
  image.Resize(w, h);
  std::copy(values.begin(), values.end(), image.Data());
}

}  // namespace

TEST(BlurOpsTest, RadiusPerPixelRowsThenColumns) {
  CImageF source(1), radius(1), out(1);
  Set(source, 4, 2, {0, 12, 0, 0,  //
                     6, 0, 0, 24});
  Set(radius, 4, 2, {1, 0, 1, 2,  //
                     0, 1, 1, 0});
  testing::internal::CaptureStdout();
  VariableBlur(out, source, radius, nullptr);
  const std::string printed = testing::internal::GetCapturedStdout();
  // Rows: (6, 12, 4, 4) and (6, 2, 8, 24); then the columns, where a radius
  // of 1 or more reaches both rows.
  EXPECT_FLOAT_EQ(out.At(0, 0), 6.0f);
  EXPECT_FLOAT_EQ(out.At(1, 0), 12.0f);
  EXPECT_FLOAT_EQ(out.At(2, 0), 6.0f);
  EXPECT_FLOAT_EQ(out.At(3, 0), 14.0f);
  EXPECT_FLOAT_EQ(out.At(0, 1), 6.0f);
  EXPECT_FLOAT_EQ(out.At(1, 1), 7.0f);
  EXPECT_FLOAT_EQ(out.At(2, 1), 6.0f);
  EXPECT_FLOAT_EQ(out.At(3, 1), 24.0f);
  EXPECT_NE(printed.find("Progress: 100%"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Progress: 50%"), std::string::npos) << printed;
}

TEST(BlurOpsTest, MaskAndHostileRadii) {
  CImageF source(2), radius(1), mask(1), out(2);
  Set(source, 4, 1, {4, 1, 8, 2, 100, 3, 0, 4});
  // A huge radius is half the larger side (2), NaN none.
  Set(radius, 4, 1, {1e30f, std::numeric_limits<float>::quiet_NaN(), 1, 1});
  Set(mask, 4, 1, {1, 1, 0, 1});
  testing::internal::CaptureStdout();
  VariableBlur(out, source, radius, &mask);
  testing::internal::GetCapturedStdout();
  EXPECT_FLOAT_EQ(out.At(0, 0, 0), 6.0f);     // of cells 0..2 only 0 and 1 are masked: (4 + 8) / 2
  EXPECT_FLOAT_EQ(out.At(0, 0, 1), 1.5f);
  EXPECT_FLOAT_EQ(out.At(1, 0, 0), 8.0f);     // NaN: radius 0
  EXPECT_FLOAT_EQ(out.At(2, 0, 0), 100.0f);   // unmasked: kept
  EXPECT_FLOAT_EQ(out.At(3, 0, 1), 4.0f);     // its neighbour is unmasked
}

TEST(BlurOpsTest, SteepestAscentThenBlurredByUphillCount) {
  CImageF heights(1), field(4);
  Set(heights, 5, 1, {0, 1, 5, 2, 3});
  testing::internal::CaptureStdout();
  SteepestAscent(field, heights);
  testing::internal::GetCapturedStdout();
  // Before the blur: x0 (1, 0, 1, 1), x1 (1, 0, 4, 1), x2 a peak (0, 0, 0, 0),
  // x3 (-1, 0, 3, 2), x4 (0, 0, 0, 0); each blurred over its uphill count.
  EXPECT_FLOAT_EQ(field.At(0, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(field.At(0, 0, 2), 2.5f);
  EXPECT_FLOAT_EQ(field.At(1, 0, 2), 5.0f / 3);
  EXPECT_FLOAT_EQ(field.At(2, 0, 2), 0.0f);
  EXPECT_FLOAT_EQ(field.At(3, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(field.At(3, 0, 2), 1.75f);
  EXPECT_FLOAT_EQ(field.At(3, 0, 3), 0.75f);

}
