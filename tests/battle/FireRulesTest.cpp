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
#include "effects/weapons/VecOps.h"
#include "worldmap/Sites.h"

namespace {

using fighttest::FightTest;

// The live effects of one type.
int LiveShots(const FXMgr& fx, int type) {
  int n = 0;
  for (const FXShot* s = fx.Shots(); s; s = s->mNext) n += s->mType == type;
  return n;
}

// One burst from the trigger to its end, in steps of 0.05 s.
void FireBurst(WeaponState& w) {
  w.mCooldown = 0.0f;
  w.SetShot(Vec3(0, 0, 1), Vec3(20, 0, 1));
  w.PullTrigger();
  for (int i = 0; i < 200 && w.mTrigger; ++i) w.Update(0.05f);
}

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

// A burst fires exactly its Burst rounds: the machine gun's 8 with a muzzle
// flash every fourth round (rounds 1 and 5), the minigun's 4 with one every
// sixth.
TEST_F(FightTest, ABurstFiresItsRoundsWithAFlashEveryFourthOrSixth) {
  FXWeaponParams machinegun;
  machinegun.mPause = 1.0f;
  machinegun.mMulti = 1.0f;
  machinegun.mBurst = 8.0f;
  machinegun.mBurstSep = 0.1f;
  machinegun.mRL = 24.0f;
  machinegun.mRM = 14.0f;
  machinegun.mHitMod = 0.4f;
  machinegun.mScatter = 1.0f;
  ASSERT_TRUE(mEffects->ApplyRow("MACHINEGUN", FX_MACHINEGUN, machinegun));
  const struct {
    const char* item;
    int style, rounds, flashes;
  } cases[] = {{"Flat Gun", FX_MACHINEGUN, 8, 2}, {"Spinner", FX_MINIGUN, 4, 1}};
  for (const auto& c : cases) {
    mEffects->ClearShots();
    RActor* u = Add(1, Vec3(0, 0, 0));
    WeaponState& w = Arm(u, c.item)->mState;
    ASSERT_TRUE(w.mBursting) << c.item;
    FireBurst(w);
    EXPECT_FALSE(w.mTrigger) << c.item;
    EXPECT_EQ(LiveShots(*mEffects, c.style), c.rounds) << c.item;
    EXPECT_EQ(LiveShots(*mEffects, FX_MUZZLEFLASH), c.flashes) << c.item;
    EXPECT_EQ(w.mShotsInBurst, 0) << c.item;
    EXPECT_FLOAT_EQ(w.mCooldown, 1.0f) << c.item;
  }
}

// The round that empties a clip weighs the deeds again: the pistol becomes
// the preferred weapon and the empty clip gun weighs nothing.
TEST_F(FightTest, TheRoundThatEmptiesAClipTurnsTheUnitToItsPistol) {
  SetDebugOptions("USE_AMMO 1\n");
  RActor* u = Add(1, Vec3(0, 0, 0));
  DeedWeapon* clip = Arm(u, "Clip Gun");
  DeedWeapon* pistol = Arm(u, "Pistol");
  DeedSet& deeds = *u->mBrain->mDeeds;
  deeds.RefreshWeights();
  ASSERT_EQ(deeds.mPreferred, clip) << "the first of two equal weapons";
  ASSERT_GT(clip->mWeight, 0.0f);
  for (int shot = 1; shot <= 3; ++shot) {
    clip->mState.mCooldown = 0.0f;
    clip->mState.SetShot(Vec3(0, 0, 1), Vec3(10, 0, 1));
    clip->mState.PullTrigger();
    clip->mState.Update(0.01f);
    EXPECT_EQ(deeds.mPreferred, shot < 3 ? static_cast<Deed*>(clip) : static_cast<Deed*>(pistol)) << shot;
  }
  EXPECT_FLOAT_EQ(clip->mWeight, 0.0f);
  EXPECT_GT(pistol->mWeight, 0.0f);
}

// The best weapon shown is the one of the highest item index; of equals the first.
TEST_F(FightTest, TheBestWeaponIsTheOneOfTheHighestItemIndex) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  Arm(u, "Rifle");  // 1
  DeedWeapon* pistol = Arm(u, "Pistol");  // 11
  Arm(u, "Rocket");  // 7
  EXPECT_EQ(u->mBrain->mDeeds->BestWeapon(), pistol);
  DeedWeapon* second = Arm(u, "Pistol");
  EXPECT_EQ(u->mBrain->mDeeds->BestWeapon(), pistol);
  (void)second;
}

