// The tooltip builder's help keys that show the item, production and module
// texts: each key gives the text of its own item or module, and a crew
// member copied for the impact text keeps its record.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/TooltipText.h"
#include "research/TechItem.h"
#include "screens/CrewStatusTexts.h"
#include "screens/ItemTooltips.h"
#include "screens/ModuleTexts.h"
#include "strategy/base/Player.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/crew/CUnit.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

// Fills a small tech list and compares the text composed for numeric help keys with what the item,
// production and module text functions return directly. The list order fixes the numbers used
// later: Metal is 0, Rifle is 1 and Lab is 2, so an ingredient {0, 20.0f} asks for Metal and
// Tip(39, 1) is about the Rifle. Player state is shared between tests, so it is cleared both
// before and after each one.
class TooltipKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ClearPlayer();
    mTech.Add("Metal", TT_RESOURCE).mStock = 50;
    TechItem& rifle = mTech.Add("Rifle", TT_WEAPON);
    rifle.mIngredients = {{0, 20.0f}};
    rifle.mStock = 3;
    TechItem& lab = mTech.Add("Lab", TT_MODULE);
    lab.mLevelMode = 3;
    lab.mIngredients = {{0, 40.0f}};
    CPlayer::Get().ModuleById(40)->mTarget = 2;
  }
  void TearDown() override { testsupport::ClearPlayer(); }
  static std::string Tip(int id, int arg) {
    TooltipText::Placement at;
    return TooltipText::Compose(id, arg, at);
  }
  TechListBuilder mTech;
};

TEST_F(TooltipKeysTest, ItemProductionAndModuleKeys) {
  const TechItem& rifle = *TechAt(1);
  EXPECT_EQ(Tip(39, 1), ItemTooltipText(rifle));
  EXPECT_EQ(Tip(69, 1).rfind(ItemTooltipText(rifle), 0), 0u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the three texts must open the tooltip in this order, and more may follow.
  EXPECT_EQ(Tip(28, 1).rfind(ItemTooltipText(rifle) + AugmentImpactText(rifle) + BuildCostText(rifle, false, 0, 1.0f),
                             0),
            0u);
  EXPECT_NE(Tip(28, 1).find("Requirements:"), std::string::npos);
  for (int id : {29, 30}) EXPECT_EQ(Tip(id, 1), ProductionTooltipText(rifle, false)) << id;
  for (int id : {31, 34}) EXPECT_EQ(Tip(id, 1), ProductionTooltipText(rifle, true)) << id;
  // Two empty strings would also pass the equality checks above; looking for a known heading rules
  // that out.
  EXPECT_NE(Tip(31, 1).find("Recycle Output:"), std::string::npos);
  EXPECT_EQ(Tip(37, 40), ModuleInfoText(40));
  EXPECT_NE(Tip(37, 40).find("Next Upgrade:"), std::string::npos);
  EXPECT_EQ(Tip(38, 40), ModuleConditionText(40));
  EXPECT_NE(Tip(38, 40).find("Undamaged"), std::string::npos);
  // Keys naming no item or module show nothing.
  for (int id : {28, 29, 31, 39, 69}) EXPECT_EQ(Tip(id, 77), "") << id;
  EXPECT_EQ(Tip(37, 41), "");
}

TEST_F(TooltipKeysTest, ACopiedCrewMemberKeepsItsRecord) {
  CUnit unit(12, -1);
  unit.mName = "Vale";
  unit.mJob = JOB_MEDICAL;
  unit.mSlots[16].mContent = 1;
  unit.mWounds = 1u << 3;
  const std::unique_ptr<CUnit> copy = CopyCrewMember(unit);
  ASSERT_NE(copy, nullptr);
  // Matching fields alone would not show that a separate object was made, so the addresses are
  // compared too.
  EXPECT_NE(copy.get(), &unit);
  EXPECT_EQ(copy->mId, 12);
  EXPECT_EQ(copy->mName, "Vale");
  EXPECT_EQ(copy->mJob, JOB_MEDICAL);
  EXPECT_EQ(copy->mSlots[16].mContent, 1);
  EXPECT_EQ(copy->mWounds, 1u << 3);
}

}  // namespace
