// The crew member: levels and slots, wounds, load, duty, healing shares and
// its save record with old versions and hostile counts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/files/SArc.h"
#include "gui/tree/UIColours.h"
#include "platform/os/CRand.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

// Exercises a crew member on its own, without a player or a base. State is written straight into
// the public fields, then a query or Tick is called and the result compared. Tick takes a time in
// days and a pass number: pass 0 gathers the demand for medical care, and pass 1 applies healing,
// learning and level changes. The medical supply and demand are static members shared by all
// units, so tests set them before relying on them. The record tests write a unit into a byte
// buffer, read it back, and alter bytes at computed offsets.
TEST(CUnitLevels, ExperienceTableAndSlotCounts) {
  // A level starts exactly at its threshold: 14999.9 is still level 1 and 15000 is level 2. Beyond
  // the table both directions are held at its end, so level 10 asks for the same 300000 as level
  // 9.
  EXPECT_EQ(CUnit::LevelFromXp(14999.9f), 1);
  EXPECT_EQ(CUnit::LevelFromXp(15000.0f), 2);
  EXPECT_EQ(CUnit::LevelFromXp(174999.0f), 6);
  EXPECT_EQ(CUnit::LevelFromXp(300000.0f), 9);
  EXPECT_EQ(CUnit::LevelFromXp(1e9f), 9);
  EXPECT_EQ(CUnit::XpForLevel(0), 0);
  EXPECT_EQ(CUnit::XpForLevel(1), 0);
  EXPECT_EQ(CUnit::XpForLevel(4), 65000);
  EXPECT_EQ(CUnit::XpForLevel(10), 300000);

  CUnit u(0, -1);
  // These counts fit (level - 1) / 2 rounded down: level 3 gives 1, level 6 gives 2 and level 9
  // gives 4.
  const int perkSlots[][2] = {{1, 0}, {2, 0}, {3, 1}, {6, 2}, {9, 4}};
  for (const auto& c : perkSlots) {
    u.mLevel = c[0];
    EXPECT_EQ(u.PerkSlotCount(), c[1]) << c[0];
  }
  // The first slot opens at 50 Psi and the number stops at four, so 200 gives no more than 150.
  const float psi[][2] = {{49.9f, 0}, {50, 1}, {99, 2}, {150, 4}, {200, 4}};
  for (const auto& c : psi) {
    u.mStats[ST_PSI].Current() = c[0];
    EXPECT_EQ(u.LimitedSlotCount(), static_cast<int>(c[1])) << c[0];
  }
  // Ability slots end at 10, so perk slots begin at 11. Level 5 has two of them, 11 and 12, which
  // leaves 13 closed.
  u.mLevel = 5;
  EXPECT_FALSE(u.CanUseSlot(13));
  EXPECT_TRUE(u.CanUseSlot(12));
  u.mJob = JOB_ENGINEER;
  EXPECT_FALSE(u.CanUseSlot(5));
  EXPECT_TRUE(u.CanUseSlot(3));
}

TEST(CUnitLevels, AddXpFeedsTheJobShareAndTheTickRaisesTheLevel) {
  CUnit u(0, -1);
  u.mJob = JOB_RESEARCH;
  u.mDirty = false;
  u.AddXp(40000.0f);
  EXPECT_TRUE(u.mDirty);
  EXPECT_EQ(u.mJobXp[JOB_RESEARCH], 40000.0f);
  EXPECT_EQ(u.mJobXp[JOB_SOLDIER], 0.0f);
  u.SetState(CS_AWAKE, true);
  // Pass 0 must not touch the level; pass 1 raises it even with no time elapsed. 40000 points are
  // short of the 65000 for level 4, hence level 3.
  u.Tick(0.0f, 0);
  EXPECT_EQ(u.mLevel, 1);
  u.Tick(0.0f, 1);
  EXPECT_EQ(u.mLevel, 3);
  // The curve value is the share of the top level's 300000 points, raised to the power 0.54.
  EXPECT_NEAR(u.mXpCurve, std::pow(40000.0f / 300000.0f, 0.54f), 1e-6);
}

class CUnitItems : public ::testing::Test {
 protected:
  TechListBuilder mTech;
  // Sets the weight, since the load tests depend on exact sums; flags mark special items such as
  // powered armour.
  TechItem& Item(const char* name, int type, int weight, uint64_t flags = 0) {
    TechItem& item = mTech.Add(name, type, flags);
    item.mWeight = weight;
    return item;
  }
};

