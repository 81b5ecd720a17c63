// Roles and the automatic equipment over a small tech list: the best pair
// within the role's load, equipment sweeps, the second pass, the crew order
// and the settling step.

#include <gtest/gtest.h>

#include <vector>

#include "research/TechItem.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

// Checks which items the automatic equipment picks and what it does to stock and slots. A test
// fills mTech through Item and mCrew through Crew, calls Run, then reads slots, mPrevious, mStock
// and mLoadCode. Run rebuilds the equipment's item lists before dealing, because AutoEquip is a
// single shared object whose lists outlive a test. Items must therefore be added before Run, and a
// second Run in the same test deals again to crew who already hold items. The two Roles tests need
// no fixture: they check the load limits and the ranking on which the dealing rests.
class AutoEquipTest : public ::testing::Test {
 protected:
  // One value goes into each entry of mClassValues, so an item scores the same whatever class the
  // role looks up, and the expected winner follows from that number alone. Tests keep the returned
  // reference while adding more items, so the tech list must not move its entries.
  TechItem& Item(const char* name, int type, int slotClass, int weight, int assault, int stock = 5) {
    TechItem& item = mTech.Add(name, type);
    item.mSlotClass = slotClass;
    item.mWeight = weight;
    item.mBatch = type != TT_ABILITY;
    item.mStock = static_cast<float>(stock);
    for (int& v : item.mClassValues) v = assault;
    return item;
  }
  // The units sit behind unique_ptr, so a returned CUnit& stays valid when mCrew grows. The
  // default strength of 30 gives load limits of 30, 60 and 90.
  CUnit& Crew(int job, int role, float strength = 30.0f) {
    mCrew.push_back(std::make_unique<CUnit>(static_cast<int>(mCrew.size()), -1));
    CUnit& u = *mCrew.back();
    u.mJob = job;
    u.mRole = role;
    u.SetState(CS_AWAKE, true);
    u.mStats[ST_STR].Current() = strength;
    return u;
  }
  // Pass settle to have the slots emptied again afterwards, except those of the selected member.
  void Run(bool settle = false, const CUnit* selected = nullptr) {
    AutoEquip::Get().Rebuild();
    std::vector<CUnit*> crew;
    for (auto& u : mCrew) crew.push_back(u.get());
    AutoEquip::Get().RunOn(crew, settle, true, selected);
  }
  TechListBuilder mTech;
  std::vector<std::unique_ptr<CUnit>> mCrew;
};

TEST(Roles, LoadClassesAndLimits) {
  const int classes[] = {1, 0, 1, 0, 2, 2, 2, 1, 0, 0};
  for (int role = 0; role < kRoleCount; ++role) EXPECT_EQ(RoleLoadClass(role), classes[role]) << kRoleNames[role];
  EXPECT_EQ(RoleLoadClass(10), 0);
  EXPECT_EQ(RoleLoadClass(-1), 0);
  // The limit is strength, but at least 30, times the load class plus one: strength 20 counts as
  // 30 and gives 30, 60, 90, while 45 gives 45, 90, 135.
  CUnit u(0, -1);
  u.mStats[ST_STR].Current() = 20.0f;
  EXPECT_EQ(RoleLoadLimit(u, 0), 30);
  EXPECT_EQ(RoleLoadLimit(u, 1), 60);
  EXPECT_EQ(RoleLoadLimit(u, 2), 90);
  u.mStats[ST_STR].Current() = 45.0f;
  EXPECT_EQ(RoleLoadLimit(u, 0), 45);
  EXPECT_EQ(RoleLoadLimit(u, 1), 90);
  EXPECT_EQ(RoleLoadLimit(u, 2), 135);
}

