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

}  // namespace