TEST_F(CUnitItems, LoadLevelsAndStatus) {
  const int pack = Item("Pack", TT_UNIT_EQUIP, 31).mIndex;
  const int crate = Item("Crate", TT_UNIT_EQUIP, 40).mIndex;
  CUnit u(0, -1);
  u.mJob = JOB_SOLDIER;
  EXPECT_EQ(u.CarriedWeight(), 0);
  EXPECT_EQ(u.LoadLevel(), 0);

  u.mJob = JOB_ENGINEER;
  u.mStats[ST_STR].Current() = 20.0f;
  // An engineer carries 30 before any item. A load equal to a threshold does not exceed it, so 30
  // against 30 is still level 0.
  EXPECT_EQ(u.CarriedWeight(), 30);
  EXPECT_EQ(u.LoadLevel(), 0);
  EXPECT_EQ(u.LoadThreshold(0), 30);
  EXPECT_EQ(u.LoadThreshold(2), 90);
  int32_t code, icon;
  uint32_t colour;
  u.LoadStatus(code, colour, icon, 0xFF123456u);
  EXPECT_EQ(code, -1);  // in reserve and carrying only the base load

  // 30 + 31 = 61 is just one above the second threshold of 60, which makes this level 2.
  u.mSlots[3].mContent = pack;
  EXPECT_EQ(u.CarriedWeight(), 61);
  EXPECT_EQ(u.LoadLevel(), 2);
  u.SetState(CS_AWAKE, true);
  u.LoadStatus(code, colour, icon, 0xFF123456u);
  EXPECT_EQ(code, 1004);
  // Up to the last threshold there is no icon and the caller's colour comes back unchanged. Past
  // it, the code stays 1004, and the icon and warning colour tell the difference.
  EXPECT_EQ(icon, -1);
  EXPECT_EQ(colour, 0xFF123456u);

  u.mSlots[4].mContent = crate;  // 101 > 3 x 30
  u.LoadStatus(code, colour, icon, 0xFF123456u);
  EXPECT_EQ(code, 1004);
  EXPECT_EQ(icon, 359);
  EXPECT_EQ(colour, GetUIColour(9));

  // The load of 101 is still above 100, so level 2 remains; without the crate, 61 lies between 50
  // and 100 and gives level 1.
  u.mStats[ST_STR].Current() = 50.0f;  // thresholds 50, 100, 150
  EXPECT_EQ(u.LoadLevel(), 2);
  u.mSlots[4].mContent = -1;
  EXPECT_EQ(u.LoadLevel(), 1);
  u.LoadStatus(code, colour, icon, 0);
  EXPECT_EQ(code, 1003);
}

TEST_F(CUnitItems, PoweredArmourRaisesTheCarryCapacity) {
  const int exo = Item("Exo", TT_UNIT_EQUIP, 20, Bit(TF_POWERED)).mIndex;
  CUnit u(0, -1);
  u.mStats[ST_STR].Current() = 41.7f;
  // Strength is cut to a whole number, 41, and a powered item in the armour slot adds 30. The item
  // here is plain unit equipment, so the flag counts and not the type.
  EXPECT_EQ(u.CarryCapacity(), 41);
  u.mSlots[kArmourSlot].mContent = exo;
  EXPECT_EQ(u.CarryCapacity(), 71);
}