TEST(Roles, RankPutsSoldiersFirst) {
  CUnit soldier(0, -1), medic(1, -1);
  soldier.mJob = JOB_SOLDIER;
  medic.mJob = JOB_MEDICAL;
  // Rank weighs entry 6 twice against entry 7: (2 x 90 + 120) / 3 = 100 for the medic and (2 x 3 +
  // 6) / 3 = 4 for the soldier. The 20000 added for a soldier outweighs the better skill.
  medic.mStats[ST_MEDICAL][6] = 90;
  medic.mStats[ST_MEDICAL][7] = 120;
  soldier.mStats[ST_LIGHT][6] = 3;
  soldier.mStats[ST_LIGHT][7] = 6;
  EXPECT_FLOAT_EQ(RoleRank(soldier), 20004.0f);
  EXPECT_FLOAT_EQ(RoleRank(medic), 100.0f);
}

TEST_F(AutoEquipTest, BestPairWithinTheLoadLimit) {
  const int light = Item("Light Rifle", TT_WEAPON, 0, 5, 10).mIndex;
  Item("Big Gun", TT_WEAPON, 0, 45, 30);
  const int vest = Item("Vest", TT_ARMOR, 2, 10, 10).mIndex;
  Item("Plate", TT_ARMOR, 2, 40, 50);
  // Scout (class 0, limit 30 for a Soldier): Big Gun + nothing is 45, too
  // heavy; Light Rifle + Vest (15) scores 13 over Light Rifle alone.
  CUnit& scout = Crew(JOB_SOLDIER, 1);
  // Plate would score more, but even with Light Rifle it weighs 45, over the limit of 30.
  Run();
  EXPECT_EQ(scout.SlotItem(0), light);
  EXPECT_EQ(scout.SlotItem(kArmourSlot), vest);
}

// The lists are built once: after a reload that shortened the tech list the
// entries past its end are skipped, and what is still there is chosen.
TEST_F(AutoEquipTest, EntriesPastAShortenedTechListAreSkipped) {
  Item("Knife", TT_WEAPON, 0, 5, 10);
  Item("Spear", TT_WEAPON, 0, 5, 20);
  Item("Axe", TT_WEAPON, 0, 5, 30);
  AutoEquip::Get().Rebuild();
  TechListBuilder::Clear();
  const int knife = Item("Knife", TT_WEAPON, 0, 5, 10).mIndex;
  CUnit& scout = Crew(JOB_SOLDIER, 1);
  // RunOn is called directly, since Run would rebuild the lists and so remove the outdated entries
  // under test.
  std::vector<CUnit*> crew{&scout};
  AutoEquip::Get().RunOn(crew, false, true, nullptr);
  EXPECT_EQ(scout.SlotItem(0), knife);
}

TEST_F(AutoEquipTest, HeavierRolesCarryMore) {
  Item("Light Rifle", TT_WEAPON, 0, 5, 10);
  const int big = Item("Big Gun", TT_WEAPON, 0, 45, 30).mIndex;
  const int vest = Item("Vest", TT_ARMOR, 2, 10, 10).mIndex;
  const int plate = Item("Plate", TT_ARMOR, 2, 40, 50).mIndex;
  const int hover = Item("Hover Rig", TT_ARMOR, 2, 1, 99).mIndex;
  // At weight 1 and value 99 the rig would win both armour slots; the hover flag is what keeps it
  // out.
  TechAt(hover)->mFlags = Bit(TF_HOVER);
  CUnit& heavy = Crew(JOB_SOLDIER, 4);    // limit 90
  CUnit& assault = Crew(JOB_SOLDIER, 0);  // limit 60
  // For the limit of 60, Big Gun with Vest scores 30 + 0.3 x 10 = 33 and beats Light Rifle with
  // Plate at 25.
  Run();
  EXPECT_EQ(heavy.SlotItem(0), big);
  EXPECT_EQ(heavy.SlotItem(kArmourSlot), plate);  // 85: 30 + 0.3 x 50
  EXPECT_EQ(assault.SlotItem(0), big);
  EXPECT_EQ(assault.SlotItem(kArmourSlot), vest);  // 55
}

