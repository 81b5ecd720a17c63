// The crew status indicators and texts (condition, role, load, weapon,
// whereabouts, the crippling text, the augmentation impact) and the two
// module tooltips, string for string.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/text/MarkupStyles.h"
#include "gui/tree/UIColours.h"
#include "research/TechItem.h"
#include "screens/CrewStatusTexts.h"
#include "screens/ModuleTexts.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/StatBlock.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

// The tests here build a small tech list and one crew member, change a few fields at a time and
// compare the returned text and icon numbers exactly. The player and the tech list are shared
// state reached through CPlayer::Get and TechAt, so the fixture clears the player before and after
// each test. Items are addressed by their position in the list, which makes the order of the Add
// calls part of the contract. The module fixture builds on the crew one and appends its own item
// after those five.
std::string C(int n) { return UIColourTag(n); }

class CrewStatusTextsTest : public ::testing::Test {
 protected:
  // Each reference from Add is finished with before the next Add, so nothing here depends on items
  // staying where they are as the list grows. A new item belongs at the end, because the tests use
  // positions 1 to 5 as literals.
  void SetUp() override {
    testsupport::ClearPlayer();
    mTech.Add("Metal", TT_RESOURCE);                      // 0
    TechItem& eye = mTech.Add("Optic Implant", TT_ROBOTICS);  // 1
    // The same number is used as an index into the member's slots when the impact test fits this
    // item at mSlots[15].
    eye.mSlotClass = 15;
    TechItem& arm = mTech.Add("Servo Arm", TT_ROBOTICS);  // 2
    arm.mSlotClass = 17;
    TechItem& rifle = mTech.Add("Rifle", TT_WEAPON);      // 3
    rifle.mSlotClass = 0;
    rifle.mIcon = 847;
    TechItem& pistol = mTech.Add("Pistol", TT_WEAPON);    // 4
    pistol.mSlotClass = 0;
    pistol.mIcon = 848;
  }
  void TearDown() override { testsupport::ClearPlayer(); }
  // Appends an awake member with 100 of 100 health, so a condition check starts with nothing to
  // report and each test adds only what it needs. The reference points at the object held in the
  // player's crew list, and code that works on the selected member finds it there.
  CUnit& Crew() {
    CPlayer& player = CPlayer::Get();
    player.mCrew.push_back(new CUnit(7, -1));
    CUnit& unit = *player.mCrew.back();
    unit.mState = unit.mTargetState = CS_AWAKE;
    unit.mJob = JOB_RESEARCH;
    unit.mStats[ST_MAXHP].Current() = 100;
    unit.mStats[ST_HEALTH].Current() = 100;
    return unit;
  }
  struct Icon {
    int32_t icon, icon2;
    uint32_t colour, colour2;
    std::string text;
  };
  static Icon Status(const CUnit& unit, int kind) {
    Icon r;
    CrewStatusIcon(unit, kind, r.icon, r.colour, r.icon2, r.colour2, &r.text);
    return r;
  }
  TechListBuilder mTech;
};

// The steps build on one another without resetting, so each new state has to win over those
// already set: wounds over low health, and death over both.
TEST_F(CrewStatusTextsTest, ConditionByHealthDeathAndWounds) {
  CUnit& unit = Crew();
  Icon fit = Status(unit, CI_CONDITION);
  EXPECT_EQ(fit.icon, -1);
  EXPECT_EQ(fit.text, "");
  unit.mStats[ST_HEALTH].Current() = 90;
  Icon light = Status(unit, CI_CONDITION);
  EXPECT_EQ(light.icon, 366);
  EXPECT_EQ(light.colour, 0xFFFFFFFFu);
  EXPECT_EQ(light.text, "Light Wounds");
  unit.mStats[ST_HEALTH].Current() = 50;
  Icon serious = Status(unit, CI_CONDITION);
  EXPECT_EQ(serious.icon, 365);
  EXPECT_EQ(serious.text, "Serious Wounds");
  unit.mWounds = 1u << 2;  // the arm
  Icon crippled = Status(unit, CI_CONDITION);
  EXPECT_EQ(crippled.icon, 356);
  EXPECT_EQ(crippled.colour, GetUIColour(9));
  // The crippled icon takes first place and the health icon moves to the second: 50 health still
  // gives 365, now in icon2 with plain white as its colour.
  EXPECT_EQ(crippled.icon2, 365);
  EXPECT_EQ(crippled.colour2, 0xFFFFFFFFu);
  EXPECT_EQ(crippled.text, CrippledText(unit));
  // Health is still 50 and the arm is still wounded here, so the bare "Dead" without an icon shows
  // that neither is consulted any more.
  unit.mState = CS_DEAD;
  Icon dead = Status(unit, CI_CONDITION);
  EXPECT_EQ(dead.icon, -1);
  EXPECT_EQ(dead.colour, 0xFF888888u);
  EXPECT_EQ(dead.text, "Dead");
}

