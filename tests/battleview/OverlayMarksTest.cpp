// The overlays over and round the units: the aim line's pulse phases, the
// squad icons, the hit flashes and their timers, the glow layers, the
// developer lines' gate, the attacker count's rate and the display anchor
// of units on the field.

#include <gtest/gtest.h>

#include <vector>

#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/view/BattleOverlayIcons.h"
#include "battle/view/BattleOverlays.h"

namespace {

using namespace BattleOverlays;

// Feeds the overlays' small calculations fixed inputs and compares the results with worked
// numbers, then runs attacker counting, anchor updates and flash drawing on real units. For those,
// the fixture puts one player unit and one enemy on the shared battlefield, and each test sets
// targets, flashes or the arena's flag directly before the call under test. The battlefield and
// arena outlive a test, so the teardown clears both.
TEST(OverlayMarksTest, TheAimLineRingsRunAtThreeAndSevenPointSevenSevenSevenOffsetBySerial) {
  struct Case {
    double time;
    int32_t serial;
    float first, second;
  };
  // Only the fraction of each phase is kept. One serial step adds 31.717 to the first ring and
  // 73.313 to the second, so serial 1 at time 0 leaves 0.717 and 0.313.
  const Case cases[] = {
      {0.0, 1, 0.717f, 0.313f},     // the serial's offsets alone
      {0.1, 0, 0.3f, 0.7777f},      // the time's rates alone
      {0.5, 2, 0.934f, 0.5145f},    // 1.5 + 63.434 and 3.8885 + 146.626
  };
  for (const Case& c : cases) {
    const AimPhases p = AimLinePhases(c.time, c.serial);
    EXPECT_NEAR(p.first, c.first, 1e-4f) << c.time << " " << c.serial;
    EXPECT_NEAR(p.second, c.second, 1e-4f) << c.time << " " << c.serial;
  }
}

TEST(OverlayMarksTest, SquadIconsAreFiveFiveNineForLargeKindsAndFadeWithDistance) {
  EXPECT_EQ(SquadIconFor(true, false, 10.0f).icon, 559);
  EXPECT_EQ(SquadIconFor(false, false, 10.0f).icon, 556);
  const SquadIconLook nearOther = SquadIconFor(false, false, 10.0f);
  // Same kind and distance as nearOther, so only the second flag can account for the difference in
  // alpha and colour.
  const SquadIconLook nearShared = SquadIconFor(false, true, 10.0f);
  const SquadIconLook far = SquadIconFor(false, false, 200.0f);
  EXPECT_GT(nearShared.alpha, nearOther.alpha) << "the focused squad's icons stand out";
  EXPECT_NE(nearShared.colour, nearOther.colour);
  EXPECT_LT(far.alpha, nearOther.alpha);
  EXPECT_GT(far.alpha, 0) << "a far icon still shows";
}

TEST(OverlayMarksTest, TheHitFlashGrowsWithItsTimerAndTheTimersRunAtSixAndOneAndAHalf) {
  // f = 1 on a large walker: (0.2 + 1) x 4, raised 2, strength 0.5.
  HitFlashLook look = HitFlashFor(1.0f, true, false);
  EXPECT_FLOAT_EQ(look.size, 4.8f);
  EXPECT_FLOAT_EQ(look.lift, 2.0f);
  EXPECT_FLOAT_EQ(look.towardCamera, 1.2f);
  EXPECT_FLOAT_EQ(look.strength, 0.5f);
  // f = 0.5 on a small flyer: (0.05 + 1) x 2, raised 1.
  look = HitFlashFor(0.5f, false, true);
  // The timer enters the size squared, 0.2 x 0.5 x 0.5 = 0.05, but the strength linearly, 0.5 x
  // 0.5 = 0.25.
  EXPECT_FLOAT_EQ(look.size, 2.1f);
  EXPECT_FLOAT_EQ(look.lift, 1.0f);
  EXPECT_FLOAT_EQ(look.strength, 0.25f);

  float f = 1.0f, g = 1.0f;
  StepHitFlashes(f, g, 0.1f);
  EXPECT_NEAR(f, 0.4f, 1e-6f);
  EXPECT_NEAR(g, 0.85f, 1e-6f);
  // The step overshoots both timers (0.4 - 6 and 0.85 - 1.5), so they must stop at exactly 0 and
  // not go negative.
  StepHitFlashes(f, g, 1.0f);
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(g, 0.0f);
}

TEST(OverlayMarksTest, GlowLayersWidenByAFifthAndFadeSixteenEightTwo) {
  // Each layer adds a fifth of the first size, not of the one before: 6 x 1.4 = 8.4, where
  // compounding would give 8.64.
  const float sizes[] = {6.0f, 7.2f, 8.4f};
  const int alphas[] = {16, 8, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(GlowLayerOf(i).size, sizes[i]) << i;
    EXPECT_EQ(GlowLayerOf(i).alpha, alphas[i]) << i;
  }
}

TEST(OverlayMarksTest, DeveloperLinesNeedTheOptionOffItsDefaultAndSpeedLevelOne) {
  EXPECT_FALSE(MapDebugShown(1, 1)) << "option 35 at its default 1";
  EXPECT_TRUE(MapDebugShown(0, 1));
  EXPECT_FALSE(MapDebugShown(0, 2));
  // Level 0 hides the lines just as level 2 does, so the level is matched exactly and is not a
  // threshold.
  EXPECT_FALSE(MapDebugShown(0, 0));
}

class OverlayUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RBattlefield* field = RBattlefield::Get();
    mPlayer = new RActor(2, nullptr);
    mEnemy = new RActor(2, nullptr);
    mEnemy->mEnemy = true;
    for (RActor* u : {mPlayer, mEnemy}) {
      u->mGroupRole = 0;
      field->AddActor(u);
    }
  }
  // Clearing the actors ends the life of both units, so their raw pointers must not be used after
  // this.
  void TearDown() override {
    RArena::Get()->mSimulationFlag = 0;
    RBattlefield::Get()->ClearActors();
  }
  RActor* mPlayer = nullptr;
  RActor* mEnemy = nullptr;  // the battlefield owns both
};

