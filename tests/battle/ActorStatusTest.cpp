// The per-frame status of a unit: self-repair, drains of health, armour and
// shield, and a leader deploying and recalling its followers.

#include <gtest/gtest.h>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/BattleFixture.h"
#include "battle/CritterClass.h"

namespace {

using battletest::BattleTest;

// The tests write stats and fields straight into units, run UpdateStatus for a given number of
// seconds and read the fields back. A stat set by hand lasts for one update, so it has to be set
// again before the next. Followers adds a leader with two followers, linked both ways through
// mGroup.
class ActorStatus : public BattleTest {};

TEST_F(ActorStatus, DrainsTakeTheirRatePerSecond) {
  RActor* u = Add(1, Vec3(1, 1, 0), 90.0f);
  u->mArmourDurability = 10.0f;
  u->mShield = 6.0f;
  SetStat(u, AS_HEALTH_DRAIN, 8.0f);
  SetStat(u, AS_ARMOUR_DRAIN, 30.0f);
  SetStat(u, AS_SHIELD_DRAIN, 4.0f);
  u->UpdateStatus(0.25f);
  EXPECT_FLOAT_EQ(u->mHealth, 88.0f);
  EXPECT_FLOAT_EQ(u->mArmourDurability, 2.5f);
  EXPECT_FLOAT_EQ(u->mShield, 5.0f);
  // The drains now ask for 7.5 and 10 where 2.5 and 5 are left, so both values must stop at 0.
  SetStat(u, AS_ARMOUR_DRAIN, 30.0f);
  SetStat(u, AS_SHIELD_DRAIN, 40.0f);
  u->UpdateStatus(0.25f);
  EXPECT_FLOAT_EQ(u->mArmourDurability, 0.0f) << "not below 0";
  EXPECT_FLOAT_EQ(u->mShield, 0.0f);
}

TEST_F(ActorStatus, SelfRepairSpendsItsPool) {
  RActor* u = Add(2, Vec3(1, 1, 0), 50.0f);
  u->mKindFlags |= CF_REGEN;
  u->mHealthMax = 200.0f;
  // The pool counts percent of mHealthMax: 0.5 of it heals 200 x 0.005 = 1, and the remaining 0.25
  // heals 0.5.
  u->mHealPool = 0.75f;
  u->UpdateStatus(0.1f);  // 0.5 % of 200
  EXPECT_FLOAT_EQ(u->mHealth, 51.0f);
  EXPECT_FLOAT_EQ(u->mHealPool, 0.25f);
  u->UpdateStatus(0.1f);  // what is left: 0.25 %
  EXPECT_FLOAT_EQ(u->mHealth, 51.5f);
  EXPECT_FLOAT_EQ(u->mHealPool, 0.0f);
  u->UpdateStatus(0.1f);
  EXPECT_FLOAT_EQ(u->mHealth, 51.5f);
}

class Followers : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    leader = Add(2, Vec3(40, 30, 0), 70.0f, 0);
    decoy = Add(2, Vec3(5, 5, 0), 100.0f, 1);
    twin = Add(2, Vec3(6, 6, 0), 100.0f, 2);
    decoy->mInactive = twin->mInactive = true;
    leader->mGroup[1] = decoy;
    leader->mGroup[2] = twin;
    // Slot 0 of a follower points to its leader, while the leader's slots 1 and 2 decide which
    // deploy stat moves which follower.
    decoy->mGroup[0] = twin->mGroup[0] = leader;
  }
  RActor *leader, *decoy, *twin;
};

TEST_F(Followers, DeployedByTheLeadersStatsAndRecalledWithout) {
  SetStat(leader, AS_DEPLOY_FIRST, 1.0f);
  leader->UpdateStatus(0.1f);
  EXPECT_FALSE(decoy->mInactive);
  EXPECT_TRUE(twin->mInactive);
  EXPECT_FLOAT_EQ(decoy->mHealth, 1.0f) << "a decoy comes with 1 health";
  EXPECT_FLOAT_EQ(decoy->mBrain->mReplanTimer, 0.5f);
  const Vec3 at = decoy->Position();
  EXPECT_NEAR(at.x, 40.0f, 6.01f);
  EXPECT_NEAR(at.y, 30.0f, 6.01f);

  // A value below 1 is enough to deploy.
  SetStat(leader, AS_DEPLOY_SECOND, 0.9f);
  leader->UpdateStatus(0.1f);  // the first stat is gone now
  EXPECT_TRUE(decoy->mInactive);
  EXPECT_FALSE(twin->mInactive);
  EXPECT_FLOAT_EQ(twin->mHealth, 70.0f) << "the second comes with the leader's health";
}

// Each follower checks its leader in its own update, and only the one in slot 1 withdraws.
TEST_F(Followers, AFirstFollowerGoesWhenItsLeaderDies) {
  decoy->mInactive = twin->mInactive = false;
  leader->mAlive = false;
  decoy->UpdateStatus(0.1f);
  twin->UpdateStatus(0.1f);
  EXPECT_TRUE(decoy->mInactive);
  EXPECT_FALSE(twin->mInactive);
}

}  // namespace