TEST_F(CrewStatusTextsTest, CrippledTextNamesThePartsAndAMissingAugmentation) {
  CUnit& unit = Crew();
  struct Case {
    uint32_t wounds;
    bool armResearched;
    std::string text;
  };
  // One line covers all the wounded parts: it appears once for arm and leg together, and it stays
  // when only one of several parts has its augmentation.
  const std::string missing = "\n\r<b1>SUITABLE AUG HAS NOT BEEN RESEARCHED<b0>";
  const Case cases[] = {
      {1u << 0, false, "Blinded - Augmentation Required!" + missing},
      {1u << 1, false, "Brain Damaged - Augmentation Required!" + missing},
      {(1u << 2) | (1u << 3), false, "Crippled Arm, Leg - Augmentation Required!" + missing},
      {1u << 2, true, "Crippled Arm - Augmentation Required!"},
      {(1u << 2) | (1u << 4), true, "Crippled Arm, Torso - Augmentation Required!" + missing},
  };
  for (const Case& c : cases) {
    unit.mWounds = c.wounds;
    // Set on every row, since the flag would otherwise carry over from the row before. The last
    // row has the arm researched but not the torso, and so keeps the missing line.
    TechAt(2)->mResearched = c.armResearched;
    EXPECT_EQ(CrippledText(unit), c.text) << c.wounds;
  }
  // An eye augmentation researched: the eye alone needs no research line.
  TechAt(1)->mResearched = true;
  unit.mWounds = 1u << 0;
  EXPECT_EQ(CrippledText(unit), "Blinded - Augmentation Required!");
}

TEST_F(CrewStatusTextsTest, RoleWeaponAndWhereabouts) {
  CUnit& unit = Crew();
  unit.mAutoEquip = true;
  unit.mRole = 2;
  Icon role = Status(unit, CI_ROLE);
  EXPECT_EQ(role.icon, 642);
  EXPECT_EQ(role.text, "Auto-Equip:\t\t" + C(3) + "<b1>Sniper<b0><#>");
  // mRole stays 2, so the missing icon comes from the switch alone.
  unit.mAutoEquip = false;
  EXPECT_EQ(Status(unit, CI_ROLE).icon, -1);

  // The second weapon slot's content comes before the first slot's former one.
  unit.mSlots[0].mPrevious = 3;
  unit.mSlots[1].mContent = 4;
  Icon weapon = Status(unit, CI_WEAPON);
  EXPECT_EQ(weapon.icon, 848);
  EXPECT_EQ(weapon.text, "Pistol");
  // With the second slot emptied by -1, the search falls back to what the first slot held before,
  // item 3.
  unit.mSlots[1].mContent = -1;
  EXPECT_EQ(Status(unit, CI_WEAPON).text, "Rifle");
  EXPECT_EQ(Status(unit, CI_ARMOUR).icon, -1);

  Icon working = Status(unit, CI_WHEREABOUTS);
  EXPECT_EQ(working.icon, 837);
  EXPECT_EQ(working.text, "Working in Research");
  // The job is still research, so the cryo state has to be looked at before the job.
  unit.mState = CS_CRYO;
  Icon cryo = Status(unit, CI_WHEREABOUTS);
  EXPECT_EQ(cryo.icon, 804);
  EXPECT_EQ(cryo.text, "In Cryo Sleep");
}

