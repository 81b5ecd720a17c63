// The research node cards' rules: which icon stands for an item's kind, when
// a researched module raises its alert, the remaining days of a project and
// the label texts under the selected node.

#include <gtest/gtest.h>

#include "SphereFixture.h"
#include "research/NodeCards.h"
#include "research/TechItem.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

namespace {

// Items are built with type and flags through the list builder, then marked researched or not by
// hand, so KindIcon is tested on those three inputs. A wrong order of its rules shows up in the
// rows that fit more than one of them.
TEST(ResearchKindIcon, FirstMatchingRuleWins) {
  TechListBuilder tech;
  struct Case {
    int type;
    uint64_t flags;
    bool researched;
    int icon;
  };
  // The rows with two flags fix the order of the rules. For researched modules RES beats PROD
  // (104), PROD beats MED (103), then comes MED alone (846) and last a module without flags (292).
  // An unresearched MED module gets 292 as well, so its flag counts only once it is researched.
  // STORM with BUFF on a researched ability gives 648, not the 774 of BUFF alone.
  const Case cases[] = {
      {TT_ARMOR, Bit(TF_POWERED) | Bit(TF_SHIELD), true, 836},
      {TT_UNIT_EQUIP, Bit(TF_SHIELD) | Bit(TF_SCAV), false, 65},
      {TT_WEAPON, Bit(TF_SCAV), false, 875},
      {TT_ABILITY, Bit(TF_BUFF), false, 648},
      {TT_ABILITY, Bit(TF_STORM) | Bit(TF_BUFF), true, 648},
      {TT_ABILITY, Bit(TF_BUFF), true, 774},
      {TT_ABILITY, 0, true, 775},
      {TT_SYNTHETICS, 0, false, 777},
      {-1, 0, false, 104},
      {TT_WEAPON, Bit(TF_STORM), true, 649},
      {TT_MODULE, Bit(TF_RES) | Bit(TF_PROD), true, 104},
      {TT_MODULE, Bit(TF_PROD) | Bit(TF_MED), true, 103},
      {TT_MODULE, Bit(TF_MED), true, 846},
      {TT_MODULE, 0, true, 292},
      {TT_MODULE, Bit(TF_MED), false, 292},
      {TT_WEAPON, Bit(TF_STORM), false, 847},
      {TT_RESOURCE, 0, false, 811},
      {TT_SIGNS, 0, true, 750},
      {TT_CREATURE, 0, false, 803},
  };
  for (const Case& c : cases) {
    // The items share one name, so the check goes through the returned reference; a lookup by name
    // could not tell them apart.
    TechItem& item = tech.Add("Item", c.type, c.flags);
    item.mResearched = c.researched;
    EXPECT_EQ(item.KindIcon(), c.icon) << "type " << c.type << " flags " << c.flags;
  }
}

// The three abbreviated module kinds become one full word and lose "Module". Other names are put
// in capitals with a space after each hyphen, as both hyphens of "X-Ray-Eye" show.
TEST(ResearchLabelTexts, ModuleKindsHyphensAndCase) {
  EXPECT_EQ(ResearchLabelText("Med. Module"), "MEDICAL");
  EXPECT_EQ(ResearchLabelText("Res. Module"), "RESEARCH");
  EXPECT_EQ(ResearchLabelText("Prod. Module"), "PRODUCTION");
  EXPECT_EQ(ResearchLabelText("Anti-Armor"), "ANTI- ARMOR");
  EXPECT_EQ(ResearchLabelText("Long Range"), "LONG RANGE");
  EXPECT_EQ(ResearchLabelText("X-Ray-Eye"), "X- RAY- EYE");
}

class ModuleAlertTest : public SphereFixture {
 protected:
  // Supplies the research rate that RemainingDays divides by.
  FakeBase mBase;
};

TEST_F(ModuleAlertTest, AResearchedUnbuiltModuleWithOpenChildren) {
  // Lab has one child, Lens, and Shed has none, so the two modules differ in whether anything
  // hangs below them.
  Write({"0,Root,Resource,,,,-2,,,0,1", "1,Lab,Module,RES,Lenses,1,-1,,Root,100,", "2,Lens,Weapon,,Lenses,2,-1,,Lab,3000,",
         "3,Shed,Module,,Lenses,3,-1,,Root,100,"},
        {"0,Lenses,Lenses,LAB,1,1,,,1,"});
  Load();
  TechItem& lab = Item("Lab");
  EXPECT_FALSE(lab.NeedsModuleAlert());  // not researched
  lab.mResearched = true;
  EXPECT_TRUE(lab.NeedsModuleAlert());
  Item("Lens").mResearched = true;
  Item("Lens").mLocked = false;
  EXPECT_FALSE(lab.NeedsModuleAlert());
  Item("Shed").mResearched = true;  // no children at all
  EXPECT_FALSE(Item("Shed").NeedsModuleAlert());

  TechItem& lens = Item("Lens");
  lens.mResearched = false;
  lens.mResearchProgress = 0.25f;
  mBase.mRate = 50.0f;
  // A quarter is done, so three quarters of the cost remain, spread over 50 points a day. The cost
  // is asked of the item, not written as 3000, because difficulty scales it.
  EXPECT_FLOAT_EQ(lens.RemainingDays(), float(lens.GetResearchCost()) * 0.75f / 50.0f);
  // The progress still stands at 0.25 here: the researched mark alone brings the days to 0.
  lens.mResearched = true;
  EXPECT_FLOAT_EQ(lens.RemainingDays(), 0.0f);
}

}  // namespace