TEST_F(AutoEquipTest, NoPairFitsThePrimaryGoesByValueAlone) {
  Item("Cannon", TT_WEAPON, 0, 80, 40);
  const int mortar = Item("Mortar", TT_WEAPON, 0, 70, 45).mIndex;
  Item("Plate", TT_ARMOR, 2, 40, 50);
  CUnit& engineer = Crew(JOB_ENGINEER, 1);  // 30 base load, limit 30
  // The base load alone fills the limit, so each weapon is too heavy. Mortar wins with 45 against
  // 40, and the armour slot stays empty.
  Run();
  EXPECT_EQ(engineer.SlotItem(0), mortar);
  EXPECT_EQ(engineer.SlotItem(kArmourSlot), -1);
}

TEST_F(AutoEquipTest, SecondaryIsNeverThePrimary) {
  const int rifle = Item("Rifle", TT_WEAPON, 0, 5, 20).mIndex;
  const int pistol = Item("Pistol", TT_WEAPON, 0, 2, 8).mIndex;
  CUnit& u = Crew(JOB_SOLDIER, 0);
  // Four rifles remain after the first pick, so stock is not what stops a second rifle from going
  // into slot 1.
  Run();
  EXPECT_EQ(u.SlotItem(0), rifle);
  EXPECT_EQ(u.SlotItem(1), pistol);
  EXPECT_EQ(TechAt(rifle)->mStock, 4.0f);
  EXPECT_EQ(TechAt(pistol)->mStock, 4.0f);
}

TEST_F(AutoEquipTest, ExclusiveSweepThenASecondOneForTheSameGroup) {
  Item("Rifle", TT_WEAPON, 0, 1, 1);
  TechItem& medkit = Item("Medkit", TT_UNIT_EQUIP, 3, 1, 9);
  TechItem& stim = Item("Stim", TT_UNIT_EQUIP, 3, 1, 7);
  TechItem& grenade = Item("Grenade", TT_UNIT_EQUIP, 3, 1, 5);
  medkit.mCompatGroup = 3;
  stim.mCompatGroup = 35;  // the same group modulo 32
  grenade.mCompatGroup = 0;
  CUnit& u = Crew(JOB_SOLDIER, 0, 60.0f);
  Run();
  // First sweep: Medkit, Grenade (Stim clashes with Medkit), then nothing;
  // the second sweep adds Stim. Equal items never repeat.
  EXPECT_EQ(u.SlotItem(3), medkit.mIndex);
  EXPECT_EQ(u.SlotItem(4), grenade.mIndex);
  EXPECT_EQ(u.SlotItem(5), stim.mIndex);
  EXPECT_EQ(u.SlotItem(6), -1);

  // With two slots open, the first sweep fills both and Stim is left out.
  CUnit& engineer = Crew(JOB_ENGINEER, 0, 60.0f);  // slots 3 and 4 only
  Run();
  EXPECT_EQ(engineer.SlotItem(4), grenade.mIndex);
  EXPECT_EQ(engineer.SlotItem(5), -1);
}

TEST_F(AutoEquipTest, ManualCrewKeepsItsItemsAndUnfitCrewGetNothing) {
  const int rifle = Item("Rifle", TT_WEAPON, 0, 5, 20).mIndex;
  CUnit& manual = Crew(JOB_SOLDIER, 0);
  manual.mAutoEquip = false;
  manual.mSlots[0].mContent = rifle;
  manual.mSlots[4].mPrevious = 12;
  CUnit& wounded = Crew(JOB_SOLDIER, 0);
  wounded.mSlots[1].mContent = rifle;
  wounded.mWounds = 1;
  CUnit& frozen = Crew(JOB_SOLDIER, 0);
  frozen.SetState(CS_CRYO, true);
  frozen.mSlots[8].mContent = 3;
  // Slots 0 to 10 are the ones emptied for crew who are wounded or in cryo. A manual member keeps
  // the contents, but the remembered item in mPrevious is cleared.
  Run();
  EXPECT_EQ(manual.SlotItem(0), rifle);
  EXPECT_EQ(manual.mSlots[4].mPrevious, -1);
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(wounded.mSlots[n].mContent, -1) << n;
    EXPECT_EQ(frozen.mSlots[n].mContent, -1) << n;
  }
}