// Of the first two weapons B is chosen by the squad's stance s and spread p
// (0, 1 or 2): with p = 1 when x holds, with s and p both off 1 when x and
// y hold, with s = 1 alone when y holds. x: s < 1 and A more aggressive, or
// s > 1 and A less; y the same with focus and p.
TEST_F(FightTest, TheSquadsStanceAndSpreadChooseBetweenTwoWeapons) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  DeedWeapon* a = Arm(u, "Rifle");
  DeedWeapon* b = Arm(u, "Blaster");
  const std::vector<Deed*> list = {a, b};
  const struct {
    int s, p, agroA, agroB, focusA, focusB;
    bool chooseB;
  } cases[] = {
      {0, 1, 80, 20, 50, 50, true},  {0, 1, 20, 80, 50, 50, false}, {2, 1, 20, 80, 50, 50, true},
      {1, 1, 80, 20, 80, 20, false}, {1, 0, 50, 50, 80, 20, true},  {1, 2, 50, 50, 80, 20, false},
      {1, 2, 50, 50, 20, 80, true},  {0, 2, 80, 20, 20, 80, true},  {0, 2, 80, 20, 80, 20, false},
      {2, 0, 20, 80, 50, 50, false},
  };
  TechItem* ia = TechAt(Index("Rifle"));
  TechItem* ib = TechAt(Index("Blaster"));
  for (const auto& c : cases) {
    int32_t* row = RBattlefield::SquadRow(u->GetSquad());
    row[0] = c.s + 2;
    row[1] = c.p + 5;
    ASSERT_EQ(u->TargetPreference(), c.s);
    ASSERT_EQ(u->EngageStyle(), c.p);
    ia->mAgro = c.agroA, ib->mAgro = c.agroB;
    ia->mFocus = c.focusA, ib->mFocus = c.focusB;
    EXPECT_EQ(DeedSet::ChooseBetween(u, list), c.chooseB ? static_cast<Deed*>(b) : static_cast<Deed*>(a))
        << "s " << c.s << " p " << c.p << " agro " << c.agroA << "/" << c.agroB << " focus " << c.focusA << "/"
        << c.focusB;
  }
}

// A weapon reaches to just below its maximum range (30 in full light); over
// open ground a rock wall blocks the line between two walkers, but not a
// shot at or from a flyer.
TEST_F(FightTest, AWeaponHitsBelowItsMaximumRangeAndAWallBlocksOnlyGroundToGround) {
  RActor* u = Add(1, Vec3(0, 0, 0));
  DeedWeapon* rifle = Arm(u, "Rifle");
  ASSERT_FLOAT_EQ(rifle->mState.MaxRange(), 30.0f);
  int cache = -1;
  EXPECT_TRUE(rifle->CanHit(Vec3(0, 0, 0), Vec3(29.9f, 0, 0), 0, 29.9f, cache));
  cache = -1;
  EXPECT_FALSE(rifle->CanHit(Vec3(0, 0, 0), Vec3(30, 0, 0), 0, 30.0f, cache)) << "at the maximum range";

  RArena* arena = RArena::Get();
  arena->mMap.Resize(GridSize{40, 40});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) arena->mMap.CellAt(x, y).Type = kCellOpen;
  arena->mMap.CellAt(12, 5).Type = kCellRockWall;
  arena->mTerrainFlag = 1;
  const Vec3 from(2.5f, 5.5f, 0), to(20.5f, 5.5f, 0);
  const struct {
    uint32_t ownerKind, targetKind;
    bool hits;
  } cases[] = {{0, 0, false}, {0, AMK_FLY, true}, {0, AMK_HOVER, true}, {AMK_FLY, 0, true}, {AMK_HOVER, AMK_HOVER, true}};
  for (const auto& c : cases) {
    u->mKindFlags = (u->mKindFlags & ~uint32_t{AMK_FLY | AMK_HOVER}) | c.ownerKind;
    cache = -1;
    EXPECT_EQ(rifle->CanHit(from, to, c.targetKind, 18.0f, cache), c.hits) << c.ownerKind << " at " << c.targetKind;
  }
  // An INDIRECT weapon lobs over the wall.
  u->mKindFlags &= ~uint32_t{AMK_FLY | AMK_HOVER};
  TechAt(Index("Rocket"))->mFlags |= uint64_t{1} << TF_INDIRECT;
  DeedWeapon* rocket = Arm(u, "Rocket");
  cache = -1;
  EXPECT_TRUE(rocket->CanHit(from, to, 0, 18.0f, cache));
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
