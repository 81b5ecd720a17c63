// Normal maps: noise, grey gradients, ratio helpers, normals from heights,
// lighting, specular and sphere-map shading, scan shading and relaxation.

#include <gtest/gtest.h>

#include <cmath>

#include "imaging/Image.h"
#include "imaging/ImageOps.h"
#include "imaging/NormalOps.h"
#include "platform/os/CRand.h"

namespace {

// Spreads one value over every channel of a pixel, taking the values row by row from the top left.
// The list must hold at least w x h values, since the iterator is not checked against its end.
void Grey(CImage& image, int w, int h, std::initializer_list<int> values) {
  image.Resize(w, h);
  auto v = values.begin();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, ++v) {
      uint8_t* p = image.PixelAt(x, y);
      for (int k = 0; k < image.mBytesPerPixel; ++k) p[k] = uint8_t(*v);
    }
}

// Heights of the plane 0.5 x + 0.25 y.
void Plane(CImageF& heights, int w, int h) {
  // The slope is 0.5 a column and 0.25 a row, so the upward normal before scaling is (-0.5, -0.25,
  // 1).
  heights.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) heights.At(x, y) = 0.5f * float(x) + 0.25f * float(y);
}

// Resizes as well as fills, so one image can serve several cases in a test; single cells are
// overwritten after the call, not before it.
void Fill(CImageF& normals, int w, int h, Vec3 n) {
  normals.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) normals.At(x, y, 0) = n.x, normals.At(x, y, 1) = n.y, normals.At(x, y, 2) = n.z;
}

// Scales to length 1. The three parts must not all be zero, or the division yields no number.
Vec3 Unit(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  return {x / l, y / l, z / l};
}

// Allows 1e-5 on each component by itself; the text tells the methods under test apart when a
// check fails.
void ExpectNormal(const CImageF& n, int x, int y, Vec3 e, const char* what) {
  EXPECT_NEAR(n.At(x, y, 0), e.x, 1e-5) << what << " at " << x << "," << y;
  EXPECT_NEAR(n.At(x, y, 1), e.y, 1e-5) << what << " at " << x << "," << y;
  EXPECT_NEAR(n.At(x, y, 2), e.z, 1e-5) << what << " at " << x << "," << y;
}

}  // namespace

TEST(NormalOpsTest, NoiseTakesThreeDrawsAPixel) {
  CImageRGB image;
  image.Resize(3, 2);
  os::CSRand(77);
  NoiseFill(image);
  // Seeding again with the same number replays the draws NoiseFill took, so each pixel can be
  // compared with its own draws.
  os::CSRand(77);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // The two initialisers run from left to right, so a is the pixel's first draw and b its
      // second.
      const int a = os::CRand(), b = os::CRand();
      // The third draw is used up although the last channel is 0. Without this call the replay
      // would fall out of step from the second pixel on.
      os::CRand();
      EXPECT_EQ(image.PixelAt(x, y)[0], a & 0xFF);
      EXPECT_EQ(image.PixelAt(x, y)[1], b % 32);
      EXPECT_EQ(image.PixelAt(x, y)[2], 0);
    }
}

TEST(NormalOpsTest, GreyGradientClampsToTheInterior) {
  CImageRGB grey;
  Grey(grey, 4, 3, {10, 20, 40, 80,  //
                    5, 30, 90, 200,  //
                    0, 60, 250, 255});
  // (0, 0) reads at (1, 1): right 90 - left 5, up 20 - down 60.
  const Vec3 g = GreyGradient(grey, 0, 0);
  // Two bytes differ by at most 255, so dividing by 510 keeps each component between -0.5 and 0.5.
  EXPECT_FLOAT_EQ(g.x, 85.0f / 510);
  EXPECT_FLOAT_EQ(g.y, -40.0f / 510);
  EXPECT_FLOAT_EQ(g.z, 0.0f);
  // (3, 2) reads at (2, 1): 200 - 30 and 40 - 250.
  EXPECT_FLOAT_EQ(GreyGradient(grey, 3, 2).x, 170.0f / 510);
  EXPECT_FLOAT_EQ(GreyGradient(grey, 3, 2).y, -210.0f / 510);
  CImageRGB bytes;
  // The image form goes through the same clamped reads, so its corner pixel must be the bytes of
  // the vector just checked; a z of 0 becomes (0 + 1) x 128 = 128.
  GreyGradientImage(bytes, grey);
  // (v + 1) x 128: 170 / 510 gives 170.67 -> 170, -210 / 510 gives 75.29 -> 75.
  EXPECT_EQ(bytes.PixelAt(3, 2)[0], 170);
  EXPECT_EQ(bytes.PixelAt(3, 2)[1], 75);
  EXPECT_EQ(bytes.PixelAt(3, 2)[2], 128);
}