TEST_F(CrewStatusTextsTest, ImpactIsEmptyForAWeaponAndLeavesTheGameAsItWas) {
  CUnit& unit = Crew();
  CPlayer::Get().mSelected = 0;
  // A member is selected at this point, so the empty text is due to the item being a weapon.
  EXPECT_EQ(AugmentImpactText(*TechAt(3)), "");
  // An installed eye augmentation compares against the member without it.
  unit.mSlots[15].mContent = 1;
  TechItem& eye = *TechAt(1);
  // A known stock and a sequence number taken before the call give the later checks something to
  // compare, should the trial refit touch live data.
  eye.mStock = 4;
  eye.mBatch = true;
  const int sequence = CPlayer::Get().mSequence;
  const std::string text = AugmentImpactText(eye);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // effects that follow are left open.
  EXPECT_EQ(text.rfind(MarkupHeading("Impact:\n\r") + "    [Compared to Non-Aug]\r\n", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');
  // Only a copy was refitted: the member, the stock and the base counters
  // are untouched.
  EXPECT_EQ(unit.mSlots[15].mContent, 1);
  EXPECT_EQ(eye.mStock, 4.0f);
  EXPECT_EQ(CPlayer::Get().mSequence, sequence);
  // An augmentation not fitted and without effect says so.
  unit.mSlots[15].mContent = -1;
  const std::string none = AugmentImpactText(*TechAt(2));
  EXPECT_EQ(none.rfind(MarkupHeading("Impact:\n\r"), 0), 0u);
  EXPECT_EQ(eye.mStock, 4.0f);
  CPlayer::Get().mSelected = -1;
  EXPECT_EQ(AugmentImpactText(eye), "");
}

// The base SetUp has to run first, so that the lab lands at position 5, the number mTarget refers
// to.
class ModuleTextsTest : public CrewStatusTextsTest {
 protected:
  void SetUp() override {
    CrewStatusTextsTest::SetUp();
    TechItem& lab = mTech.Add("Lab", TT_MODULE);  // 5
    lab.mDesc = "Benches and scopes";
    lab.mLevelMode = 3;
    // Bonus texts are indexed by level minus one: level 2 shows entry 1, "+4 Research". The
    // increase for reaching level 3 is likewise entry 2.
    lab.mBonusTexts[0] = "+2 Research";
    lab.mBonusTexts[1] = "+4 Research";
    lab.mIncreaseTexts[2] = "+3 Research";
    mModule = CPlayer::Get().ModuleById(40);
    mModule->mTarget = 5;
    mModule->mLevel = 2;
    // A full step means no upgrade is under way; the 0.5 set later turns the same module into one
    // being upgraded.
    mModule->mStepProgress = 1.0f;
  }
  // The level picture is 384 plus the level, so level 2 gives <*386> and the upgrade to level 3
  // shows <*387>.
  std::string Head(int level) {
    return MarkupTitle("LAB") + "\n\r" + "\r" + MarkupHighlight("Benches and scopes") + "\n\n" + "\r" +
           MarkupHeading("Level:") + "<*" + std::to_string(384 + level) + ">" + "\n\n";
  }
  std::string Bonus(const std::string& n, bool green) {
    return C(green ? 10 : 5) + "        <r>" + n + " <#>\b" + C(3) + "Research<#>\r";
  }
  RModule* mModule = nullptr;
};

TEST_F(ModuleTextsTest, NextUpgradeMaxLevelAndAnUpgradeUnderWay) {
  // Level 2 of 3: the next upgrade's increase, then its cost (none without a recipe).
  EXPECT_EQ(ModuleInfoText(40), Head(2) + Bonus("+4", false) + "\n\n\n" +
                                    MarkupHeading("Next Upgrade:\t      <*387>\n\n") +
                                    MarkupHighlight(Bonus("+3", true)) + "\n\r" + "\n");
  // Half a step is shown as 49%, not 50%, and the increase line is dropped while the upgrade runs.
  mModule->mStepProgress = 0.5f;
  EXPECT_EQ(ModuleInfoText(40), Head(2) + Bonus("+4", false) + "\n\n\n" +
                                    MarkupHeading("Upgrading:\t      <*387>  49%\n\n"));
  mModule->mStepProgress = 1.0f;
  mModule->mLevel = 3;
  // Level 3 reads entry 2, which the fixture leaves unset because level 2 never needs it.
  TechAt(5)->mBonusTexts[2] = "+6 Research";
  EXPECT_EQ(ModuleInfoText(40), Head(3) + Bonus("+6", false) + "\n\n\n" + MarkupHighlight("MAX LEVEL"));
  EXPECT_EQ(ModuleInfoText(41), "");  // an empty slot
}

TEST_F(ModuleTextsTest, ConditionBands) {
  struct Case {
    float condition;
    std::string percent, band;
  };
  // Each row falls in a band, and the last also shows the cap: 1.3 is printed as 100%, not 130%.
  // The rows don't pin the exact borders, only that they lie between neighbouring values.
  const Case cases[] = {
      {0.1f, "10", C(9) + "<&356><b1>SEVERE DAMAGE<b0><#>"},
      {0.25f, "25", C(9) + "<&866><b1>Moderate Damage<b0><#>"},
      {0.8f, "80", C(3) + "<&65><b1>Light Damage<b0><#>"},
      {0.95f, "95", C(3) + "<&65><b1>Undamaged<b0><#>"},
      {1.3f, "100", C(3) + "<&65><b1>Undamaged<b0><#>"},
  };
  for (const Case& c : cases) {
    mModule->mCondition = c.condition;
    EXPECT_EQ(ModuleConditionText(40),
              Head(2) + Bonus("+4", false) + "\n\r" + MarkupHeading("Condition:\t   ") + C(4) + "<b1>" + c.percent +
                  "%<b0><#>\n\r" + c.band + "\n\r" +
                  MarkupHighlight("Repairs made automatically.\n\rFaster repairs with\nlarger Engineering team"))
        << c.condition;
  }
}

}  // namespace