TEST_F(CUnitItems, SlotsMoveStockedItemsInAndOut) {
  TechItem& rifle = Item("Rifle", TT_WEAPON, 4);
  rifle.mBatch = true;
  rifle.mStock = 3;
  CUnit u(0, -1);
  // Putting a stocked item in a slot takes one from stock and makes it usable at once. Clearing
  // the slot returns it and keeps its index in mPrevious.
  u.PutInSlot(0, rifle.mIndex);
  EXPECT_EQ(rifle.mStock, 2.0f);
  EXPECT_EQ(u.mSlots[0].mProgress, 1.0f);
  u.ClearSlotRemember(0);
  EXPECT_EQ(rifle.mStock, 3.0f);
  EXPECT_EQ(u.mSlots[0].mContent, -1);
  EXPECT_EQ(u.mSlots[0].mPrevious, rifle.mIndex);

  u.mDirty = false;
  // Content codes from 2000 stand for perks, so 2005 is perk 5, the one PerkCount finds. Learning
  // advances in pass 1 by the elapsed days and stops at 1: 0.5 + 0.75 is held there.
  u.PutInSlot(12, 2005);  // a perk: learnt over a day
  EXPECT_TRUE(u.mDirty);
  EXPECT_EQ(u.mSlots[12].mProgress, 0.0f);
  EXPECT_EQ(u.PerkCount(5), 1);
  u.SetState(CS_AWAKE, true);
  u.Tick(0.5f, 0);
  EXPECT_EQ(u.mSlots[12].mProgress, 0.0f);
  u.Tick(0.5f, 1);
  EXPECT_EQ(u.mSlots[12].mProgress, 0.5f);
  u.Tick(0.75f, 1);
  EXPECT_EQ(u.mSlots[12].mProgress, 1.0f);
  u.PutInSlot(40, 0);  // not a slot id: ignored
}

TEST_F(CUnitItems, SignSlotOpensWithTheResearchedSigns) {
  Item("Padding", TT_RESOURCE, 0);
  TechItem& signs = Item("Volgar Signs", TT_SIGNS, 0);
  CUnit u(0, -1);
  // The highest level alone does not open the sign slot; a researched sign item does.
  u.mLevel = 9;
  EXPECT_FALSE(u.CanUseSlot(kSignSlot));
  signs.mResearched = true;
  EXPECT_TRUE(u.CanUseSlot(kSignSlot));
}

TEST_F(CUnitItems, WoundsSkipAugmentedLimbs) {
  const int arm = Item("Robot Arm", TT_ROBOTICS, 0, Bit(TF_ROBO)).mIndex;
  CUnit u(0, -1);
  u.mDeployed = true;
  // Limbs are slots 15 to 19 and their wounds are bits 0 to 4, so slot 14 is ignored. An augmented
  // limb takes no wound either, and the member stays in the squad.
  u.SetWound(14, false);
  EXPECT_EQ(u.mWounds, 0u);
  EXPECT_FALSE(u.HasWound(14));
  u.mSlots[16].mContent = arm;
  u.SetWound(16, false);
  EXPECT_EQ(u.mWounds, 0u);
  EXPECT_TRUE(u.mDeployed);
  u.SetWound(19, false);
  EXPECT_TRUE(u.HasWound(19));
  EXPECT_FALSE(u.mDeployed);
  // With true as the second argument the wound is healed.
  u.SetWound(19, true);
  EXPECT_EQ(u.mWounds, 0u);

  // The first limb the draw picks holds an augmentation: no wound at all.
  os::CSRand(4321);
  // Predicts the limb: the generator is seeded again with the same number before RandomWound,
  // whose first draw must then be this one. An extra draw inside RandomWound would break the
  // prediction.
  const int first = os::CRand() % 5;
  CUnit v(0, -1);
  v.mSlots[15 + first].mContent = arm;
  os::CSRand(4321);
  v.RandomWound();
  EXPECT_EQ(v.mWounds, 0u);
  v.mSlots[15 + first].mContent = -1;
  v.mWounds = 1u << first;  // already wounded: the next limb takes it
  os::CSRand(4321);
  v.RandomWound();
  // The search for the next limb wraps around, so after limb 4 comes limb 0.
  EXPECT_EQ(v.mWounds, (1u << first) | (1u << ((first + 1) % 5)));
}

TEST(CUnitDuty, ConditionAndDutyCodes) {
  CUnit u(3, -1);
  u.mStats[ST_MAXHP].Current() = 100;
  u.mStats[ST_HEALTH].Current() = 100;
  // A new unit is neither awake nor dead, which counts as reserve whatever its job.
  EXPECT_EQ(u.DutyCode(), 1);  // reserve
  u.SetState(CS_AWAKE, true);
  u.mJob = JOB_MEDICAL;
  EXPECT_EQ(u.ConditionClass(), 3);
  EXPECT_EQ(u.DutyCode(), 7);
  u.mJob = JOB_SCAVENGER;
  EXPECT_EQ(u.DutyCode(), 5);
  // At 70 of 100 health the condition drops to class 2. Whether such a member rests depends on the
  // id: 3 keeps working with code 5, and 4 changes to code 4.
  u.mStats[ST_HEALTH].Current() = 70;
  EXPECT_EQ(u.ConditionClass(), 2);
  EXPECT_EQ(u.DutyCode(), 5);  // id 3 is a multiple of 3: stays at work
  u.mId = 4;
  EXPECT_EQ(u.DutyCode(), 4);
  EXPECT_FALSE(u.IsOffDuty());
  // A wound gives class 1 regardless of health, and death overrides wounds and job alike.
  u.mWounds = 2;
  EXPECT_EQ(u.ConditionClass(), 1);
  u.SetState(CS_DEAD, true);
  EXPECT_EQ(u.ConditionClass(), 0);
  EXPECT_EQ(u.DutyCode(), 2);
}

