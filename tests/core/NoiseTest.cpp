#include "core/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/os/CRand.h"

namespace {

// The table as the C runtime sequence from seed 7654567 fills it, row-major,
// with the last column and row repeating the first.
class NoiseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::CSRand(7654567);
    cells.resize(64 * 64);
    for (float& c : cells) c = static_cast<float>(os::CRand()) * 3.0518509e-05f;
    for (int y = 0; y < 64; ++y) cells[y * 64 + 63] = cells[y * 64];
    for (int x = 0; x < 64; ++x) cells[63 * 64 + x] = cells[x];
    InitNoise();
  }
  float Cell(int x, int y) const { return cells[y * 64 + x]; }
  std::vector<float> cells;
};

}  // namespace

TEST_F(NoiseTest, LatticePointsReadTheirCells) {
  EXPECT_EQ(ValueNoise2D(0, 0, false), Cell(0, 0));
  // 63 cells per period of 64: the cell (5, 2) lies at 64 x (5 / 63, 2 / 63).
  EXPECT_NEAR(ValueNoise2D(64.0f * 5 / 63, 64.0f * 2 / 63, false), Cell(5, 2), 1e-5f);
  EXPECT_NEAR(ValueNoise2D(64.0f * 40 / 63, 64.0f * 61 / 63, true), Cell(40, 61), 1e-5f);
}

TEST_F(NoiseTest, ValueNoiseIsPeriodic) {
  EXPECT_EQ(ValueNoise2D(64, 64, false), Cell(0, 0));
  EXPECT_EQ(ValueNoise2D(-32, 0, false), ValueNoise2D(32, 0, false));
  for (float x : {3.7f, 17.25f, 50.5f}) {
    EXPECT_NEAR(ValueNoise2D(x + 128, 9.5f - 64, false), ValueNoise2D(x, 9.5f, false), 1e-5f);
    EXPECT_NEAR(ValueNoise2D(x - 64, 9.5f, true), ValueNoise2D(x, 9.5f, true), 1e-5f);
  }
}

TEST_F(NoiseTest, BlendsBilinearlyAndSmoothsOnRequest) {
  // A quarter of the way from cell 10 to cell 11 along x, on row 0.
  const float x = 64.0f * 10.25f / 63;
  const float a = Cell(10, 0), b = Cell(11, 0);
  EXPECT_NEAR(ValueNoise2D(x, 0, false), a + (b - a) * 0.25f, 1e-5f);
  EXPECT_NEAR(ValueNoise2D(x, 0, true), a + (b - a) * 0.15625f, 1e-5f);  // 0.25^2 x (3 - 0.5)
  // Near the end of the period: columns 62 and 63 with a weight of about 0.99.
  const float g = 63.0f * std::fmod(63.99f / 64.0f, 1.0f);
  const float w = g - 62;
  EXPECT_NEAR(ValueNoise2D(63.99f, 0, false), Cell(62, 0) + (Cell(63, 0) - Cell(62, 0)) * w, 1e-5f);
  // Just below 0 wraps to exactly 1: index clamped to 62, weight 1, which reads column 63.
  EXPECT_NEAR(ValueNoise2D(-1e-9f, 0, false), Cell(63, 0), 1e-6f);
}

TEST_F(NoiseTest, OctavesStayWithinZeroAndOne) {
  float lo = 1, hi = 0;
  for (int j = -40; j < 40; ++j)
    for (int i = -40; i < 40; ++i) {
      const float x = i * 13.7f, y = j * 9.1f;
      for (float v : {ValueNoiseOctaves(x, y), ValueNoiseOctavesD(x, y),
                      ValueNoiseOctavesSmooth(x, y), ValueNoise2D(x, y, false)}) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.3f);  // a field, not a constant
  EXPECT_GT(hi, 0.7f);
}

TEST_F(NoiseTest, OctavesWeighTheirPeriods) {
  // At the origin every octave reads cell (0, 0); the weights sum to just over 1.
  EXPECT_EQ(ValueNoiseOctaves(0, 0), std::min(1.0f, (0.13333334f * Cell(0, 0) +
                                                     0.33333334f * Cell(0, 0)) +
                                                        0.53333336f * Cell(0, 0)));
  EXPECT_NEAR(ValueNoiseOctaves(300, 700), ValueNoiseOctavesD(300, 700), 1e-5f);
  EXPECT_NEAR(ValueNoiseOctaves(1000 + 512, -3), ValueNoiseOctaves(1000, -3 + 512), 1e-4f);
}

TEST_F(NoiseTest, PerlinNoise) {
  for (double x : {-3.0, 0.0, 1.0, 17.0, 300.0})
    for (double y : {-1.0, 0.0, 2.0})
      for (double z : {0.0, 5.0, -256.0}) EXPECT_EQ(PerlinNoise3D(x, y, z), 0.0) << x << y << z;
  // The value the reference implementation gives at this point.
  EXPECT_NEAR(PerlinNoise3D(3.14, 42, 7), 0.13691995878400012, 1e-15);
  // Period 256 in every axis.
  EXPECT_NEAR(PerlinNoise3D(3.14 + 256, 42 - 256, 7 + 512), PerlinNoise3D(3.14, 42, 7), 1e-9);
  double lo = 0, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const double v = PerlinNoise3D(i * 0.137, i * 0.071 - 9, i * 0.013);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -1.1);
  EXPECT_LE(hi, 1.1);
  EXPECT_LT(lo, -0.3);
  EXPECT_GT(hi, 0.3);
}
