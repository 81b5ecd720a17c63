// The intel page's scan request from the player's lander: a fixed encounter
// scans as a raid, a pending intercept as an intercept with no cell chosen;
// and the refinement of the simulation's outcome buckets for its chart.

#include <gtest/gtest.h>

#include <vector>

#include "battle/RBattle.h"
#include "screens/IntelPage.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"

namespace {

class ScanRequest : public ::testing::Test {
 protected:
  void SetUp() override { mSaved = Lander::Live(); }
  void TearDown() override { Lander::Live() = mSaved; }
  Lander mSaved;
};

TEST_F(ScanRequest, AFixedEncounterIsARaidAndAnInterceptChoosesNoCell) {
  Lander& lander = Lander::Live();
  const int selected = GetSelectedCell();
  struct Case {
    int forced;
    bool intercept;
    uint32_t flags;
    int encounter;
  };
  for (const Case& c : {Case{7, false, BF_RAID, 7}, Case{-1, true, BF_INTERCEPT, -1}, Case{12, true, BF_RAID, 12}}) {
    lander.mForcedEnc = c.forced;
    lander.mInterceptArmed = lander.mInterceptTriggered = c.intercept;
    lander.mInterceptResolved = false;
    lander.mState = LANDER_ARRIVED;
    lander.mTargetCell = 40;
    const RBattle request = IntelScanRequest();
    EXPECT_EQ(request.mFlags, c.flags);
    EXPECT_EQ(request.mEncounter, c.encounter);
    EXPECT_EQ(request.mCell, -1);
    EXPECT_EQ(request.mStrength, 0.0f);
    EXPECT_EQ(GetSelectedCell(), selected) << "no cell is selected for a raid or an intercept";
  }
}

TEST(SimulationChart, TwentyOneBucketsRefineToEightyOneAndTheEndsAndMiddleKeepTheirValues) {
  std::vector<float> buckets(21, 0.0f);
  buckets[0] = 2.0f;
  buckets[10] = 3.0f;
  buckets[20] = 5.0f;
  const std::vector<float> v = RefineHistogram(buckets);
  ASSERT_EQ(v.size(), 81u);
  // Smoothing leaves the first, the last and the middle value; doubling
  // keeps the old values at the even positions.
  EXPECT_FLOAT_EQ(v.front(), 2.0f);
  EXPECT_FLOAT_EQ(v.back(), 5.0f);
  EXPECT_FLOAT_EQ(v[40], 3.0f);
  for (float x : v) EXPECT_GE(x, 0.0f);
}

TEST(SimulationChart, ASpikeOffTheMiddleSpreadsByTheSmoothingAndDoublingRules) {
  // One bucket of 4 at index 5: smoothed to 1, 2, 1 at 4 to 6; doubled, the
  // values between become max(0.65 a - 0.15 b, 0.5625 a - 0.0625 b); and so
  // once more.
  std::vector<float> buckets(21, 0.0f);
  buckets[5] = 4.0f;
  const std::vector<float> v = RefineHistogram(buckets);
  ASSERT_EQ(v.size(), 81u);
  const struct {
    int index;
    float value;
  } cases[] = {
      {20, 1.9f},         // the second smoothing of the first doubling's peak
      {19, 1.90109375f},  // a = 1.65 + 1.9, b = 1.059375 + 1.65: the first rule
      {21, 1.90109375f},
      {18, 1.65f},
      {16, 1.059375f},
      {14, 0.46875f},
      {12, 0.109375f},
      {11, 0.0322265625f},  // a = 0.109375, b = 0.46875: the second rule
      {10, 0.0f},
      {40, 0.0f},
      {30, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(v[size_t(c.index)], c.value, 1e-5f) << "value " << c.index;
  // Both smoothings leave the middle value: a spike in the middle bucket
  // keeps its height.
  std::vector<float> middle(21, 0.0f);
  middle[10] = 4.0f;
  const std::vector<float> m = RefineHistogram(middle);
  EXPECT_NEAR(m[40], 4.0f, 1e-5f);
}

}  // namespace
