// The weapon's fire state and the deeds: first-shot delay, the minigun's
// spin-up, ammunition with the developer switch on and off, visibility and
// the ranges it scales, instant hits that miss, and the deed planner.

#include <cmath>

#include "FightFixture.h"
#include "battle/TargetChoice.h"
#include "effects/weapons/VecOps.h"

namespace {

using fighttest::FightTest;

TEST_F(FightTest, ANewWeaponWaitsATenthToAFifthOfASecondBeforeItsFirstShot) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  for (int i = 0; i < 20; ++i) {
    DeedWeapon* d = Arm(u, "Rifle");
    EXPECT_GE(d->mState.mCooldown, 0.1f);
    EXPECT_LE(d->mState.mCooldown, 0.2f);
    EXPECT_FALSE(d->IsReady());
  }
}

TEST_F(FightTest, TheMinigunFiresOnlyOnceItsCooldownIsPreShootBelowZero) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  Add(2, Vec3(20, 0, 0));
  WeaponState& w = Arm(u, "Spinner")->mState;
  w.mCooldown = 0.0f;
  w.SetShot(Vec3(0, 0, 1), Vec3(20, 0, 1));
  w.PullTrigger();
  // Each step of 0.2 s: the first spins up (cooldown back to 0), then -0.2, -0.4: no round yet.
  for (int i = 0; i < 3; ++i) {
    w.Update(0.2f);
    EXPECT_EQ(w.mShotsInBurst, 0) << "step " << i;
  }
  w.Update(0.2f);  // -0.6
  EXPECT_EQ(w.mShotsInBurst, 1);
  EXPECT_GE(mEffects->LiveCount(), 2) << "a muzzle flash and the round";
  // The burst of four ends: the cooldown becomes the pause and the trigger drops.
  for (int i = 0; i < 6 && w.mTrigger; ++i) w.Update(0.1f);
  EXPECT_FALSE(w.mTrigger);
  EXPECT_EQ(w.mShotsInBurst, 0);
  EXPECT_TRUE(w.mBurstFinished);
  EXPECT_FLOAT_EQ(w.mCooldown, 1.0f);
}

TEST_F(FightTest, AmmunitionRunsOutOnlyWithTheDeveloperSwitchOn) {
  for (bool useAmmo : {true, false}) {
    SetDebugOptions(useAmmo ? "USE_AMMO 1\n" : "USE_AMMO 0\n");
    RActor* u = Add(1, Vec3(0, 0, 0));
    DeedWeapon* clip = Arm(u, "Clip Gun");
    DeedWeapon* pistol = Arm(u, "Pistol");
    ASSERT_EQ(clip->mState.mShots, 3);
    ASSERT_FALSE(clip->mState.mUnlimited);
    ASSERT_TRUE(pistol->mState.mUnlimited) << "FALLBACK";
    for (DeedWeapon* d : {clip, pistol})
      for (int i = 0; i < 5; ++i) {
        d->mState.mCooldown = 0.0f;
        d->mState.SetShot(Vec3(0, 0, 1), Vec3(10, 0, 1));
        d->mState.PullTrigger();
        d->mState.Update(0.01f);
      }
    EXPECT_EQ(clip->mState.mShotsLeft, useAmmo ? 0 : 3);
    EXPECT_EQ(clip->IsUsable(), !useAmmo);
    EXPECT_TRUE(pistol->IsUsable());
    EXPECT_EQ(clip->ChargesText(), useAmmo ? "0" : "3");
    EXPECT_EQ(pistol->ChargesText(), "");
    EXPECT_FLOAT_EQ(pistol->ChargeFraction(), 1.0f);
  }
}

TEST_F(FightTest, VisibilityNeverDropsBelowHalfAndScalesTheRanges) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  RActor* t = Add(2, Vec3(20, 0, 0));
  EXPECT_FLOAT_EQ(Visibility(u, t), 1.0f);
  // A cloud on the line halves the light, a cloaked target halves it again: 0.25, raised to 0.5.
  Field().AddCloudZone(Vec3(10, 0, 0), 3.0f, 30.0f, 2);
  SetStat(t, AS_CLOAKED, 1.0f);
  EXPECT_FLOAT_EQ(Visibility(u, t), 0.5f);
  SetStat(u, AS_GOGGLES, 1.0f);
  EXPECT_FLOAT_EQ(Visibility(u, t), 0.75f) << "goggles see through the cloud: (0.5 + 1) / 2";

  WeaponState& w = Arm(u, "Rifle")->mState;
  EXPECT_FLOAT_EQ(w.MaxRange(), 30.0f);
  // A Caution squad stands three quarters of the way toward the maximum range.
  RBattlefield::SquadRow(u->GetSquad())[0] = 2;
  EXPECT_FLOAT_EQ(w.PreferredRange(), 10.0f + 0.75f * 20.0f);
  RBattlefield::SquadRow(u->GetSquad())[0] = 4;
  EXPECT_FLOAT_EQ(w.PreferredRange(), 5.0f) << "Aggression: halfway to the short range";
  EXPECT_FLOAT_EQ(w.RangeFalloff(20.0f), 0.75f);
}

