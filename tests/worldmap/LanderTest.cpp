// The lander's trip: launch, take-off, travel and arrival, the intercept
// hold, the end of a trip and the speed rule.

#include <cmath>

#include "WorldFixture.h"
#include "app/clock/GameClock.h"

using namespace worldtest;

namespace {
class LanderTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Seven steps is the farthest that travel bits 0x3 reach, so the target is explored and still
    // gives a long path.
    mTarget = At(kHomeX, kHomeY + 7);
    mEncounter = AddSite(mTarget);
    // The campaign is built after the site is added, so that its reach pass already finds the site
    // on its cell.
    Campaign(0x3);
  }
  // The tests work on the one live lander that the game code also uses, and may set its fields
  // directly to skip earlier phases of a trip.
  static Lander& L() { return Lander::Live(); }
  // A straight path of the given length.
  static void StraightPath(float length) {
    PathPoint a, b;
    b.mY = length;
    L().mPath = {a, b};
    L().mLength = length;
    L().mProgress = 0.0f;
    L().mState = LANDER_TRAVELLING;
  }
  int32_t mTarget = -1, mEncounter = -1;
};
}  // namespace

TEST_F(LanderTest, ATripTakesItsLengthOver160DaysAndStopsAtTheEnd) {
  L().Launch(mTarget);
  EXPECT_EQ(L().mState, LANDER_LAUNCHING);
  EXPECT_EQ(L().mTargetCell, mTarget);
  ASSERT_EQ(L().mPath.size(), 29u);  // seven hops
  // The trip runs from home to the target, whereas BuildPath on the map lists the target first, so
  // Launch has to turn the path round.
  EXPECT_EQ(L().mPath.front().mCell, Map().HomeCellIndex());
  EXPECT_EQ(L().mPath.back().mCell, mTarget);
  const float length = L().mLength;
  EXPECT_GT(length, 100.0f);
  EXPECT_FLOAT_EQ(L().TimeToArrival(), length / 160.0f);
  L().TakeOff();
  ASSERT_EQ(L().mState, LANDER_TRAVELLING);
  int steps = 0;
  // The cap of 100 steps ends the loop with a failed check if the lander never arrives. Half a day
  // at 160 units a day moves it 80 units.
  while (L().mState == LANDER_TRAVELLING && steps < 100) {
    ++steps;
    L().Travel(0.5f);
    // The progress is compared only while still in flight, since the last step is cut to the
    // path's length and need not be a multiple of 80.
    if (L().mState == LANDER_TRAVELLING) EXPECT_FLOAT_EQ(L().mProgress, 80.0f * steps);
  }
  EXPECT_EQ(L().mState, LANDER_ARRIVED);
  EXPECT_EQ(steps, static_cast<int>(std::ceil(length / 80.0f)));
  EXPECT_FLOAT_EQ(L().mProgress, length);
  EXPECT_EQ(mLinks.mArrivals, 1);
  // Travel after the arrival must do nothing, or the arrival would be handed to the links a second
  // time.
  L().Travel(0.5f);
  EXPECT_EQ(mLinks.mArrivals, 1);
}

TEST_F(LanderTest, TakeOffNeedsAnExploredTarget) {
  // Without a launch there is nothing to take off, and the lander stays home.
  L().TakeOff();
  EXPECT_EQ(L().mState, LANDER_HOME);
  // Twelve steps lie beyond the seven of bits 0x3. Launch accepts the site all the same; it is
  // TakeOff that refuses and leaves the lander in the launching state.
  const int32_t far = At(kHomeX, kHomeY + 12);
  AddSite(far);
  L().Launch(far);
  L().TakeOff();
  EXPECT_EQ(L().mState, LANDER_LAUNCHING);
  // A cell without an encounter is no target.
  L().Launch(At(kHomeX, kHomeY + 2));
  EXPECT_EQ(L().mTargetCell, -1);
  L().SetTargetCell(mTarget);
  EXPECT_EQ(L().mTargetCell, mTarget);
  // SetTargetCell follows the same rule as Launch: a cell without an encounter clears the earlier
  // target instead of keeping it.
  L().SetTargetCell(At(kHomeX, kHomeY + 2));
  EXPECT_EQ(L().mTargetCell, -1);
}

TEST_F(LanderTest, AnEncounterFoughtWhereItStandsArrivesAtOnce) {
  mTable.mRows[mEncounter].flags = 1;
  L().Launch(mTarget);
  EXPECT_TRUE(L().mPath.empty());
  EXPECT_FLOAT_EQ(L().mLength, 0.0f);
  // There is no path to travel, so TakeOff goes straight to the arrival and reports it once,
  // without a call to Travel.
  L().TakeOff();
  EXPECT_EQ(L().mState, LANDER_ARRIVED);
  EXPECT_EQ(mLinks.mArrivals, 1);
  // An empty path places the lander at home.
  const MapPoint at = L().PositionAt(17.0f);
  EXPECT_FLOAT_EQ(at.u, Map().CellPlanePos(Map().HomeCellIndex()).u);
  EXPECT_FLOAT_EQ(at.v, Map().CellPlanePos(Map().HomeCellIndex()).v);
}

