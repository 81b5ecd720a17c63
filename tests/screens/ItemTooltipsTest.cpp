// The tooltip texts of tech items, string for string: the summary with its
// wrapped description, the bonus lines, the build and recycle cost blocks
// (rounded-up amounts, separators, shortfalls, queue state, hints and the
// quantity multiplier) and the production tooltip with its groundsites.

#include <gtest/gtest.h>

#include <string>

#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "research/TechItem.h"
#include "screens/RowDraw.h"
#include "screens/ItemTooltips.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

// C and H call the real markup builders, so the expected strings follow the palette. The hint
// lines further down spell their tags out and need editing by hand if a colour or style changes.
std::string C(int n) { return UIColourTag(n); }
std::string H(const std::string& t) { return MarkupHeading(t); }
const std::string kCol = "\t                <r>";
// The multiplier is padded on the left to eight characters after the tab: six spaces before x5,
// five before x10.
const std::string kBuildX5 = "<#FFFF><&11><#> <b1><#FF93>Build\t      x5<b0><#>\n ";

// The tests address items by the order SetUp adds them: 0 is Metal, 1 is Crystal, 2 is Rifle. The
// rifle's recipe uses the same numbers, so a new item belongs after these three.
class ItemTooltipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ClearPlayer();
    // The easiest level, read through the player's links as the game reads
    // it: production time counts 5 days per unit of ProdTime.
    InstallPlayerLinks();
    CPlayer::Get().mDifficulty = 0;
    GetPageSelection().mMultiplier = 1;
    TechItem& metal = mTech.Add("Metal", TT_RESOURCE);
    metal.mIcon = 811;
    // Enough for the 2,500 a rifle needs, while the crystal starts at none, so the recipe begins
    // with one line met and one short.
    metal.mStock = 3000;
    TechItem& crystal = mTech.Add("Crystal", TT_RESOURCE);
    crystal.mIcon = 812;
    crystal.mStock = 0;
    TechItem& rifle = mTech.Add("Rifle", TT_WEAPON);
    rifle.mTarget = rifle.mIndex;  // an item's order makes the item
    // Each pair is an item index and an amount: 2500 exercises the thousands separator, 0.2 the
    // rounding up to a whole unit.
    rifle.mIngredients = {{0, 2500.0f}, {1, 0.2f}};
    rifle.mProdTime = 0.4f;  // 2 days a unit
    // Halves what recycling gives back; the build cost ignores it.
    rifle.mCostFactor = 0.5f;
  }
  // The page selection and the player are shared by the whole test process, so the multiplier and
  // difficulty set here must not reach the next test.
  void TearDown() override {
    GetPageSelection().mMultiplier = 1;
    CPlayer::Get().mDifficulty = 1;
    RemovePlayerLinks();
    testsupport::ClearPlayer();
  }
  TechItem& Item(int n) { return *TechAt(n); }
  TechListBuilder mTech;
};

TEST_F(ItemTooltipsTest, RequirementsRoundUpGroupThousandsAndMarkAShortfall) {
  GetPageSelection().mMultiplier = 5;
  // 2500 needed of 3000 held; 0.2 rounds up to 1, of which none is held.
  const std::string lines = H("Requirements:") + "\n\n" + C(3) + "<*811>  Metal:<#>" + kCol + C(10) + "2,500<#>\b" +
                            C(3) + " / 3000<#>" + "\n\r" + C(9) + "<*812>  Crystal:<#>" + kCol + C(9) + "1<#>\b" +
                            C(3) + " / 0<#>" + "\n\n";
  // Five units take five times the two days; the amounts stay per unit.
  const std::string work = H("Work Time:") + "\n" + kCol + "10d 0h" + "\n\n";
  // Comparing the whole text also proves that no build hint follows while an ingredient is short.
  EXPECT_EQ(BuildCostText(Item(2), false, 0, 1.0f), lines + work);

  // With the crystal in stock every line is met and the build hint follows.
  Item(1).mStock = 1;
  // Holding exactly the needed amount counts as met: the crystal's label goes from colour 9 to 3
  // and its amount from 9 to 10.
  const std::string met = H("Requirements:") + "\n\n" + C(3) + "<*811>  Metal:<#>" + kCol + C(10) + "2,500<#>\b" +
                          C(3) + " / 3000<#>" + "\n\r" + C(3) + "<*812>  Crystal:<#>" + kCol + C(10) + "1<#>\b" +
                          C(3) + " / 1<#>" + "\n\n";
  EXPECT_EQ(BuildCostText(Item(2), false, 0, 1.0f), met + work + "\n" + kBuildX5);
  // The engineers' rate of 4 quarters the time.
  CPlayer::Get().mStaff[1]->mRate = 4.0f;
  // Five units at two days are 10 days; divided by 4 that is 2.5 days, shown as 2d 12h.
  EXPECT_NE(BuildCostText(Item(2), false, 0, 1.0f).find(kCol + "2d 12h\n"), std::string::npos);
}

