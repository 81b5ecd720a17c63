// Mask and region operations: clamps and pushes under masks, bright-pixel
// repair, smoothing within labels, border ramps, row interpolation and the
// two marker propagations.

#include <gtest/gtest.h>

#include <vector>

#include "imaging/Image.h"
#include "imaging/MaskOps.h"

namespace {

void Set(CImageF& image, int w, int h, const std::vector<float>& values) {
  image.Resize(w, h);
  std::copy(values.begin(), values.end(), image.Data());
}

void SetBytes(CImage& image, int w, int h, const std::vector<uint8_t>& byte0) {
  image.Resize(w, h);
  for (int i = 0; i < w * h; ++i)
    for (int k = 0; k < image.mBytesPerPixel; ++k) image.mPixels[i * image.mBytesPerPixel + k] = byte0[size_t(i)];
}

std::vector<float> Values(const CImageF& image) {
  return std::vector<float>(image.Data(), image.Data() + int64_t(image.mCount) * image.mChannels);
}

}  // namespace

TEST(MaskOpsTest, ClampAndPushUnderMasks) {
  CImageF image(2), mask(1);
  Set(image, 2, 1, {40, 31, 50, 60});
  Set(mask, 2, 1, {0, 1});
  ClampUnderMask(image, mask);
  EXPECT_EQ(Values(image), (std::vector<float>{32, 31, 50, 60}));

  // (0, 0) pushes right to the first masked cell only; (0, 1) is not below
  // -0.9 everywhere and pushes; (1, 0) and (4, 0) are and do not.
  CImageF normals(3), m(1);
  Set(normals, 5, 2,
      {0.2f, 0.3f, 0.4f, -1, -1, -1, 0, 0, 0, 7, 7, 7, -0.95f, -1, -0.91f,  //
       -1, -1, 0.5f, -1, -1, -1, -1, -1, -1, 0, 0, 0, 7, 7, 7});
  Set(m, 5, 2, {0, 0, 1, 1, 0, 0, 0, 0, 1, 1});
  PushValuesToMask(normals, m);
  EXPECT_FLOAT_EQ(normals.At(2, 0, 1), 0.3f);
  EXPECT_FLOAT_EQ(normals.At(3, 0, 0), 7.0f);
  EXPECT_FLOAT_EQ(normals.At(3, 1, 2), 0.5f);
  EXPECT_FLOAT_EQ(normals.At(3, 1, 0), -1.0f);
  EXPECT_FLOAT_EQ(normals.At(4, 1, 0), 7.0f);
  EXPECT_FLOAT_EQ(normals.At(0, 1, 2), 0.5f);  // unmasked: kept
}

TEST(MaskOpsTest, BrightPixelsTakeTheFirstDullNeighbour) {
  CImageRGB image, fixed;
  image.Resize(3, 2);
  const uint8_t bytes[18] = {1, 2, 100, 3, 4, 255, 5, 6, 251,  //
                             7, 8, 90, 9, 10, 240, 11, 12, 250};
  std::copy(bytes, bytes + 18, image.mPixels);
  RepairBrightPixels(fixed, image);
  EXPECT_EQ(fixed.PixelAt(1, 0)[0], 1);   // right is bright too: the left one
  EXPECT_EQ(fixed.PixelAt(2, 0)[0], 11);  // no right, left bright: the lower one
  EXPECT_EQ(fixed.PixelAt(2, 1)[0], 11);  // 250 is not above 250
  EXPECT_EQ(fixed.PixelAt(0, 0)[2], 100);
}

TEST(MaskOpsTest, SmoothingStaysInsideOneLabel) {
  CImageF image(1), labels(1), smooth(1);
  std::vector<float> v(16), l(16, 1.0f);
  for (int i = 0; i < 16; ++i) v[size_t(i)] = float(i * i);
  l[15] = 2;  // the bottom-right corner is another region
  Set(image, 4, 4, v);
  Set(labels, 4, 4, l);
  SmoothWithinLabels(smooth, image, labels);
  // (1, 1): the mean of 0, 1, 4, 16, 25, 36, 64, 81, 100.
  EXPECT_FLOAT_EQ(smooth.At(1, 1), 327.0f / 9);
  EXPECT_FLOAT_EQ(smooth.At(2, 2), 100.0f);  // its neighbourhood holds the other label
  EXPECT_FLOAT_EQ(smooth.At(0, 1), 16.0f);   // border pixels keep their value
}

TEST(MaskOpsTest, BorderRampsAndRowInterpolation) {
  CImageF ramps(1);
  ramps.Resize(6, 5);
  BorderRamps(ramps, 2);
  EXPECT_FLOAT_EQ(ramps.At(0, 2), 1.0f);
  EXPECT_FLOAT_EQ(ramps.At(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(ramps.At(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(ramps.At(4, 2), 0.5f);  // one in from the right
  EXPECT_FLOAT_EQ(ramps.At(3, 3), 0.5f);  // one in from the bottom
  EXPECT_FLOAT_EQ(ramps.At(5, 4), 1.0f);

  CImageF source(1), labels(1), rows(1);
  Set(source, 6, 2, {0, 10, 20, 99, 40, 7, 1, 2, 3, 4, 5, 6});
  Set(labels, 6, 2, {1, 1, 2, 2, 2, 3, 4, 4, 4, 4, 4, 4});
  InterpolateRows(rows, source, labels);
  EXPECT_FLOAT_EQ(rows.At(1, 0), 10.0f);  // before the first change: kept
  EXPECT_FLOAT_EQ(rows.At(3, 0), 20.0f - 13.0f / 3);
  EXPECT_FLOAT_EQ(rows.At(4, 0), 20.0f - 26.0f / 3);
  EXPECT_FLOAT_EQ(rows.At(5, 0), 7.0f);
  EXPECT_FLOAT_EQ(rows.At(3, 1), 4.0f);  // one label: no change
}

TEST(MaskOpsTest, MarkersSpreadFourAndSixPassesDeep) {
  CImageF image(1);
  CImageRGB mask;
  Set(image, 5, 1, {1, 2, 3, 4, 5});
  SetBytes(mask, 5, 1, {0, 0x80, 0x80, 0x80, 0});
  PropagateMarkers(image, mask);
  EXPECT_EQ(Values(image), (std::vector<float>{1, 1, 3, 5, 5}));

  // A run of seven markers fed from the left only.
  std::vector<float> row{8, 0, 0, 0, 0, 0, 0, 0};
  CImageF four(1), six(1);
  Set(four, 8, 1, row);
  Set(six, 8, 1, row);
  SetBytes(mask, 8, 1, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
  mask.mPixels[0] = 7;
  PropagateMarkers(four, mask);
  EXPECT_FLOAT_EQ(four.At(4, 0), 8.0f);
  EXPECT_FLOAT_EQ(four.At(5, 0), -1.0f);  // beyond four passes
  CImage zeroMask(3);
  SetBytes(zeroMask, 8, 1, {9, 0, 0, 0, 0, 0, 0, 0});
  PropagateZeroMarkers(six, zeroMask);
  EXPECT_FLOAT_EQ(six.At(6, 0), 8.0f);
  EXPECT_FLOAT_EQ(six.At(7, 0), -1.0f);  // beyond six passes
}
