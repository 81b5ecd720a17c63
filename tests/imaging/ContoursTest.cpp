// Contour tracing, region labelling and the polygon span table.

#include <gtest/gtest.h>

#include <cmath>

#include "imaging/Contours.h"
#include "imaging/Image.h"
#include "imaging/ImageOps.h"

namespace {

// A 5 x 4 field of 0 with a 2 x 2 block of 1 at (1, 1) and a lone 2 at (4, 3).
void Field(CImageF& image) {
  image.Resize(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) image.At(x, y) = 0.0f;
  image.At(1, 1) = image.At(2, 1) = image.At(1, 2) = image.At(2, 2) = 1.0f;
  image.At(4, 3) = 2.0f;
}

}  // namespace

TEST(ContoursTest, EveryBorderSideIsWalkedOnceAndContoursClose) {
  CImageF image;
  Field(image);
  ContourSet set;
  TraceContours(set, image);
  int sides = 0;
  for (const Contour& c : set) sides += int(c.size());
  // Border sides: the outer frame 18, the block's 8 and its surround's 8, the lone
  // corner pixel's 2 inner sides and its neighbours' 2.
  EXPECT_EQ(sides, 18 + 8 + 8 + 2 + 2);
  // The block's contour: 8 steps, starting at its top-left pixel, closing where it began.
  const Contour* block = nullptr;
  for (const Contour& c : set)
    if (c.front().x == 1 && c.front().y == 1 && image.At(1, 1) == 1.0f && c.size() == 8) block = &c;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->front().index, 1 * 5 + 1);
  // Seven steps before the walk closes: three straight, four inward corner halves.
  EXPECT_NEAR(block->back().arc, 3.0f + 4.0f * 0.70710677f, 1e-4f);
  SetCurrentContour(*block);
  const Vec3 n = ContourNormalAt(0);
  EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y), 1.0f, 1e-5f);
  EXPECT_EQ(n.z, 0.0f);
}

TEST(ContoursTest, DrawContoursRampsAlongTheArc) {
  CImageF image;
  Field(image);
  ContourSet set;
  TraceContours(set, image);
  CImageRGB out;
  out.Resize(5, 4);
  DrawContours(out, set);
  // The lone pixel's contour is last on (4, 3)? Every painted pixel has byte 2 = 32.
  int painted = 0;
  for (int i = 0; i < out.mCount; ++i) painted += out.mPixels[i * 3 + 2] == 32;
  EXPECT_EQ(painted, 20);  // every pixel lies on some border in so small a field
  EXPECT_EQ(out.mPixels[1] + out.mPixels[0], 255);
}

TEST(ContoursTest, LabelRegionsSkipsALabelEqualToTheSeedValue) {
  CImageF source, labels;
  source.Resize(3, 2);
  const float values[6] = {1, 1, 5, 0, 1, 5};
  for (int i = 0; i < 6; ++i) source.Data()[i] = values[i];
  LabelRegions(labels, source);
  // Region of 1s: label 1 equals the value, so it takes 2; the 5s take 3; the 0 takes 4.
  EXPECT_EQ(labels.At(0, 0), 2.0f);
  EXPECT_EQ(labels.At(1, 1), 2.0f);
  EXPECT_EQ(labels.At(2, 0), 3.0f);
  EXPECT_EQ(labels.At(2, 1), 3.0f);
  EXPECT_EQ(labels.At(0, 1), 4.0f);
}

TEST(ContoursTest, SpanTableFillsAConcavePolygon) {
  SpanTable table;
  // A notch from the top down to (5, 6); the point on row 6 replaces the one before it.
  for (auto [x, y] : {std::pair{0, 1}, {3, 6}, {5, 6}, {10, 0}, {8, 10}, {2, 9}}) table.AddPoint(x, y);
  ASSERT_EQ(table.mPoints.size(), 5u);
  table.Build();
  EXPECT_TRUE(table.Contains(1, 3));
  EXPECT_FALSE(table.Contains(5, 3));
  EXPECT_TRUE(table.Contains(8, 3));
  EXPECT_TRUE(table.Contains(5, 8));
  EXPECT_FALSE(table.Contains(11, 5));
  EXPECT_FALSE(table.Contains(5, 12));
  EXPECT_EQ(table.mFirst, 0);
  EXPECT_EQ(table.mEnd, 11);
}

TEST(ContoursTest, RgbToHslOnThe240Scale) {
  float h, s, l;
  RgbToHsl(128, 128, 128, h, s, l);
  EXPECT_EQ(h, 160.0f);
  EXPECT_EQ(s, 0.0f);
  RgbToHsl(255, 0, 0, h, s, l);
  EXPECT_NEAR(h, 0.0f, 1e-4f);
  EXPECT_NEAR(s, 240.0f, 0.5f);
  EXPECT_NEAR(l, 120.0f, 0.5f);
  RgbToHsl(0, 0, 255, h, s, l);
  EXPECT_NEAR(h, 160.0f, 1e-3f);
}