TEST_F(ItemTooltipsTest, QueueStateCancelAndMothballHints) {
  // Covers the crystal shortfall, which would otherwise suppress the build hint expected below.
  Item(1).mStock = 5;
  TechItem& rifle = Item(2);
  rifle.mCount = 2000000;  // shown at the cap
  rifle.mBuild = true;
  rifle.mEquipMark = true;
  const std::string text = BuildCostText(rifle, false, 0, 1.0f);
  // The time under the count is that of one unit, 2d 0h, however many are queued. The capped count
  // has no thousands separator, unlike the ingredient amounts.
  const std::string queue = H("Building:") + "\n\r" + kCol + C(5) + "+1000000<#>" + "\n\r" + kCol + C(5) + "2d 0h" +
                            "<#>\n" + "\n" + "<#FFFF><&11><#> <b1><#FF93>Build\t      x1<b0><#>\n " + "\n" +
                            "<#FFFF><&12><#> <b1><#FF93>Cancel\t      x1<b0><#>\n " + "\n" +
                            "<#FFFF><&689><#> <b1><#FF93><&688> Mothballed<b0><#>\n ";
  // Without this check a shorter text would wrap the unsigned subtraction below, and substr would
  // throw instead of the test failing cleanly.
  ASSERT_GE(text.size(), queue.size());
  EXPECT_EQ(text.substr(text.size() - queue.size()), queue);

  rifle.mBuild = false;
  rifle.mCount = 3;
  rifle.mEquipMark = false;
  // With mBuild off the same count reads as a recycling order: a minus sign, colour 9 and no time
  // line.
  const std::string recycling = H("Recycling:") + "\n\r" + kCol + C(9) + "-3<#>\n";
  EXPECT_NE(BuildCostText(rifle, false, 0, 1.0f).find(H("Work Time:") + "\n" + kCol + "2d 0h\n\n" + recycling +
                                                        "\n<#FFFF><&11>"),
            std::string::npos);
}

TEST_F(ItemTooltipsTest, RecycleOutputHasNoHeldAmountsTimeOrQueueAndOneHint) {
  TechItem& rifle = Item(2);
  rifle.mCount = 4;
  // The cost factor of 0.5 turns 2500 into 1,250, and 0.2 into 0.1, which still rounds up to 1.
  // The crystal keeps its normal colours though none is held, since nothing is being spent.
  const std::string output = H("Recycle Output:") + "\n\n" + C(3) + "<*811>  Metal:<#>" + kCol + C(10) + "1,250<#>" +
                             "\n\r" + C(3) + "<*812>  Crystal:<#>" + kCol + C(10) + "1<#>" + "\n\n";
  EXPECT_EQ(BuildCostText(rifle, true, 0, 1.0f), output);
  rifle.mStock = 2;
  GetPageSelection().mMultiplier = 10;
  // The hint appears once rifles are held and shows the chosen multiplier, 10, even though only 2
  // are in stock.
  EXPECT_EQ(BuildCostText(rifle, true, 0, 1.0f),
            output + "\n" + "<#FFFF><&11><#> <b1><#FF93>Recycle\t     x10<b0><#>\n ");
}