TEST(CUnitDuty, BlendsMoveTowardsTheStateAtTheRate) {
  CUnit u(0, -1);
  u.SetState(CS_DEAD, true);
  // Both blends move in a straight line by the amount passed: cryo falls from 1 and dead rises
  // from 0. The large step shows that they stop at 0 and 1.
  u.UpdateBlends(0.25f);
  EXPECT_EQ(u.mCryoBlend, 0.75f);
  EXPECT_EQ(u.mDeadBlend, 0.25f);
  u.UpdateBlends(10.0f);
  EXPECT_EQ(u.mCryoBlend, 0.0f);
  EXPECT_EQ(u.mDeadBlend, 1.0f);
}

// Healing: the wound-reduced maximum bounds health, and a short medical
// supply slows every patient by the same share, never below a quarter.
class Healing : public ::testing::Test {
 protected:
  CUnit mUnit{0, -1};
  void SetUp() override {
    mUnit.SetState(CS_AWAKE, true);
    mUnit.mStats[ST_MAXHP].Current() = 90.0f;
    mUnit.mStats[ST_HEALTH].Current() = 30.0f;
  }
  // Sets supply and demand directly and runs pass 1 alone, so no demand from a pass 0 gets mixed
  // in.
  float HealOneDay(float supply, float demand) {
    CUnit::sMedicalSupply = supply;
    CUnit::sMedicalDemand = demand;
    mUnit.Tick(1.0f, 1);
    return mUnit.mStats.Value(ST_HEALTH);
  }
};

TEST_F(Healing, SharesOfTheMedicalSupply) {
  // Full care heals 3 points in a day. Supply over demand scales this between a quarter and one: 2
  // / 1 counts as 1, 0.5 gives 1.5 points, and both 0.1 and 0 give 0.75.
  const float cases[][3] = {{2, 1, 33.0f}, {0.5f, 1, 31.5f}, {0.1f, 1, 30.75f}, {0, 1, 30.75f}};
  for (const auto& c : cases) {
    // Health is reset for each row because Tick changes it.
    mUnit.mStats[ST_HEALTH].Current() = 30.0f;
    EXPECT_FLOAT_EQ(HealOneDay(c[0], c[1]), c[2]) << c[0];
  }
}

TEST_F(Healing, WoundsCapHealthAtTheReducedMaximum) {
  mUnit.mWounds = 0b10101;  // three wounds: half of MaxHP
  mUnit.mStats[ST_HEALTH].Current() = 44.0f;
  // One day would bring 44 to 47, but the three wounds limit health to 45, half of 90.
  EXPECT_FLOAT_EQ(HealOneDay(1, 1), 45.0f);
  mUnit.mStats[ST_HEALTH].Current() = 80.0f;
  EXPECT_FLOAT_EQ(HealOneDay(1, 1), 45.0f);  // cut down in pass 1
}

TEST_F(Healing, PatientsAskForCareInPassZero) {
  // Ticks add to the shared demand and do not reset it, so the test starts it from zero.
  CUnit::sMedicalDemand = 0.0f;
  mUnit.Tick(0.5f, 0);
  EXPECT_FLOAT_EQ(CUnit::sMedicalDemand, 0.5f);  // no rules: rate 1
  mUnit.mStats[ST_HEALTH].Current() = 80.0f;      // above 0.8 of the maximum
  mUnit.Tick(0.5f, 0);
  EXPECT_FLOAT_EQ(CUnit::sMedicalDemand, 0.5f);
  // Health is low again, so the cryo state alone is what keeps the demand unchanged here.
  mUnit.mStats[ST_HEALTH].Current() = 30.0f;
  mUnit.SetState(CS_CRYO, true);
  mUnit.Tick(0.5f, 0);
  EXPECT_FLOAT_EQ(CUnit::sMedicalDemand, 0.5f);
}

