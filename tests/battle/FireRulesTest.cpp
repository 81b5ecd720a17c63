// The weapon's fire state and the deeds: first-shot delay, the minigun's
// spin-up, ammunition with the developer switch on and off, visibility and
// the ranges it scales, the light of an encounter's site, instant hits that
// miss, and the deed planner.

#include <cmath>

#include "FightFixture.h"
#include "app/game/ArenaLocationProvider.h"
#include "battle/TargetChoice.h"
#include "battle/encounters/EncTable.h"
#include "effects/weapons/FXShot.h"
#include "effects/weapons/FXTypes.h"
#include "worldmap/Sites.h"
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

TEST_F(FightTest, EveryMinigunRoundLeavesTheMuzzleNotTheAimPoint) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  Add(2, Vec3(0, 20, 0));
  WeaponState& w = Arm(u, "Spinner")->mState;
  w.mCooldown = 0.0f;
  // The aim was taken from a point away from the unit.
  w.SetShot(Vec3(5, -3, 7), Vec3(0, 20, 1));
  w.PullTrigger();
  for (int i = 0; i < 4; ++i) w.Update(0.2f);
  ASSERT_EQ(w.mShotsInBurst, 1);
  // A ground unit facing +y: the muzzle offset (2.554, -0.487, 3.294) turned
  // onto the facing, at 0.6 of its length, from the unit's drawn position.
  int rounds = 0, flashes = 0;
  for (const FXShot* s = mEffects->Shots(); s; s = s->mNext) {
    if (s->mType != FX_MINIGUN && s->mType != FX_MUZZLEFLASH) continue;
    (s->mType == FX_MINIGUN ? rounds : flashes) += 1;
    EXPECT_NEAR(s->mSource.x, 0.6f * 0.487f, 1e-4f) << s->mType;
    EXPECT_NEAR(s->mSource.y, 0.6f * 2.554f, 1e-4f) << s->mType;
    EXPECT_NEAR(s->mSource.z, 0.6f * 3.294f, 1e-4f) << s->mType;
  }
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(flashes, 1);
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

// Encounter 3 is fought at site 1, whose weather the cases set; the site
// list and its links are the game's own.
class SiteLightTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    InstallArenaLocationLinks();
    SiteList().assign(2, Site{});
    EncTable& table = EncTable::Get();
    table.Clear();
    std::vector<EncSlot> slots;
    EncTable::Layout(slots);
    table.Instantiate(slots);
    table.At(3)->mSite = 1;
  }
  void TearDown() override {
    EncTable::Get().Clear();
    SiteList().clear();
    RemoveArenaLocationLinks();
    FightTest::TearDown();
  }
};

TEST_F(SiteLightTest, EachWeatherConditionOfTheSiteTakesATenthOfTheLight) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  RActor* t = Add(2, Vec3(20, 0, 0));
  WeaponState& w = Arm(u, "Rifle")->mState;
  GenCtx& weather = SiteList()[1].mLocation;
  const struct {
    bool rain, wind, clouds;
    float light;
  } cases[] = {{false, false, false, 1.0f}, {true, false, false, 0.89f}, {true, true, true, 0.72f}};
  RArena::Get()->mEncounterIndex = 3;
  for (const auto& c : cases) {
    weather.Rain = c.rain, weather.Whistle = c.wind, weather.Atmospherics = c.clouds;
    EXPECT_FLOAT_EQ(EncounterLight(), c.light) << c.light;
    EXPECT_FLOAT_EQ(Visibility(u, t), c.light);
    EXPECT_FLOAT_EQ(w.MaxRange(), 30.0f * (0.75f + 0.25f * c.light));
  }
  // Binoculars add 0.4 to the light; a cloud on the line halves the light
  // alone: 0.4 + 0.36.
  SetStat(u, AS_BINOCULARS, 1.0f);
  EXPECT_FLOAT_EQ(Visibility(u, t), 1.0f);
  Field().AddCloudZone(Vec3(10, 0, 0), 3.0f, 30.0f, 2);
  EXPECT_FLOAT_EQ(Visibility(u, t), 0.4f + 0.36f);
  // The same site with no encounter in the arena: full light.
  RArena::Get()->mEncounterIndex = -1;
  EXPECT_FLOAT_EQ(EncounterLight(), 1.0f);
  EXPECT_FLOAT_EQ(w.MaxRange(), 30.0f);
}

TEST_F(SiteLightTest, ADimSiteLowersTheHitChanceOfEveryShot) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  RActor* t = Add(2, Vec3(5, 0, 0));
  DeedWeapon* rifle = Arm(u, "Rifle");
  SetStat(u, AS_HIT_BONUS, 15.0f);  // skill 0: 10 + 15, below the doubling
  auto loss = [&] {
    SeedGameRand(7);
    const float before = t->mHealth;
    t->Attack(&rifle->mState, 1.0f);
    return before - t->mHealth;
  };
  RArena::Get()->mEncounterIndex = 3;
  const float clear = loss();
  ASSERT_GT(clear, 0.0f);
  SiteList()[1].mLocation.Rain = true;
  EXPECT_NEAR(loss() / clear, 0.89f, 1e-4f);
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