TEST(NormalOpsTest, RatiosAnglesAndDomes) {
  // The values follow (a - b) / (a + b): (3 - 1) / 4 = 0.5, and swapping the two only turns the
  // sign. When both are 0 the result is 0 and not a division by zero.
  EXPECT_FLOAT_EQ(Ratio(3, 1), 0.5f);
  EXPECT_FLOAT_EQ(Ratio(1, 3), -0.5f);
  EXPECT_FLOAT_EQ(Ratio(0, 0), 0.0f);
  const float a[4] = {3, 1, 2, 5}, b[4] = {1, 3, 2, 0};
  float r[4];
  // Four pairs at once must give what Ratio gives for each: the last pair is (5 - 0) / 5 = 1, the
  // upper end of the range.
  Ratio4(a, b, r);
  EXPECT_FLOAT_EQ(r[0], 0.5f);
  EXPECT_FLOAT_EQ(r[1], -0.5f);
  EXPECT_FLOAT_EQ(r[2], 0.0f);
  EXPECT_FLOAT_EQ(r[3], 1.0f);
  EXPECT_FLOAT_EQ(Mean(1, 4), 2.5f);
  // The first angle turns within the x-y plane, so a quarter turn points along y. The second lifts
  // towards z, and at a quarter turn the first no longer matters.
  const Vec3 up = UnitFromAngles(1.5707964f, 0);
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_NEAR(up.y, 1, 1e-6);
  EXPECT_NEAR(UnitFromAngles(0.3f, 1.5707964f).z, 1, 1e-6);
  // The pairs give the ratios 0.5 and -0.5, and z fills the vector up to length 1: the root of 1 -
  // 0.25 - 0.25 = 0.5.
  const Vec3 d = DirectionFromRatios(3, 1, 1, 3);
  EXPECT_FLOAT_EQ(d.x, 0.5f);
  EXPECT_FLOAT_EQ(d.y, -0.5f);
  EXPECT_FLOAT_EQ(d.z, std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(DomeHeight(3, 1, 1, 1), std::sqrt(0.75f));
  // Both ratios are 1, so 1 - 1 - 1 = -1 stands under the root; the height must be 0 there and not
  // NaN.
  EXPECT_FLOAT_EQ(DomeHeight(1, 0, 1, 0), 0.0f);  // outside the dome

  CImageF pairs(4), mask(1), dome(1);
  pairs.Resize(2, 1);
  mask.Resize(2, 1);
  const float values[8] = {3, 1, 1, 1, 3, 1, 1, 1};
  std::copy(values, values + 8, pairs.Data());
  // Both pixels hold the same pairs, so only the mask can make their heights differ: 1 computes
  // the height, 0 leaves it at zero.
  mask.At(0, 0) = 1, mask.At(1, 0) = 0;
  DomeHeightImage(dome, pairs, mask);
  EXPECT_FLOAT_EQ(dome.At(0, 0), std::sqrt(0.75f));
  EXPECT_FLOAT_EQ(dome.At(1, 0), 0.0f);
  CImageF normals(3);
  // No mask is passed here, so the second pixel, which had no dome height above, still gets a full
  // direction.
  DirectionImage(normals, pairs);
  EXPECT_FLOAT_EQ(normals.At(1, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(normals.At(1, 0, 2), std::sqrt(0.75f));
}

TEST(NormalOpsTest, NormalsOfATiltedPlaneFourWays) {
  CImageF heights(1), n(3);
  // Four columns by three rows leave two interior pixels, (1, 1) and (2, 1), where both neighbours
  // exist in each direction.
  Plane(heights, 4, 3);
  const Vec3 tilt = Unit(-0.5f, -0.25f, 1);
  NormalsFromHeightsBilinear(n, heights);
  ExpectNormal(n, 1, 1, tilt, "bilinear");
  NormalsFromHeightsCross(n, heights);
  ExpectNormal(n, 2, 1, tilt, "cross");
  NormalsFromHeightsCentral(n, heights);
  ExpectNormal(n, 1, 1, tilt, "central");
  // At the left column the central difference sees only one step.
  ExpectNormal(n, 0, 1, Unit(-0.25f, -0.25f, 1), "central edge");
  // The diagonal step counts half towards each axis: 0.5 + 0.75 / 2 = 0.875 and 0.25 + 0.75 / 2 =
  // 0.625.
  NormalsFromHeightsForward(n, heights);
  // dx 0.5, dy 0.25, dd 0.75 with a z term of 2.
  ExpectNormal(n, 0, 0, Unit(-0.875f, -0.625f, 2), "forward");
  // The last column and the last row have no next pixel to step to, so they get the straight-up
  // normal even on a slope.
  ExpectNormal(n, 3, 0, Vec3{0, 0, 1}, "forward, last column");
  ExpectNormal(n, 1, 2, Vec3{0, 0, 1}, "forward, last row");
}

TEST(NormalOpsTest, LightingSpecularAndHeightShading) {
  CImageF normals(3);
  Fill(normals, 2, 1, Vec3{0, 0, 1});
  // A unit vector with a negative z, whose product with the light is below zero; the grey must
  // stop at 0 and not wrap round as a byte.
  normals.At(1, 0, 0) = 0.2182179f, normals.At(1, 0, 1) = -0.4364358f, normals.At(1, 0, 2) = -0.8728716f;
  CImageRGB grey;
  NormalLighting(grey, normals);
  EXPECT_EQ(grey.PixelAt(0, 0)[0], 222);  // 255 x the light's z, 0.8729
  EXPECT_EQ(grey.PixelAt(0, 0)[2], 222);
  EXPECT_EQ(grey.PixelAt(1, 0)[0], 0);  // facing away

  EXPECT_FLOAT_EQ(SpecularValue(1.0f), 140.8f);
  EXPECT_FLOAT_EQ(SpecularValue(-1.0f), 15.36f);
  EXPECT_NEAR(SpecularValue(-0.5f), 2.88f, 1e-5);
  // The expected value is about 3.5e-11, so at half the full alignment the highlight has
  // practically vanished.
  EXPECT_NEAR(SpecularValue(0.5f), 256 * 0.15 * std::pow(0.5, 40), 1e-9);
  // The half vector between the light and the eye reflects the light
  // straight up: t = 1.
  const Vec3 l = ImageLight();
  // Adding the eye direction (0, 0, 1) to the light and scaling to length 1 gives the vector
  // midway between them.
  const Vec3 half = Unit(l.x, l.y, l.z + 1);
  Fill(normals, 1, 1, half);
  CImageRGB shine;
  SpecularImage(shine, normals);
  // 140.8, the value for t = 1, is cut to 140 when stored as a byte.
  EXPECT_EQ(shine.PixelAt(0, 0)[1], 140);

  CImageRGB ramp, shaded;
  Grey(ramp, 3, 3, {0, 64, 128, 0, 64, 128, 0, 64, 128});
  HeightShading(shaded, ramp);
  // Rising to the right by 128 over two pixels: tilted half away from the light.
  EXPECT_EQ(shaded.PixelAt(1, 1)[0], 196);
  // Equal heights have no slope, so even the corner pixel gets the grey of a level surface, 222 as
  // in the lighting case.
  Grey(ramp, 3, 3, {9, 9, 9, 9, 9, 9, 9, 9, 9});
  HeightShading(shaded, ramp);
  EXPECT_EQ(shaded.PixelAt(2, 0)[0], 222);
}

TEST(NormalOpsTest, SamplingOcclusionAndSphereMaps) {
  CImageF image(2);
  image.Resize(2, 2);
  const float values[8] = {0, 100, 10, 200, 20, 300, 30, 400};
  std::copy(values, values + 8, image.Data());
  float out[2];
  // The second channel is traced the same way: 0.75 x 150 + 0.25 x 350 = 200. Each channel must be
  // blended by itself.
  SampleBilinear(image, 0.5f, 0.25f, out);
  EXPECT_FLOAT_EQ(out[0], 10.0f);  // 0.75 (0, 10) + 0.25 (20, 30), halfway across
  EXPECT_FLOAT_EQ(out[1], 200.0f);
  SampleBilinear(image, 9.0f, -3.0f, out);
  // The clamp stops a little short of the last column, so the result is near 10 and not equal to
  // it; the second channel spans ten times the range and gets ten times the tolerance.
  EXPECT_NEAR(out[0], 10.0f, 0.02f);  // clamped to just inside the top right
  EXPECT_NEAR(out[1], 200.0f, 0.2f);

  // A pixel at the bottom of a deep well is occluded in all 64 directions.
  CImageF heights(1);
  heights.Resize(21, 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) heights.At(x, y) = (x == 10 && y == 10) ? 0.0f : 100.0f;
  CImageRGB colour, dark;
  colour.Resize(21, 21);
  // The three channels hold 200, 150 and 100, so a factor applied to the wrong channel would show.
  for (int i = 0; i < 21 * 21 * 3; ++i) colour.mPixels[i] = uint8_t(200 - i % 3 * 50);
  OcclusionDarkening(dark, colour, heights);
  EXPECT_EQ(dark.PixelAt(10, 10)[0], 80);  // 200 x 0.4
  EXPECT_EQ(dark.PixelAt(10, 10)[1], 60);  // 150 x 0.4
  EXPECT_EQ(dark.PixelAt(3, 3)[0], 200);   // on the plateau nothing rises

  CImageRGB env, one;
  env.Resize(3, 3);
  // The 27 bytes all differ and end at 26 x 9 = 234, so a match also proves which pixel was read.
  for (int i = 0; i < 27; ++i) env.mPixels[i] = uint8_t(i * 9);
  CImageF normals(3);
  Fill(normals, 3, 1, Vec3{0, 0, 1});
  normals.At(1, 0, 0) = 1, normals.At(1, 0, 2) = 0;
  normals.At(2, 0, 1) = 1, normals.At(2, 0, 2) = 0;
  SphereMapShading(one, normals, env);
  EXPECT_EQ(one.PixelAt(0, 0)[0], env.PixelAt(1, 1)[0]);  // facing out: the centre
  EXPECT_EQ(one.PixelAt(1, 0)[1], env.PixelAt(2, 1)[1]);  // right: the right edge
  EXPECT_EQ(one.PixelAt(2, 0)[2], env.PixelAt(1, 2)[2]);  // down: the bottom edge

  CImageRGB index, many, other;
  // The index picks an entry of the list for each pixel: 1 takes the second picture, 0 the first,
  // and 5 lies beyond the list of two and gives black.
  Grey(index, 3, 1, {1, 0, 5});
  other.Resize(3, 3);
  for (int i = 0; i < 27; ++i) other.mPixels[i] = uint8_t(250 - i);
  SphereMapShadingIndexed(many, normals, index, {&env, &other});
  EXPECT_EQ(many.PixelAt(0, 0)[0], other.PixelAt(1, 1)[0]);
  EXPECT_EQ(many.PixelAt(1, 0)[0], env.PixelAt(2, 1)[0]);
  EXPECT_EQ(many.PixelAt(2, 0)[0], 0);  // no environment 5
}

TEST(NormalOpsTest, MaskedEditsTurnsAndParallax) {
  CImageF mask(1), vectors(2), normals(3);
  mask.Resize(2, 1);
  // In both edits below a mask of 0 marks the pixels to change and 1 the pixels to keep.
  mask.At(0, 0) = 0, mask.At(1, 0) = 1;
  vectors.Resize(2, 1);
  const float v[4] = {0.25f, -0.5f, 0.75f, 1.0f};
  std::copy(v, v + 4, vectors.Data());
  NegateUnderMask(vectors, mask);
  EXPECT_FLOAT_EQ(vectors.At(0, 0, 0), -0.25f);
  EXPECT_FLOAT_EQ(vectors.At(0, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(vectors.At(1, 0, 0), 0.75f);
  Fill(normals, 2, 1, Vec3{0.6f, 0, 0.8f});
  FlatNormalUnderMask(normals, mask);
  ExpectNormal(normals, 0, 0, Vec3{0, 0, 1}, "flattened");
  ExpectNormal(normals, 1, 0, Vec3{0.6f, 0, 0.8f}, "kept");

  // One turn maps (x, y) to (-y, x) and leaves z alone. The count wraps in both directions: -1
  // equals 3 turns, and 4 equals none.
  const Vec3 t = QuarterTurn(Vec3{1, 2, 3}, 1);
  EXPECT_EQ(t.x, -2);
  EXPECT_EQ(t.y, 1);
  EXPECT_EQ(t.z, 3);
  EXPECT_EQ(QuarterTurn(Vec3{1, 2, 3}, 2).x, -1);
  EXPECT_EQ(QuarterTurn(Vec3{1, 2, 3}, 3).x, 2);
  EXPECT_EQ(QuarterTurn(Vec3{1, 2, 3}, -1).y, -1);
  EXPECT_EQ(QuarterTurn(Vec3{1, 2, 3}, 4).x, 1);

  CImageRGB source, shifted;
  source.Resize(4, 2);
  for (int i = 0; i < 24; ++i) source.mPixels[i] = uint8_t(i * 10);
  CImageF shift(2);
  shift.Resize(4, 2);
  // A shift of 0.5 at depth 1 moves the read by one whole pixel against the shift, so x = 2 reads
  // x = 1.
  for (int i = 0; i < 8; ++i) shift.Data()[2 * i] = 0.5f, shift.Data()[2 * i + 1] = 0;
  shift.At(3, 1, 0) = 5.0f;  // clamped to 1: twice the depth
  // This pixel would read x = -1 and y = 2, outside the picture on both axes, so both must be
  // clamped back to (0, 1).
  shift.At(0, 1, 1) = -0.5f;
  ParallaxShift(shifted, source, shift, 1.0f);
  EXPECT_EQ(shifted.PixelAt(2, 0)[0], source.PixelAt(1, 0)[0]);
  EXPECT_EQ(shifted.PixelAt(0, 0)[0], source.PixelAt(0, 0)[0]);  // clamped at the edge
  EXPECT_EQ(shifted.PixelAt(3, 1)[1], source.PixelAt(1, 1)[1]);
  EXPECT_EQ(shifted.PixelAt(0, 1)[2], source.PixelAt(0, 1)[2]);  // y + 1 is off the picture
}

TEST(NormalOpsTest, EdgeWalksCoverEveryCellOnce) {
  for (int kind = 0; kind < 4; ++kind) {
    int seen[2][3] = {};
    int32_t dx, dy;
    ScanStep(kind, dx, dy);
    // Each line gives a start and a length, and ScanStep gives the step between its cells. The
    // lines must stay inside the 3 x 2 picture, because the counter array has no cells beyond it.
    for (const ScanLine& line : EdgeWalkTable(kind, 3, 2))
      for (int i = 0; i < line.length; ++i) ++seen[line.y + dy * i][line.x + dx * i];
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(seen[y][x], 1) << "kind " << kind << " at " << x << "," << y;
  }
  // A 3 x 2 picture has 3 + 2 - 1 = 4 diagonals. Their lengths 1, 2, 2, 1 add up to its six cells.
  const auto diagonals = EdgeWalkTable(2, 3, 2);
  ASSERT_EQ(diagonals.size(), 4u);
  EXPECT_EQ(diagonals[0].y, 1);
  EXPECT_EQ(diagonals[0].length, 1);
  EXPECT_EQ(diagonals[1].length, 2);
  EXPECT_EQ(diagonals[3].x, 2);
  EXPECT_EQ(diagonals[3].length, 1);
  // Kind 0 has one line for each row and kind 1 one for each column; a kind outside 0 to 3 gives
  // an empty table.
  EXPECT_EQ(EdgeWalkTable(0, 3, 2).size(), 2u);
  EXPECT_EQ(EdgeWalkTable(1, 3, 2).size(), 3u);
  EXPECT_TRUE(EdgeWalkTable(4, 3, 2).empty());
}

TEST(NormalOpsTest, ScanShadingAndRelaxationRecoverASlope) {
  // The plane 0.5 x: its slope along the rows is 0.5 per pixel.
  CImageF normals(3), shade(1);
  Fill(normals, 4, 3, Unit(-0.5f, 0, 1));
  // Every pixel averages four walks. At x = 3 they give 1.5, 0, 0 and 0, whose mean is 0.375.
  ScanShading(shade, normals);
  // From the left 0.5 x, from the right 0.5 x - 1.5, the columns 0: a mean of 0.25 x - 0.375.
  EXPECT_NEAR(shade.At(0, 0), -0.375f, 1e-5);
  EXPECT_NEAR(shade.At(3, 2), 0.375f, 1e-5);
  EXPECT_NEAR(shade.At(1, 1) - shade.At(0, 1), 0.25f, 1e-5);
  ScanShadingDiagonal(shade, normals);
  // Only the direction of the slope is checked for the diagonal walks: heights must rise to the
  // right.
  EXPECT_GT(shade.At(3, 1), shade.At(0, 1));

  CImageF heights(1), mask(1);
  heights.Resize(3, 1);
  heights.At(0, 0) = 0, heights.At(1, 0) = 7, heights.At(2, 0) = 1;
  mask.Resize(3, 1);
  // Here 1 marks the height that may move, the reverse of the masked edits above.
  mask.At(0, 0) = 0, mask.At(1, 0) = 1, mask.At(2, 0) = 0;
  Fill(normals, 3, 1, Unit(-0.5f, 0, 1));
  // Both neighbours agree on the middle height: 0 + 0.5 from the left and 1 - 0.5 from the right,
  // so the starting 7 must settle at 0.5.
  RelaxHeights(heights, normals, mask);
  EXPECT_FLOAT_EQ(heights.At(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(heights.At(2, 0), 1.0f);  // unmasked: kept
}