// ---- the save record

class CrewRecord : public ::testing::Test {
 protected:
  // Save and Load change the global SaveVersion, which has to be put back for later tests.
  void TearDown() override { SaveVersion = kCurrentSaveVersion; }
  // The buffer is larger than a record, and the cursor after writing gives the true length, to
  // which it is cut.
  std::vector<char> Save(CUnit& u, int version) {
    SaveVersion = version;
    std::vector<char> buffer(8192);
    SArc arc(false, buffer.data(), buffer.size());
    EXPECT_TRUE(u.Serialise(arc));
    buffer.resize(arc.Cursor());
    return buffer;
  }
  bool Load(CUnit& u, std::vector<char>& bytes, int version) {
    SaveVersion = version;
    SArc arc(true, bytes.data(), bytes.size());
    return u.Serialise(arc);
  }
  // Gives the fields values that differ from one another and from a new unit, so a field that is
  // skipped or swapped shows up.
  static void Fill(CUnit& u) {
    u.mJob = JOB_ENGINEER;
    u.mRole = 6;
    u.mId = 17;
    u.mFireteam = 3;
    u.mState = CS_AWAKE;
    u.mWounds = 5;
    u.mXp = 41000.0f;
    u.mJobXp[2] = 12.5f;
    u.mTimeOnDuty = 12.25;
    u.mName = "Kestrel";
    u.mSlots[0].mContent = 7;
    u.mSlots[0].mPrevious = 9;
    u.mSlots[12].mContent = 2003;
    u.mStats[ST_MEDICAL][7] = 77.5f;
    u.mSpare = true;
  }
  // Byte offset of the slot count in a record.
  static constexpr size_t kSlotCountAt = 4 + 3 + 16 + 12;
};

TEST_F(CrewRecord, RoundTripsEveryField) {
  CUnit saved(0, -1);
  Fill(saved);
  std::vector<char> bytes = Save(saved, kCurrentSaveVersion);
  CUnit loaded(0, -1);
  ASSERT_TRUE(Load(loaded, bytes, kCurrentSaveVersion));
  EXPECT_EQ(loaded.mJob, JOB_ENGINEER);
  EXPECT_EQ(loaded.mRole, 6);
  EXPECT_EQ(loaded.mId, 17);
  EXPECT_EQ(loaded.mFireteam, 3);
  EXPECT_EQ(loaded.mWounds, 5u);
  EXPECT_EQ(loaded.mXp, 41000.0f);
  EXPECT_EQ(loaded.mJobXp[2], 12.5f);
  EXPECT_EQ(loaded.mTimeOnDuty, 12.25);
  EXPECT_EQ(loaded.mName, "Kestrel");
  EXPECT_EQ(loaded.mSlots[0].mContent, 7);
  EXPECT_EQ(loaded.mSlots[0].mPrevious, 9);
  EXPECT_EQ(loaded.mSlots[12].mContent, 2003);
  EXPECT_EQ(loaded.mStats[ST_MEDICAL][7], 77.5f);
  EXPECT_TRUE(loaded.mSpare);
  EXPECT_TRUE(loaded.mDirty);
}

TEST_F(CrewRecord, TheNewMemberMarkIsNotSavedAndLoadingTakesItFromTheSquadPick) {
  // A member starts new; the record has no byte for the mark, so a loaded
  // member is new exactly when it is not picked for a squad.
  EXPECT_TRUE(CUnit(0, -1).mAvailable);
  struct Case {
    bool deployed, markWhenSaved, markLoaded;
  } cases[] = {{true, false, false}, {true, true, false}, {false, false, true}, {false, true, true}};
  std::vector<char> reference;
  for (const Case& c : cases) {
    CUnit saved(0, -1);
    Fill(saved);
    saved.mDeployed = c.deployed;
    saved.mAvailable = c.markWhenSaved;
    std::vector<char> bytes = Save(saved, kCurrentSaveVersion);
    if (c.deployed) {
      // The two deployed rows differ only in the mark, so their records must be identical byte for
      // byte.
      if (reference.empty()) reference = bytes;
      else EXPECT_EQ(bytes, reference) << "the mark leaves the record unchanged";
    }
    CUnit loaded(0, -1);
    // Starts from the opposite of the expected mark, so a load that leaves it alone fails.
    loaded.mAvailable = !c.markLoaded;
    ASSERT_TRUE(Load(loaded, bytes, kCurrentSaveVersion));
    EXPECT_EQ(loaded.mAvailable, c.markLoaded) << c.deployed << c.markWhenSaved;
  }
}