TEST_F(LanderTest, AnArmedInterceptHoldsTheLanderUntilResolved) {
  StraightPath(400.0f);
  L().ArmIntercept();
  // The intercept lies at half the length, 400 / 2 = 200.
  EXPECT_FLOAT_EQ(L().mInterceptAt, 200.0f);
  EXPECT_FLOAT_EQ(L().mInterceptPos[1], 400.0f);  // the first point past 200
  L().Travel(1.0f);
  EXPECT_FLOAT_EQ(L().mProgress, 160.0f);
  L().Travel(1.0f);
  // The second day would bring the lander to 320, but the step is cut at the intercept. It then
  // holds there, and the report goes out once, however many days pass.
  EXPECT_FLOAT_EQ(L().mProgress, 200.0f);
  EXPECT_TRUE(L().IsIntercepted());
  L().Travel(1.0f);
  EXPECT_FLOAT_EQ(L().mProgress, 200.0f);
  EXPECT_EQ(mLinks.mIntercepts, 1);
  L().ResolveIntercept();
  EXPECT_FALSE(L().IsIntercepted());
  L().Travel(1.0f);
  // Once resolved, travel goes on from the hold point: 200 + 160 = 360. The day after would give
  // 520 and is cut to 400.
  EXPECT_FLOAT_EQ(L().mProgress, 360.0f);
  L().Travel(1.0f);
  EXPECT_EQ(L().mState, LANDER_ARRIVED);
  EXPECT_FLOAT_EQ(L().GetProgress(), 400.0f);
  // The field can hold a value past the end, and GetProgress limits it on reading.
  L().mProgress = 450.0f;
  EXPECT_FLOAT_EQ(L().GetProgress(), 400.0f);
}

TEST_F(LanderTest, ANewTripClearsTheInterceptOfTheLastOne) {
  StraightPath(400.0f);
  L().ArmIntercept();
  // Two days would cover 320 units, which is past the intercept at 200, so one long step has to
  // trigger it too.
  L().Travel(2.0f);
  ASSERT_TRUE(L().mInterceptTriggered);
  L().Launch(mTarget);
  EXPECT_FALSE(L().mInterceptArmed);
  EXPECT_FALSE(L().mInterceptTriggered);
  EXPECT_FALSE(L().mInterceptResolved);
  EXPECT_FLOAT_EQ(L().mInterceptAt, 0.0f);
}

TEST_F(LanderTest, EndingATripKeepsTheTargetAndClearsTheQueue) {
  L().Launch(mTarget);
  L().TakeOff();
  L().mForcedEnc = 7;
  L().EndTrip();
  EXPECT_EQ(L().mState, LANDER_HOME);
  // The target outlives the trip. Only the forced encounter and the waiting queue are dropped.
  EXPECT_EQ(L().mTargetCell, mTarget);
  EXPECT_EQ(L().mForcedEnc, -1);
  EXPECT_EQ(mLinks.mCleared, 1);
  // While a lander message waits the goto is ignored; a negative cell ends the trip.
  mLinks.mBusy = true;
  LanderGoto(mTarget);
  EXPECT_EQ(L().mState, LANDER_HOME);
  mLinks.mBusy = false;
  LanderGoto(mTarget);
  EXPECT_EQ(L().mState, LANDER_LAUNCHING);
  LanderGoto(-1);
  EXPECT_EQ(L().mState, LANDER_HOME);
}

// A step that brings the progress exactly to the length arrives.
TEST_F(LanderTest, AStepOntoTheLengthArrives) {
  StraightPath(40.0f);
  // An eighth of a day is exactly 20 units and has no rounding error, so the second step meets the
  // length exactly and checks that equality counts as arrived.
  L().Travel(0.125f);  // 20 of 40
  EXPECT_EQ(L().mState, LANDER_TRAVELLING);
  L().Travel(0.125f);  // 40 of 40
  EXPECT_EQ(L().mState, LANDER_ARRIVED);
  EXPECT_FLOAT_EQ(L().mProgress, 40.0f);
  EXPECT_EQ(mLinks.mArrivals, 1);
}

// With keep set a goto launches only for another target, or from home.
TEST_F(LanderTest, AKeptGotoLaunchesOnlyForAnotherTargetOrFromHome) {
  const int32_t other = At(kHomeX, kHomeY + 3);
  AddSite(other);
  // The campaign is rebuilt so that the new site, three steps out, is taken into the reach.
  Campaign(0x3);
  L().Launch(mTarget);
  L().TakeOff();
  L().Travel(0.125f);
  ASSERT_EQ(L().mState, LANDER_TRAVELLING);
  LanderGoto(mTarget, true);
  EXPECT_EQ(L().mState, LANDER_TRAVELLING) << "the same target: the trip goes on";
  // A relaunch would have set the progress back, so the unchanged 20 units show that the trip was
  // left alone.
  EXPECT_FLOAT_EQ(L().mProgress, 20.0f);
  LanderGoto(other, true);
  EXPECT_EQ(L().mState, LANDER_LAUNCHING);
  EXPECT_EQ(L().mTargetCell, other);
  // EndTrip keeps the target, so the next goto names the same cell as before and launches only
  // because the lander is home.
  L().EndTrip();
  ASSERT_EQ(L().mTargetCell, other);
  LanderGoto(other, true);
  EXPECT_EQ(L().mState, LANDER_LAUNCHING) << "from home the same target launches";
}

TEST_F(LanderTest, TheSpeedRuleActsOnlyWithAutoFastLander) {
  L().Launch(mTarget);
  GameClock::SetSpeedLevel(2);
  L().TakeOff();
  EXPECT_EQ(GameClock::SpeedLevel(), 2);
  L().EndTrip();
  mLinks.mAutoFast = true;
  L().Launch(mTarget);
  L().TakeOff();
  // With the option on, take-off raises the speed to 5 and the end of the trip sets 3. It does not
  // return to the 2 that was set before.
  EXPECT_EQ(GameClock::SpeedLevel(), 5);
  L().EndTrip();
  EXPECT_EQ(GameClock::SpeedLevel(), 3);
  // The clock is static and outlives the test, so the level is set to 1 and the raised speed
  // doesn't carry over into later tests.
  GameClock::SetSpeedLevel(1);
}
