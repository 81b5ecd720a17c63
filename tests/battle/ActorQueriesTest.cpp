// What a unit answers about itself: its squad and the squad's tactics, the
// side it attacks, its time scale, its traits, armour and shields.

#include <gtest/gtest.h>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/BattleFixture.h"
#include "battle/BattleLinksProvider.h"
#include "battle/CritterClass.h"
#include "strategy/rules/RuleBonus.h"
#include "strategy/rules/RuleLinks.h"
#include "research/TechItem.h"
#include "support/RuleWorld.h"

namespace {

using battletest::BattleTest;
using testsupport::Bit;
using testsupport::TechListBuilder;

// Single answers of a unit are checked against hand-computed values, mostly by setting a stat,
// flag or item directly and asking again. Units come from the base fixture's Add, whose last
// argument gives them a crew record. The clock delta and the tech list outlive a test, so TearDown
// resets both before the base fixture takes the battle down.
class ActorQueries : public BattleTest {
 protected:
  void TearDown() override {
    GameClock::SetGameDelta(0.0f);
    TechListBuilder::Clear();
    BattleTest::TearDown();
  }
};

TEST_F(ActorQueries, SquadAndItsTactics) {
  // A crew member's squad is its fireteam. Crewless allies are sorted by class instead, creatures
  // into 8 and drones into 9, and an enemy has no squad.
  RActor* crew = Add(1, Vec3(1, 1, 0), 100.0f, 0, true);
  crew->mCrew->mFireteam = 4;
  RActor* creature = Add(1, Vec3(2, 1, 0));
  creature->mClassIndex = 3;
  RActor* drone = Add(1, Vec3(3, 1, 0));
  drone->mClassIndex = 15;
  RActor* enemy = Add(2, Vec3(9, 9, 0));
  EXPECT_EQ(crew->GetSquad(), 4);
  EXPECT_EQ(creature->GetSquad(), 8);
  EXPECT_EQ(drone->GetSquad(), 9);
  EXPECT_EQ(enemy->GetSquad(), -1);

  // Squad 4 turns aggressive (style 4) and focused (attack 7); squad 9 cautious and assaulting.
  RBattlefield::SquadRow(4)[0] = 4;
  RBattlefield::SquadRow(4)[1] = 7;
  RBattlefield::SquadRow(9)[0] = 2;
  RBattlefield::SquadRow(9)[1] = 5;
  // Both answers run from 0 to 2 with 1 as the default: style 4 and attack 7 give 2, style 2 and
  // attack 5 give 0. The weight is 1 at the upper end and 0.5 at the default.
  EXPECT_EQ(crew->TargetPreference(), 2);
  EXPECT_EQ(crew->EngageStyle(), 2);
  EXPECT_FLOAT_EQ(crew->TargetPreferenceWeight(), 1.0f);
  EXPECT_EQ(drone->TargetPreference(), 0);
  EXPECT_EQ(drone->EngageStyle(), 0);
  EXPECT_EQ(creature->TargetPreference(), 1) << "squad 8 keeps the defaults";
  EXPECT_EQ(creature->EngageStyle(), 1);
  EXPECT_FLOAT_EQ(creature->EngageStyleWeight(), 0.5f);
  // With squad -1 there is no row to read, so an enemy gets the default answers.
  EXPECT_EQ(enemy->TargetPreference(), 1);
  EXPECT_FLOAT_EQ(enemy->EngageStyleWeight(), 0.5f);
}

TEST_F(ActorQueries, AConfusedUnitAttacksItsOwnSide) {
  RActor* p = Add(1, Vec3(1, 1, 0));
  RActor* e = Add(2, Vec3(9, 9, 0));
  EXPECT_EQ(p->GetSide(), 1);
  EXPECT_EQ(e->GetSide(), 2);
  EXPECT_EQ(p->GetTargetSide(), 2);
  EXPECT_EQ(e->GetTargetSide(), 1);
  SetStat(p, AS_CONFUSED, 0.5f);
  EXPECT_EQ(p->GetTargetSide(), 2) << "0.5 is not over 0.5";
  SetStat(p, AS_CONFUSED, 0.75f);
  SetStat(e, AS_CONFUSED, 1.0f);
  EXPECT_EQ(p->GetTargetSide(), 1);
  EXPECT_EQ(e->GetTargetSide(), 2);
}

// The scale is the game delta times 1 + haste / 100: 0.04 x 1.5 = 0.06 for haste 50. Haste -150
// would make the factor negative, so it stops at 1e-9 and time never runs backwards. A stun over
// 0.5 gives 0 whatever the haste; exactly 0.5 does not count.
TEST_F(ActorQueries, TimeScaleFollowsHasteAndStun) {
  RActor* u = Add(1, Vec3(1, 1, 0));
  GameClock::SetGameDelta(0.04f);
  struct Case {
    float haste, stun, expected;
  } cases[] = {
      {0, 0, 0.04f}, {50, 0, 0.06f}, {-25, 0, 0.03f}, {-150, 0, 0.04f * 1e-9f}, {50, 0.6f, 0.0f}, {0, 0.5f, 0.04f},
  };
  for (const Case& c : cases) {
    SetStat(u, AS_TIME_SCALE, c.haste);
    SetStat(u, AS_STUNNED, c.stun);
    // The comparison is relative to the size of the numbers, so it still tells 4e-11 from a plain
    // 0.
    EXPECT_FLOAT_EQ(u->GetTimeScale(), c.expected) << c.haste << " " << c.stun;
  }
}

TEST_F(ActorQueries, ABareCrewBodyTakesBioHardAndShrugsOffEmp) {
  RActor* crew = Add(1, Vec3(1, 1, 0), 100.0f, 0, true);
  EXPECT_EQ(crew->GetTrait(DT_BIO), 1);
  EXPECT_EQ(crew->GetTrait(DT_EMP), -1);
  // Numbers outside the trait range, on either side, answer 0 (normal).
  EXPECT_EQ(crew->GetTrait(-1), 0);
  EXPECT_EQ(crew->GetTrait(DT_COUNT), 0);
}

// The bio trait of a crew member from its robotic share r and synthetic
// share s: v = 100 ((1 - r) - 0.5 s); at 81 and above it takes bio hard (1),
// from 61 normal (0), below that it shrugs it off (-1). A robotic brain
// implant of primary p gives r = 0.3 p / 100, a synthetic one s likewise.
TEST_F(ActorQueries, TheBioTraitFollowsTheBodysRoboticAndSyntheticShares) {
  TechListBuilder techs;
  // Items are numbered in the order they are added; this one takes index 0, so the implants get 1
  // and 2.
  techs.Add("Padding", TT_ARMOR);
  TechItem& robo = techs.Add("Robo Brain", TT_UNIT_EQUIP, Bit(TF_ROBO));
  TechItem& synth = techs.Add("Synth Brain", TT_UNIT_EQUIP, Bit(TF_SYNTH));
  RActor* crew = Add(1, Vec3(1, 1, 0), 100.0f, 0, true);
  // The last crew record belongs to the unit just added; another crew unit added in between would
  // make this the wrong member.
  CUnit& member = *mCrew.back();
  struct Case {
    TechItem* implant;
    int primary;
    int bio;  // v in the comment
  };
  // The primaries sit just either side of the limits. Primary 62 gives r = 0.186 and v = 81.4,
  // still over 81, while 65 gives 80.5. The synthetic share counts half, so it takes 124 to reach
  // the same 81.4.
  for (const Case& c : {Case{&robo, 62, 1},     // 81.4
                        Case{&robo, 65, 0},     // 80.5
                        Case{&robo, 129, 0},    // 61.3
                        Case{&robo, 131, -1},   // 60.7
                        Case{&synth, 124, 1},   // 81.4
                        Case{&synth, 130, 0}}) {  // 80.5
    c.implant->mPrimary = c.primary;
    // Every case overwrites the same slot, so only one implant counts at a time.
    member.mSlots[16].mContent = c.implant->mIndex;
    EXPECT_EQ(crew->GetTrait(DT_BIO), c.bio) << c.implant->mName << " " << c.primary;
  }
}

TEST_F(ActorQueries, ArmourItemSetsItsPools) {
  TechListBuilder techs;
  techs.Add("Padding", TT_ARMOR);
  // The tech flags are 64 bits wide and the unit keeps them as two 32-bit words. ROBO lies in the
  // upper half and so must turn up in word 1, shifted down by 32, and not in word 0.
  TechItem& plate = techs.Add("Microplate", TT_ARMOR, Bit(TF_KINETIC) | Bit(TF_POWERED) | Bit(TF_ROBO));
  plate.mPrimary = 12;
  RActor* u = Add(2, Vec3(1, 1, 0));
  u->SetArmourItem(1);
  EXPECT_FLOAT_EQ(u->mArmourValue, 12.0f);
  EXPECT_EQ(u->mArmourFlags[0], static_cast<uint32_t>(Bit(TF_KINETIC) | Bit(TF_POWERED)));
  EXPECT_EQ(u->mArmourFlags[1], static_cast<uint32_t>(Bit(TF_ROBO) >> 32));
  // 10 (1 - 12 / 24) + 250 x 12 / 24
  EXPECT_FLOAT_EQ(u->mArmourDurability, 130.0f);
  EXPECT_FLOAT_EQ(u->mArmourDurabilityMax, 130.0f);
  u->mArmourDurability = 32.5f;
  // 32.5 of 130 is a quarter. The total adds what is left of the armour to the 100 health, not its
  // maximum.
  EXPECT_FLOAT_EQ(u->ArmourCondition(), 0.25f);
  EXPECT_FLOAT_EQ(u->TotalPoints(), 100.0f + 32.5f);
  u->SetArmourItem(-1);
  EXPECT_FLOAT_EQ(u->mArmourValue, 0.0f);
  EXPECT_EQ(u->mArmourFlags[0], 0u);
  EXPECT_FLOAT_EQ(u->mArmourDurabilityMax, 0.0f);
  // Set directly, without SetArmourItem, so the pools stay empty. Index 0 is a real item here;
  // only a negative index means none.
  u->mArmourItem = 0;
  EXPECT_EQ(u->GetArmourItem(), 0) << "a given armour item wins";
}

TEST_F(ActorQueries, OnlyAShieldOfBothKindsGivesStrength) {
  TechListBuilder techs;
  techs.Add("Rock", TT_RESOURCE);
  techs.Add("Dual Shield", TT_UNIT_EQUIP, Bit(TF_SHIELD) | Bit(TF_ENERGY) | Bit(TF_KINETIC)).mSecondary = 30;
  techs.Add("Arc Shield", TT_UNIT_EQUIP, Bit(TF_SHIELD) | Bit(TF_ENERGY)).mSecondary = 50;
  techs.Add("Plated Belt", TT_UNIT_EQUIP, Bit(TF_ENERGY) | Bit(TF_KINETIC)).mSecondary = 70;
  RActor* e = Add(2, Vec3(1, 1, 0));
  // No item, a resource and a belt without the SHIELD flag: each is passed over and leaves even
  // the maximum at 0.
  e->AddShieldItem(-1);
  e->AddShieldItem(0);
  e->AddShieldItem(3);
  EXPECT_FLOAT_EQ(e->GetShieldMax(), 0.0f) << "no SHIELD flag: nothing";
  // c = 30 x 400 / 100 = 120; 120 x 0.333 for each of the two kinds.
  e->AddShieldItem(1);
  EXPECT_FLOAT_EQ(e->GetShield(), 2.0f * 120.0f * 0.333f);
  EXPECT_FLOAT_EQ(e->GetShieldMax(), e->GetShield());
  // One kind only adds nothing but still sets the maximum to the strength now.
  e->mShield = 20.0f;
  // The maximum falls from 79.92 to the 20 that is left, even though the Arc Shield adds no
  // strength.
  e->AddShieldItem(2);
  EXPECT_FLOAT_EQ(e->GetShield(), 20.0f);
  EXPECT_FLOAT_EQ(e->GetShieldMax(), 20.0f);

  // The shield rules count for the player's side only: all shields +20 %,
  // kinetic shields +50 %.
  techs.Add("Field Tuning", TT_TACTIC).mResearched = true;
  // The registry is created before the bonuses are added and lives until the end of the test. The
  // 4 in both bonuses is the index of Field Tuning, the fifth item added, which is marked as
  // researched.
  auto registry = std::make_unique<RuleRegistry>();
  AddRuleBonus("All Shields Strength", RTK_TECH, 4, RTF_PERCENT, 20, 1);
  AddRuleBonus("Kinetic Shield Strength", RTK_TECH, 4, RTF_PERCENT, 50, 1);
  RActor* p = Add(1, Vec3(2, 2, 0));
  p->AddShieldItem(1);
  // The kinetic part is 120 x 1.5 = 180 and the energy part stays 120; the bonus for all shields
  // then applies to both, which gives 119.88.
  EXPECT_FLOAT_EQ(p->GetShield(), (180.0f + 120.0f) * 1.2f * 0.333f);
  RActor* e2 = Add(2, Vec3(3, 3, 0));
  // The same item under the same rules still gives an enemy the plain 79.92.
  e2->AddShieldItem(1);
  EXPECT_FLOAT_EQ(e2->GetShield(), 2.0f * 120.0f * 0.333f);
}

TEST_F(ActorQueries, AnAttackFreesAHoldingSquad) {
  // Makes a crew member of the given squad whose brain is not free to engage, so a later true can
  // only come from AlertSquad.
  auto crewIn = [&](int squad) {
    RActor* u = Add(1, Vec3(1, 1, 0), 100.0f, 0, true);
    u->mCrew->mFireteam = squad;
    u->mBrain->mFreeToEngage = false;
    return u;
  };
  RActor* hit = crewIn(2);
  RActor* mate = crewIn(2);
  RActor* deadMate = crewIn(2);
  deadMate->mAlive = false;
  RActor* other = crewIn(5);
  RActor* enemy = Add(2, Vec3(9, 9, 0));
  enemy->mBrain->mFreeToEngage = false;

  // A fresh order holds them back.
  hit->mBrain->mAlertDelay = 0.5f;
  // The attack is noted even while the delay runs; only the release is held back.
  ActorBrain::AlertSquad(hit);
  EXPECT_TRUE(hit->mBrain->mWasAttacked);
  EXPECT_FALSE(hit->mBrain->mFreeToEngage);
  hit->mBrain->mAlertDelay = 0.0f;
  // The delay is back at 0, so holding position is the only thing left that can keep the squad
  // from being freed.
  hit->mBrain->mHoldPosition = true;
  ActorBrain::AlertSquad(hit);
  EXPECT_FALSE(hit->mBrain->mFreeToEngage);

  hit->mBrain->mHoldPosition = false;
  ActorBrain::AlertSquad(hit);
  EXPECT_TRUE(hit->mBrain->mFreeToEngage);
  // One hit releases the living members of the same squad; the dead mate and squad 5 stay as they
  // were.
  EXPECT_TRUE(mate->mBrain->mFreeToEngage);
  EXPECT_FALSE(deadMate->mBrain->mFreeToEngage);
  EXPECT_FALSE(other->mBrain->mFreeToEngage);

  ActorBrain::AlertSquad(enemy);
  EXPECT_TRUE(enemy->mBrain->mWasAttacked);
  EXPECT_FALSE(enemy->mBrain->mFreeToEngage) << "enemies are left alone";
}

TEST_F(ActorQueries, SidePointsAndTheAimPoint) {
  RArena* arena = RArena::Get();
  // The first point of each list is the main one. The player has four and the enemy two, to reach
  // both ways of choosing.
  arena->mPlayerSpawns = {Vec3(15, 15, 1), Vec3(20, 12, 1), Vec3(11, 25, 1), Vec3(30, 30, 1)};
  arena->mEnemySpawns = {Vec3(110, 110, 2), Vec3(100, 115, 2)};
  RActor* u = Add(1, Vec3(40, 41, 0));
  RActor* t = Add(2, Vec3(70, 72, 3));
  Vec3 p;
  u->mBrain->GetSidePoint(p);
  EXPECT_FLOAT_EQ(p.x, 40.0f) << "no order: its own position";
  // Four points: serial mod 3, plus one.
  for (int value : {0, 1, 2, 3, 7}) {
    u->mBrain->GoToSidePoint(1, value);
    u->mBrain->GetSidePoint(p);
    // The remainder picks among the three points after the main one: 0 and 3 give point 1, 7 gives
    // point 2, and point 0 is never chosen.
    const Vec3& want = arena->mPlayerSpawns[static_cast<size_t>(value % 3 + 1)];
    EXPECT_FLOAT_EQ(p.x, want.x) << value;
    EXPECT_FLOAT_EQ(p.y, want.y) << value;
  }
  // Two points or fewer: the main point.
  u->mBrain->GoToSidePoint(2, 5);
  u->mBrain->GetSidePoint(p);
  EXPECT_FLOAT_EQ(p.x, 110.0f);
  EXPECT_EQ(u->mBrain->mOrderKind, 2);
  EXPECT_EQ(u->mBrain->mOrderValue, 5);

  u->mBrain->SetOrderPoint(Vec3(33, 34, 5));
  EXPECT_EQ(u->mBrain->mReservedCell, -1) << "no map: no cell";
  // Without a target the aim point is the ordered point; once a target is set, its position wins
  // although the order still stands.
  u->mBrain->GetAimPoint(p);
  EXPECT_FLOAT_EQ(p.y, 34.0f);
  u->mBrain->mTarget = t;
  u->mBrain->GetAimPoint(p);
  EXPECT_FLOAT_EQ(p.y, 72.0f);
  // The arena is shared and outlives the test, so its spawn lists are emptied by hand.
  arena->mPlayerSpawns.clear();
  arena->mEnemySpawns.clear();
}

TEST_F(ActorQueries, TheRulesSeeTheBattleThroughItsLinks) {
  // Links must be installed before Get is asked for them; after RemoveBattleLinks at the end it
  // returns null again.
  InstallBattleLinks();
  const BattleLinks* links = BattleLinks::Get();
  ASSERT_NE(links, nullptr);
  RActor* crew = Add(1, Vec3(3, 4, 0), 100.0f, 0, true);
  crew->mCrew->mFireteam = 6;
  RBattlefield::SquadRow(6)[0] = 2;
  RBattlefield::SquadRow(6)[1] = 7;
  RActor* blank = Add(1, Vec3(5, 6, 0), 100.0f, 0, true);
  blank->mCrew->mDummy = true;
  RActor* enemy = Add(2, Vec3(7, 8, 0));
  enemy->mKindFlags = CF_FLY | CF_CRE;
  enemy->mArmourFlags[0] = 0x10u;
  enemy->mArmourFlags[1] = 0x2u;
  SetStat(enemy, AS_HELD, 0.75f);

  EXPECT_EQ(links->CrewOf(*crew), crew->mCrew);
  EXPECT_EQ(links->CrewOf(*blank), nullptr) << "the shared blank record is no crew member";
  // The rules count sides from 0, so the unit's sides 1 and 2 become 0 and 1.
  EXPECT_EQ(links->SideByte(*crew), 0);
  EXPECT_EQ(links->SideByte(*enemy), 1);
  EXPECT_EQ(links->KindFlags(*enemy), CF_FLY | CF_CRE);
  // The two armour words are joined again, word 1 as the upper half: 0x2 and 0x10 make
  // 0x200000010.
  EXPECT_EQ(links->ArmourFlags(*enemy), (uint64_t{2} << 32) | 0x10u);
  EXPECT_FLOAT_EQ(links->ResolvedStat(*enemy, AS_HELD), 0.75f);
  float x = 0, y = 0;
  links->Position(*enemy, x, y);
  EXPECT_FLOAT_EQ(x, 7.0f);
  EXPECT_FLOAT_EQ(y, 8.0f);
  // The blank unit counts as an active unit of side 1, even though it has no crew member to show.
  EXPECT_EQ(links->SideCountActive(1), 2);
  EXPECT_EQ(links->TacticOffset(*crew, 0), 0);
  // Index 0 asks for the style and 1 for the attack: style 2 gives 0, attack 7 gives 2, and an
  // enemy gets the default 1.
  EXPECT_EQ(links->TacticOffset(*crew, 1), 2);
  EXPECT_EQ(links->TacticOffset(*enemy, 1), 1);
  // The terrain the desert and lava rules ask for: the arena's place.
  RArena* arena = RArena::Get();
  // A copy, because the loop overwrites the name in the shared arena; it is put back afterwards.
  const std::string place = arena->mGenCtx.Config.Name;
  for (const char* name : {"Desert", "Lava"}) {
    arena->mGenCtx.Config.Name = name;
    EXPECT_EQ(links->LiveSiteTerrain(), name);
  }
  arena->mGenCtx.Config.Name = place;
  RemoveBattleLinks();
  EXPECT_EQ(BattleLinks::Get(), nullptr);
}

}  // namespace
