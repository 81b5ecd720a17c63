// Item queries that go through the rules: armour weight and medical charges.

#include <gtest/gtest.h>

#include "research/TechItem.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"
#include "support/RuleWorld.h"

using testsupport::Bit;
using testsupport::TechListBuilder;

// Puts three bonuses on one researched item and checks which other items they reach through the
// rule registry. Each bonus has a counterpart it must pass by: armour against equipment of the
// same weight, flagged medical items against an unflagged one, and Medkit by name against Salve.
// The items come first, since the bonuses are attached by index.
TEST(TechQueries, ArmourWeightAndMedicalChargesFollowTheirRules) {
  TechListBuilder tech;
  TechItem& study = tech.Add("Field Medicine", -1);
  study.mResearched = true;
  TechItem& plate = tech.Add("Plate", TT_ARMOR);
  plate.mWeight = 10;
  TechItem& crate = tech.Add("Crate", TT_UNIT_EQUIP);
  crate.mWeight = 10;
  TechItem& medkit = tech.Add("Medkit", TT_UNIT_EQUIP, Bit(TF_RECOVERY));
  medkit.mSecondary = 3;
  TechItem& salve = tech.Add("Salve", TT_UNIT_EQUIP, Bit(TF_RECOVERY));
  salve.mSecondary = 3;
  TechItem& bandage = tech.Add("Bandage", TT_UNIT_EQUIP);
  bandage.mSecondary = 3;
  RuleRegistry registry;
  AddBonusesFromText(RTK_TECH, study.mIndex, "-20% Armor Weight");
  AddBonusesFromText(RTK_TECH, study.mIndex, "+1 Charges for Medical Items");
  // The flat bonus applies before the percentage: (3 + 1) x 2 = 8, where the other order would
  // give 3 x 2 + 1 = 7.
  AddBonusesFromText(RTK_TECH, study.mIndex, "+100% Use per Medkit");
  EXPECT_FLOAT_EQ(plate.GetArmourWeight(), 8.0f);
  EXPECT_FLOAT_EQ(crate.GetArmourWeight(), 10.0f);  // not armour
  EXPECT_EQ(medkit.GetMedicalCharges(false), 8);     // (3 + 1) x 2
  EXPECT_EQ(salve.GetMedicalCharges(false), 4);
  EXPECT_EQ(bandage.GetMedicalCharges(false), 3);    // no RECOVERY flag
  EXPECT_EQ(medkit.GetMedicalCharges(true), 3);      // raw: the rules leave it
}