TEST_F(ItemTooltipsTest, AnUpgradeCostsItsFirstIngredientScaledByTheLevelFraction) {
  // The build hint still appears with no crystal, which shows that the second ingredient is not
  // required here.
  Item(1).mStock = 0;
  const std::string icon = "<*367>  ";
  // A fraction of 0.25 takes 2500 to 625 and two days to half a day, shown as 12h with no day
  // part.
  EXPECT_EQ(BuildCostText(Item(2), false, 2, 0.25f),
            icon + H("Requirements:") + "\n\n" + C(3) + "<*811>  Metal:<#>" + kCol + C(10) + "625<#>\b" + C(3) +
                " / 3000<#>" + "\n\n" + icon + H("Work Time:") + "\n" + kCol + "12h" + "\n\n" + "\n" +
                "<#FFFF><&11><#> <b1><#FF93>Build\t      x1<b0><#>\n ");
}

TEST_F(ItemTooltipsTest, WithoutARecipeTheCostIsEmptyAndTheTooltipIsTheSummary) {
  EXPECT_EQ(BuildCostText(Item(0), false, 0, 1.0f), "");
  EXPECT_EQ(ProductionTooltipText(Item(0), false), TechSummaryText(Item(0), false) + "\n");
}

TEST_F(ItemTooltipsTest, SummaryWrapsItsDescriptionAndBriefDropsTheBonusLines) {
  TechItem& rifle = Item(2);
  rifle.mDesc = "A light rifle for close defence of the deck";
  EXPECT_EQ(TechSummaryText(rifle, true),
            MarkupTitle("RIFLE") + "\n\r" + MarkupHighlight("A light rifle for close\ndefence of the deck") + "\n");
  const std::string full = TechSummaryText(rifle, false);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // bonus lines after it are left open.
  EXPECT_EQ(full.rfind(MarkupTitle("RIFLE") + "\n\r" + MarkupHighlight("A light rifle for close\ndefence of the deck") +
                           "\n\r",
                       0),
            0u);
  EXPECT_EQ(ItemTooltipText(rifle), full);
}

TEST_F(ItemTooltipsTest, WrappingAndBonusLines) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The width is not a maximum: a line breaks at the first space beyond it, so "twenty-one
  // characters" keeps its 21 letters at width 19. The count restarts after a newline already in
  // the text.
  const Case wraps[] = {
      {"short words only", "short words only"},
      {"twenty-one characters here", "twenty-one characters\nhere"},
      {"a line\nthen one more that runs past", "a line\nthen one more that runs\npast"},
  };
  for (const Case& c : wraps) EXPECT_EQ(WrapAtSpaces(c.in, 19), c.out) << c.in;
  // A line that opens with a number is split at its first space into a coloured value and its
  // label; a line without one keeps its text and only gains the closing return.
  EXPECT_EQ(FormatBonusLines("+10% Research Speed\n\nArmour plating", true),
            C(10) + "        <r>+10%  <#>\b" + C(3) + "Research Speed<#>\r" + "\n" + "Armour plating\r");
  EXPECT_EQ(FormatBonusLines("+3 Quarters", false), C(5) + "        <r>+3 <#>\b" + C(3) + "Quarters<#>\r");
  EXPECT_EQ(FormatBonusLines("", false), "");
}

TEST_F(ItemTooltipsTest, AResourceWithAGroundsiteYieldNamesItsSitesAndMonthlyIncome) {
  TechItem& metal = Item(0);
  // Income is cut to a whole number, 12.7 to +12, where costs round up. It is also not multiplied
  // by the two claimed sites.
  metal.mForecastAmount = 12.7f;
  // The kind is the index into mClaimedSites, so it must match the entry set on the next line for
  // the x2 to appear.
  metal.mForecastKind = 3;
  CPlayer::Get().mClaimedSites[3] = 2;
  EXPECT_EQ(ProductionTooltipText(metal, true),
            MarkupTitle("METAL") + "\n\r" + MarkupTitle("GROUNDSITES") + "\n\r" +
                H("<r><*866> \bAuto-Factory:") + "   x2\n\r" + H("Metal: ") + C(4) + "<b1>+12<b0><#>" +
                MarkupHighlight(" per Month") + "\n\r");
  metal.mForecastAmount = 0.9f;  // under one a month: no groundsite lines
  EXPECT_EQ(ProductionTooltipText(metal, true), MarkupTitle("METAL") + "\n\r");
}

}  // namespace
