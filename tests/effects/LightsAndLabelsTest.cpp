// The transient light slots and the world labels: claiming and flashing
// lights, the frame's light vectors, label lifetimes and placement.

#include <gtest/gtest.h>

#include "effects/labels/WorldLabels.h"
#include "effects/lights/TransientLights.h"
#include "terrain/GenCtx.h"

namespace {

// Gives each light test an empty set of slots. The slots live in one shared TransientLights
// object, so they are reset both before and after a test; otherwise a light claimed in one test
// would shift the slot numbers expected in the next. Tests claim and set up slots, call Frame to
// run Compute, then read the slot itself or the two arrays Compute filled.
class Lights : public ::testing::Test {
 protected:
  void SetUp() override {
    TransientLights::SetCurrentState(0);
    TransientLights::Get().ResetAll();
  }
  void TearDown() override { TransientLights::Get().ResetAll(); }
  // Sets only the time and the frame's length; the other LightFrame fields keep their defaults.
  // Tests that need flags or a ground height build their own LightFrame.
  void Frame(float t, float dt) {
    LightFrame f;
    f.mTime = t;
    f.mFrameDelta = dt;
    TransientLights::Get().Compute(f, mPositions, mColours);
  }
  // One row per slot: x, y, z and then 1 / radius, not the radius. The colour rows are already
  // scaled by intensity.
  float mPositions[8][4];
  float mColours[8][4];
};

TEST_F(Lights, AFlashRisesAndFadesOverASecond) {
  TransientLights& lights = TransientLights::Get();
  const int slot = lights.Spawn(Vec3(0, 0, 0), 2.0f, 0xFFFFFFFFu);
  ASSERT_EQ(slot, 0);
  EXPECT_FLOAT_EQ(lights.Slot(slot).mPosition.z, 8.0f);
  EXPECT_FLOAT_EQ(lights.Slot(slot).mRadius, 24.0f);
  Frame(0.0f, 0.5f);
  // Half a second in, the intensity is 0.5 squared, and the light has climbed 2.5 from its
  // starting height of 8.
  EXPECT_FLOAT_EQ(lights.Slot(slot).mIntensity, 0.25f);
  EXPECT_FLOAT_EQ(lights.Slot(slot).mPosition.z, 10.5f);
  // The age is now 0.5 + 0.51 = 1.01 s, just past the one-second life, so the slot is given up
  // without a Release.
  Frame(0.5f, 0.51f);
  EXPECT_FALSE(lights.Slot(slot).mActive);
}

TEST_F(Lights, ASearchTakesItsTagFirstThenAnUntaggedSlot) {
  TransientLights& lights = TransientLights::Get();
  lights.TagSlots(1, 2);
  // FindFree also claims the slot it returns, which is why the same call gives 0 and then 1.
  EXPECT_EQ(lights.FindFree(1), 0);
  EXPECT_EQ(lights.FindFree(1), 1);
  EXPECT_EQ(lights.FindFree(1), 2) << "both tag-1 slots busy: the first untagged";
  // Borrowing an untagged slot does not tag it, so once released it is open to any tag again.
  EXPECT_EQ(lights.Slot(2).mTag, -1);
  // No slot has tag 2, so the search goes straight to the untagged ones and uses up 3 to 7, the
  // last of the eight.
  for (int i = 3; i < 8; ++i) EXPECT_EQ(lights.FindFree(2), i);
  EXPECT_EQ(lights.FindFree(2), -1);
  // With all slots busy Spawn returns -1 and lights nothing. Release accepts that -1, so a caller
  // can pass the result on unchecked.
  EXPECT_EQ(lights.Spawn(Vec3(0, 0, 0), 1.0f, 0), -1);
  lights.Release(-1);  // nothing
  lights.Release(4);
  EXPECT_EQ(lights.FindFree(0), 4);
}

TEST_F(Lights, InactiveSlotsAndAnIdleCircleUploadBlack) {
  TransientLights& lights = TransientLights::Get();
  const int slot = lights.FindFree(0);
  lights.Set(slot, Vec3(10, 10, 0), 5.0f, 0xFFFF0000u, 1.0f);
  Frame(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(mPositions[1][3], 1.0f) << "inactive: radius 1";
  EXPECT_FLOAT_EQ(mColours[1][0], 0.0f);
  EXPECT_FLOAT_EQ(mPositions[slot][3], 0.2f);
  EXPECT_GT(mColours[slot][0], 0.0f);
  EXPECT_FLOAT_EQ(mColours[slot][1], 0.0f);
  // The circling city light is dark without the mode flag, red and steady with it.
  const int circle = lights.FindFree(0);
  lights.SetBehaviour(circle, LB_CITY_CIRCLING);
  LightFrame f;
  f.mTime = 0.0f;
  // Set for both Compute calls, so the mode flag is the only thing that changes between dark and
  // lit.
  f.mPlayerFlag12 = true;
  lights.Compute(f, mPositions, mColours);
  EXPECT_FLOAT_EQ(mColours[circle][0], 0.0f);
  f.mModeFlag = true;
  lights.Compute(f, mPositions, mColours);
  EXPECT_FLOAT_EQ(mColours[circle][0], 7.0f * 0.54f) << "no flicker: f = (0, 0, 0, 1), k = 3 + 4";
  EXPECT_FLOAT_EQ(mPositions[circle][1], 90.0f + 14.61f) << "cos 0 along y from the centre";
  EXPECT_FLOAT_EQ(mPositions[circle][3], 1.0f / 14.44f);
}

TEST_F(Lights, StructureLightsTakeTheLocationsSetsAboveTheGround) {
  LookRecord bunker, land;
  // Three different channel values, and different radii below, show which set and which channel
  // each light took.
  bunker.Colour[0] = 0.5f, bunker.Colour[1] = 0.25f, bunker.Colour[2] = 1.0f;
  bunker.Height = 3.0f, bunker.Radius = 20.0f, bunker.Intensity = 2.0f;
  land.Height = 9.0f, land.Radius = 40.0f, land.Intensity = 1.0f;
  TransientLights::SetMapParams(bunker, land);
  TransientLights& lights = TransientLights::Get();
  const int main = lights.FindFree(0);
  const int ambient = lights.FindFree(0);
  // Set gives radius 1 and colour 0, so the values checked below can only have come from the map's
  // sets through the behaviour.
  lights.Set(main, Vec3(10, 10, 0), 1.0f, 0, 1.0f);
  lights.Set(ambient, Vec3(20, 10, 0), 1.0f, 0, 1.0f);
  lights.SetBehaviour(main, LB_MAIN_STRUCTURE);
  lights.SetBehaviour(ambient, LB_SECONDARY_STRUCTURE);
  LightFrame f;
  // The ground is 1 high under the main light and 2 under the other, so the heights centre on 1 +
  // 3 = 4 and 2 + 9 = 11. Swapped sets would give 10 and 5, outside the 1.5 allowed.
  f.mGroundHeight = [](float x, float) { return x * 0.1f; };
  TransientLights::Get().Compute(f, mPositions, mColours);
  EXPECT_FLOAT_EQ(mPositions[main][3], 1.0f / 20.0f);
  EXPECT_FLOAT_EQ(mPositions[ambient][3], 1.0f / 40.0f);
  // Flicker moves a light by at most 1.5 up or down around ground + height.
  EXPECT_NEAR(mPositions[main][2], 1.0f + 3.0f, 1.5f);
  EXPECT_NEAR(mPositions[ambient][2], 2.0f + 9.0f, 1.5f);
  EXPECT_GT(mColours[main][2], mColours[main][0]) << "the bunker colour, blue over red";
  // Flicker scales all channels alike, so the 0.5 to 0.25 ratio of red to green holds whatever the
  // brightness.
  EXPECT_FLOAT_EQ(mColours[main][1] * 2.0f, mColours[main][0]);
}

TEST(WorldLabelsTest, LabelsExpireByTheirKind) {
  WorldLabels labels;
  // Constructing a WorldLabels makes it the current one that Get returns.
  EXPECT_EQ(WorldLabels::Get(), &labels);
  labels.Add(1, Vec3(0, 0, 0), "short", 1, 0, 0xFFFFFFFFu);
  labels.Add(1, Vec3(0, 0, 0), "long", 1, 1, 0xFFFFFFFFu);
  labels.Add(1, Vec3(0, 0, 0), "BREAK", 1, 2, 0xFF88CCFFu);
  labels.Step(0.5f, 3);
  EXPECT_EQ(labels.List(1).size(), 3u) << "a label whose age equals its life stays a frame";
  labels.Step(0.01f, 3);
  EXPECT_EQ(labels.List(1).size(), 2u);
  // The total age is 2.01 s, past the 2 s life that kinds 1 and 2 share; kind 0 went at 0.51 s,
  // past its 0.5 s.
  labels.Step(1.5f, 3);
  EXPECT_EQ(labels.List(1).size(), 0u);
  labels.Add(0, Vec3(0, 0, 0), "x", 0, 0, 0);
  // No time passes, so the label goes because of the second argument alone, not its age.
  labels.Step(0.0f, 1);
  EXPECT_TRUE(labels.List(0).empty()) << "effects frozen: all go";
  WorldLabels::SetSimulating(true);
  labels.AddFlat(1, 2, "Door Locked", 1, 0xFFFFFFFFu);
  EXPECT_TRUE(labels.List(1).empty());
  // The flag is static and outlives this object; left on, it would stop later tests from adding
  // labels.
  WorldLabels::SetSimulating(false);
  labels.AddFlat(1, 2, "Door Locked", 1, 0xFFFFFFFFu);
  ASSERT_EQ(labels.List(1).size(), 1u);
  // AddFlat takes only x and y and places the label at height 1.
  EXPECT_FLOAT_EQ(labels.List(1).front().mAnchor.z, 1.0f);
}

TEST(WorldLabelsTest, EveryKindIsPlacedTheBreakTextToo) {
  WorldLabel label;
  label.mKind = 2;
  label.mAge = 1.0f;  // half of 2 s
  const LabelPose pose = PoseOf(label);
  // At half its life the alpha is 255 x (1 - 0.5^4) = 239.06, cut to 239, so a label stays nearly
  // solid until late in its life.
  EXPECT_EQ(pose.mAlpha, int(255.0f * (1.0f - 0.0625f)));
  EXPECT_FLOAT_EQ(pose.mDy, 0.75f);
  EXPECT_EQ(pose.mFont, 8);
  label.mKind = 0;
  // Half of the short kind's 0.5 s life. The jitter's sign picks the side the label drifts to, and
  // the height comes to 1 - 0.15 = 0.85.
  label.mAge = 0.25f;
  label.mJitterX = -1.0f;
  label.mJitterY = 1.0f;
  const LabelPose arc = PoseOf(label);
  EXPECT_FLOAT_EQ(arc.mDx, -0.25f);
  EXPECT_FLOAT_EQ(arc.mDy, 2.0f * 0.5f - 0.6f * 0.25f);
}

TEST(WorldLabelsTest, DisplayNumbersRoundDownByTheirSize) {
  const struct {
    // Larger numbers are cut more coarsely: 1234 loses 234, 137 loses 12, and 7 is kept whole.
    // Values already round, such as 1500 and 100, must not change.
    int in, out;
  } cases[] = {{1500, 1500}, {1234, 1000}, {137, 125}, {13, 10}, {7, 7}, {100, 100}};
  for (const auto& c : cases) {
    int n = c.in;
    // Rounds its argument in place, hence the copy of the const case.
    RoundDisplayNumber(n);
    EXPECT_EQ(n, c.out) << c.in;
  }
}

}  // namespace