TEST_F(FightTest, AnInstantHitThatMissesEndsBesideTheTarget) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  RActor* t = Add(2, Vec3(20, 0, 0));
  t->mEvasion = 1e4f;
  WeaponState& w = Arm(u, "Blaster")->mState;
  int misses = 0, hits = 0;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    mEffects->ClearShots();
    SeedGameRand(static_cast<int32_t>(seed));
    const float before = t->mHealth;
    w.mCooldown = 0.0f;
    w.mHitFlag = false;
    w.SetShot(Vec3(0, 0, 1), Vec3(20, 0, 1));
    w.PullTrigger();
    w.Update(0.01f);
    const FXShot* beam = mEffects->Shots();
    ASSERT_NE(beam, nullptr);
    const float aside = std::fabs(beam->mTarget.y);
    if (t->mHealth < before) {
      ++hits;
      EXPECT_LT(aside, 1e-4f) << seed;
    } else {
      ++misses;
      EXPECT_GE(aside, 0.5f) << seed;
      EXPECT_LE(aside, 1.0f) << seed;
      EXPECT_NEAR(beam->mTarget.x, std::sqrt(401.0f), 1e-3f) << "as far as the target is from the muzzle";
    }
  }
  EXPECT_GT(misses, 0);
  EXPECT_GT(hits, 0);
}

TEST_F(FightTest, ARefusedEffectRowArmsNothingAndShowsNoRateOfFire) {
  EXPECT_NE(mLoadLog.find("MACHINEGUN: Scatter"), std::string::npos) << mLoadLog;
  EXPECT_FLOAT_EQ(TechAt(Index("Rifle"))->GetFireCycle(), 1.0f);
  EXPECT_FLOAT_EQ(TechAt(Index("Flat Gun"))->GetFireCycle(), 0.0f) << "the item texts follow the manager";
  RActor* u = Add(1, Vec3(0, 0, 0));
  DeedWeapon* flat = Arm(u, "Flat Gun");
  EXPECT_FLOAT_EQ(flat->MaxRange(), 0.0f);
  EXPECT_FLOAT_EQ(u->mBrain->mDeeds->MaxRange(), 0.0f);
}

TEST_F(FightTest, APlanStopsAtAUsableDeedThatIsNotReady) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  Add(2, Vec3(15, 0, 0));
  DeedWeapon* first = Arm(u, "Rifle");
  DeedWeapon* second = Arm(u, "Blaster");
  DeedSet& deeds = *u->mBrain->mDeeds;
  deeds.RefreshWeights();
  first->mState.mCooldown = 0.5f;
  second->mState.mCooldown = 0.0f;
  deeds.Plan();
  EXPECT_EQ(deeds.mCurrent, nullptr);
  EXPECT_FALSE(second->mState.mTrigger);
  first->mState.mCooldown = 0.0f;
  deeds.Plan();
  ASSERT_NE(deeds.mCurrent, nullptr);
  EXPECT_TRUE(dynamic_cast<DeedWeapon*>(deeds.mCurrent)->mState.mTrigger);
  EXPECT_NE(u->mBrain->mTarget, nullptr);
  // The first follower of a group never plans.
  RActor* follower = Add(1, Vec3(1, 0, 0));
  follower->mGroupRole = 1;
  DeedWeapon* f = Arm(follower, "Rifle");
  f->mState.mCooldown = 0.0f;
  follower->mBrain->mDeeds->Plan();
  EXPECT_FALSE(f->mState.mTrigger);
}

TEST_F(FightTest, ActionItemsTheirChargesAndWhenTheyMayBeUsed) {
  RActor* u = Add(1, Vec3(0, 0, 0), 200.0f);
  u->mBrain->mDeeds->AddWeapon(Index("Medkit"), -1);
  u->mBrain->mDeeds->AddWeapon(Index("Timeshift"), -1);
  Deed* kit = u->mBrain->mDeeds->mDeeds[0];
  Deed* shift = u->mBrain->mDeeds->mDeeds[1];
  ASSERT_NE(dynamic_cast<DeedAction*>(kit), nullptr);
  EXPECT_EQ(kit->ChargesText(), "2");
  // The kit waits until the wearer is down to three quarters of the maximum.
  u->mHealth = 160.0f;
  EXPECT_FALSE(kit->IsUsable());
  u->mHealth = 140.0f;
  EXPECT_TRUE(kit->IsUsable());
  kit->Activate();
  EXPECT_EQ(kit->ChargesText(), "1");
  EXPECT_FLOAT_EQ(kit->ChargeFraction(), 0.5f);
  EXPECT_TRUE(kit->IsUsable()) << "cooling down keeps it ticking";
  EXPECT_FALSE(kit->IsReady());

  // An action without charges is unlimited.
  DeedAction* unlimited = dynamic_cast<DeedAction*>(shift);
  ASSERT_NE(unlimited, nullptr) << "Timeshift has no weapon effect here";
  EXPECT_EQ(unlimited->ChargesText(), "");
  EXPECT_FLOAT_EQ(unlimited->ChargeFraction(), 1.0f);
  // Timeshift wants an attacked leader with its second follower.
  u->mBrain->mWasAttacked = true;
  EXPECT_FALSE(shift->IsUsable());
  RActor* second = Add(1, Vec3(1, 1, 0));
  second->mGroupRole = 2;
  u->mGroup[2] = second;
  EXPECT_TRUE(shift->IsUsable());
}

}  // namespace