TEST_F(CrewRecord, OldVersionsDropFieldsTheyDidNotHave) {
  CUnit saved(0, -1);
  Fill(saved);
  struct Case {
    int version;
    size_t bytesLess;  // against the current record
    bool perksKept;
  } cases[] = {{109, 0, true}, {108, 0, false}, {101, 0, false}, {100, 21 * 4, false}};
  // The older versions tested are 4 bytes shorter and bring the fireteam back as 0; below 102 one
  // more byte is missing. Version 100 also lacks the remembered item in each of the 21 slots,
  // which makes 84 + 4 + 1 = 89 bytes less.
  const size_t full = Save(saved, 133).size();
  for (const Case& c : cases) {
    std::vector<char> bytes = Save(saved, c.version);
    EXPECT_EQ(bytes.size() + c.bytesLess, full - 4 - (c.version < 102 ? 1 : 0)) << c.version;
    CUnit loaded(0, -1);
    ASSERT_TRUE(Load(loaded, bytes, c.version));
    // Versions 108 and 109 have the same length, so the perk is dropped because of the version
    // number and not for lack of data.
    EXPECT_EQ(loaded.mSlots[12].mContent, c.perksKept ? 2003 : -1) << c.version;
    EXPECT_EQ(loaded.mSlots[0].mPrevious, c.version > 100 ? 9 : -1) << c.version;
    EXPECT_EQ(loaded.mFireteam, 0);
  }
}

TEST_F(CrewRecord, RefusesCountsPastItsTables) {
  CUnit saved(0, -1);
  Fill(saved);
  const std::vector<char> good = Save(saved, kCurrentSaveVersion);
  // Each call changes a fresh copy of the good record. memcpy is needed because the offsets are
  // not multiples of four; the slot count, for example, sits at byte 35.
  auto patched = [&](size_t at, int32_t value) {
    std::vector<char> bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  // Skips the slot count, 21 slots of 16 bytes and the fields after them. The experience lies in
  // the four bytes just before this offset.
  const size_t sharesAt = kSlotCountAt + 4 + 21 * 16 + 7 * 4 + 8;
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {
      {"slot count 22", kSlotCountAt, 22},
      {"slot count huge", kSlotCountAt, 0x7fffffff},
      {"slot count negative", kSlotCountAt, -1},
      {"share count 6", sharesAt, 6},
      {"share count negative", sharesAt, -5},
      {"stat count 17", sharesAt + 4 + 20 + 4 + 8, 17},
      {"identity past the table", 0, 1000},
      {"experience not a number", sharesAt - 4, 0x7fc00000},
      {"job share infinite", sharesAt + 4 + 8, 0x7f800000},
  };
  for (const Case& c : cases) {
    std::vector<char> bytes = patched(c.at, c.value);
    CUnit loaded(0, -1);
    EXPECT_FALSE(Load(loaded, bytes, kCurrentSaveVersion)) << c.what;
  }
  // A short slot list fills the first slots and leaves the others.
  std::vector<char> bytes = patched(kSlotCountAt, 1);
  // Removes the bytes of the other 20 slots to match the patched count of 1. Without that, the
  // fields behind the slots would be read from the wrong place; the correct name at the end shows
  // that they line up.
  bytes.erase(bytes.begin() + kSlotCountAt + 4 + 16, bytes.begin() + kSlotCountAt + 4 + 21 * 16);
  CUnit loaded(0, -1);
  loaded.mSlots[12].mContent = 2001;
  ASSERT_TRUE(Load(loaded, bytes, kCurrentSaveVersion));
  EXPECT_EQ(loaded.mSlots[0].mContent, 7);
  EXPECT_EQ(loaded.mSlots[12].mContent, 2001);
  EXPECT_EQ(loaded.mName, "Kestrel");
}

}  // namespace