TEST_F(OverlayUnitsTest, AttackersAreCountedAtMostTwiceASecond) {
  mPlayer->mBrain->mTarget = mEnemy;
  ASSERT_TRUE(CountAttackers(100.1));
  EXPECT_EQ(AttackersOf(mEnemy), 1);
  mEnemy->mBrain->mTarget = mPlayer;
  EXPECT_FALSE(CountAttackers(100.4)) << "the same half second";
  EXPECT_EQ(AttackersOf(mPlayer), 0);
  // Only 0.4 s after the first count, yet it runs: time is cut into fixed half seconds (100.1 and
  // 100.4 in one, 100.5 in the next), not measured from the last count.
  EXPECT_TRUE(CountAttackers(100.5));
  EXPECT_EQ(AttackersOf(mPlayer), 1);
}

TEST_F(OverlayUnitsTest, AnUnsetAnchorSnapsHalfAUnitAboveAndAnEnemysTakesThePoint) {
  const Vec3 p = mPlayer->Position(), e = mEnemy->Position();
  // An x below -1000 marks the anchor as unset. A set anchor close to its unit would ease toward
  // it instead of snapping.
  ASSERT_LT(mPlayer->mVisual->mDisplayAnchor.x, -1000.0f) << "unset at the start";
  UpdateDisplayAnchor(mPlayer);
  UpdateDisplayAnchor(mEnemy);
  EXPECT_FLOAT_EQ(mPlayer->mVisual->mDisplayAnchor.x, p.x);
  EXPECT_FLOAT_EQ(mPlayer->mVisual->mDisplayAnchor.z, p.z + 0.5f);
  EXPECT_FLOAT_EQ(mEnemy->mVisual->mDisplayAnchor.z, e.z);
}

TEST_F(OverlayUnitsTest, InASimulationTheHitFlashesAreNotCountedDown) {
  mPlayer->mVisual->mFlash = 1.0f;
  mPlayer->mVisual->mCastFlash = 1.0f;
  RArena::Get()->mSimulationFlag = 1;
  RenderHitFlashes();
  EXPECT_EQ(mPlayer->mVisual->mFlash, 1.0f);
  EXPECT_EQ(mPlayer->mVisual->mCastFlash, 1.0f);
}

}  // namespace