TEST_F(AutoEquipTest, SquadMembersThenBetterRanksChooseFirst) {
  // With a single Prototype in stock, whoever holds it chose first. The squad member is created
  // last, so creation order cannot explain the result.
  const int best = Item("Prototype", TT_WEAPON, 0, 5, 50, 1).mIndex;
  const int spare = Item("Carbine", TT_WEAPON, 0, 5, 10, 3).mIndex;
  CUnit& medic = Crew(JOB_MEDICAL, 0);
  CUnit& soldier = Crew(JOB_SOLDIER, 0);
  CUnit& squad = Crew(JOB_RESEARCH, 0);
  squad.mDeployed = true;
  Run();
  EXPECT_EQ(squad.SlotItem(0), best);
  EXPECT_EQ(soldier.SlotItem(0), spare);
  EXPECT_EQ(medic.SlotItem(0), spare);
  TechAt(best)->mEquipMark = true;  // marked: kept out
  Run();
  EXPECT_EQ(squad.SlotItem(0), spare);
}

TEST_F(AutoEquipTest, AbilitiesDealtFromTheThreeBuckets) {
  Item("Rifle", TT_WEAPON, 0, 5, 20);
  // Abilities have stock 0 and mBatch false, so being researched is what admits them; Locked stays
  // out despite its value of 99.
  TechItem& trance = Item("Trance", TT_ABILITY, 7, 0, 5, 0);
  TechItem& bolt = Item("Bolt", TT_ABILITY, 7, 0, 9, 0);
  TechItem& blast = Item("Blast", TT_ABILITY, 7, 0, 3, 0);
  TechItem& buff = Item("Ward", TT_ABILITY, 7, 0, 8, 0);
  TechItem& locked = Item("Locked", TT_ABILITY, 7, 0, 99, 0);
  trance.mFlags = Bit(TF_TRANCE) | Bit(TF_BUFF);
  buff.mFlags = Bit(TF_BUFF);
  for (TechItem* a : {&trance, &bolt, &blast, &buff}) a->mResearched = true;
  locked.mResearched = false;
  CUnit& u = Crew(JOB_SOLDIER, 0);
  u.mStats[ST_PSI].Current() = 100.0f;  // three ability slots
  // The turns go trance, plain, buff, not by value: Trance (5) comes before Bolt (9) and Ward (8).
  // Trance carries both flags and is dealt as a trance.
  Run();
  EXPECT_EQ(u.SlotItem(7), trance.mIndex);
  EXPECT_EQ(u.SlotItem(8), bolt.mIndex);
  EXPECT_EQ(u.SlotItem(9), buff.mIndex);
  EXPECT_EQ(u.SlotItem(10), -1);
  u.mStats[ST_PSI].Current() = 125.0f;  // four: the next turn takes Blast
  Run();
  EXPECT_EQ(u.SlotItem(10), blast.mIndex);
}

TEST_F(AutoEquipTest, SettlingStoresTheLoadAndReturnsItemsExceptTheSelected) {
  const int rifle = Item("Rifle", TT_WEAPON, 0, 50, 20).mIndex;
  CUnit& a = Crew(JOB_SOLDIER, 4);
  CUnit& b = Crew(JOB_SOLDIER, 4);
  // The load code describes the outfit as dealt: a ends with an empty slot 0 but still has the
  // code for 50.
  Run(true, &b);
  EXPECT_EQ(a.mLoadCode, 1003);  // 50 of 30 / 60 / 90
  EXPECT_EQ(a.SlotItem(0), -1);
  EXPECT_EQ(a.mSlots[0].mPrevious, rifle);
  EXPECT_EQ(b.SlotItem(0), rifle);
  EXPECT_EQ(TechAt(rifle)->mStock, 4.0f);  // a's went back; b holds one and has no second rifle
}

}  // namespace
