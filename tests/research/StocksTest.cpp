// Stocks and crafting: quality blending, ingredient checks and spending,
// recycling, completing a produced unit and the resource flow table.

#include <gtest/gtest.h>

#include "TechFixture.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"
#include "support/RuleWorld.h"

using testsupport::FakeWorld;

namespace {

// Loads a small tech sheet, then drives the items' stock methods and checks the results in stock,
// quality and the resource flow table. Brace is the one item with a recipe, 3 Scrap and 2 Tools,
// so the crafting and recycling numbers derive from it. Tests start from 10 Scrap and 3 Tools,
// with a fresh rule registry for bonuses and a fake world that counts produced units.
class StocksTest : public TechFixture {
 protected:
  void SetUp() override {
    TechFixture::SetUp();
    //          UID,Name,ShortName,Type,Flags,Parent,Parent1,Parent2,Thread,ReqA,EDelay,Primary,StartAmt,ResCost,Scrap,Tools,...
    WriteSheet({
        "0,Science,,,,,,,,,,,,,,,,,",
        "1,Scrap,,Resource,,,,,,,,,,,,,,,",
        "2,Tools,,Resource,,,,,,,,,,,,,,,",
        "3,Brace,,Weapon,,,,,,,,,,,3,2,,,",
        "4,Bench,,UnitEquip,,,,,,,,,,,,,,,",
        "5,Polymers,,Resource,,,,,,,,,,,,,,,",
    });
    // What Load writes to stderr is kept in mLog, so a test can look for a complaint later.
    testing::internal::CaptureStderr();
    Load();
    mLog = testing::internal::GetCapturedStderr();
    mRegistry = std::make_unique<RuleRegistry>();
    // These must follow Load, which would set its own starting stock. Tools are the tighter limit:
    // 10 / 3 allows three Braces, 3 / 2 only one.
    Item("Scrap").mStock = 10.0f;
    Item("Tools").mStock = 3.0f;
  }
  void TearDown() override {
    // Members are destroyed only after TearDown has run, so the registry is released here by hand,
    // ahead of the base fixture's cleanup.
    mRegistry.reset();
    TechFixture::TearDown();
  }
  // The sign tells the direction: ingredients spent are negative, those returned by recycling
  // positive.
  float Spent(const char* name) { return mResearch->Flow(FLOW_SPEND_BUILD, FindTechIndex(name)); }

  FakeWorld mWorld;
  std::unique_ptr<RuleRegistry> mRegistry;
  std::string mLog;
};

TEST_F(StocksTest, BlendingFollowsAdditionsOnly) {
  TechItem& bench = Item("Bench");
  bench.mStock = 10.0f;
  bench.AddStock(10.0f, FLOW_EQUIP, 0.5f);
  // (10 x 1.0 + 10 x 0.5) / 20 = 0.75. The removal below passes quality 0, which must not pull
  // this down.
  EXPECT_FLOAT_EQ(bench.mCostFactor, 0.75f);
  bench.AddStock(-5.0f, FLOW_EQUIP, 0.0f);
  EXPECT_FLOAT_EQ(bench.mCostFactor, 0.75f);
  EXPECT_FLOAT_EQ(bench.mStock, 15.0f);
}

TEST_F(StocksTest, CraftingChecksAndSpendsIngredients) {
  TechItem& brace = Item("Brace");
  EXPECT_EQ(brace.MaxCraftable(), 1);
  EXPECT_TRUE(brace.CanCraft(0, 1.0f));
  EXPECT_FALSE(brace.CanCraft(0, 2.0f));  // 6 Scrap and 4 Tools
  EXPECT_TRUE(brace.CanCraft(1, 2.0f));   // a variant pays its first ingredient alone
  brace.ConsumeIngredients(1);
  EXPECT_FLOAT_EQ(Item("Scrap").mStock, 7.0f);
  EXPECT_FLOAT_EQ(Item("Tools").mStock, 1.0f);
  EXPECT_FLOAT_EQ(Spent("Scrap"), -3.0f);
  EXPECT_FLOAT_EQ(Spent("Tools"), -2.0f);
  EXPECT_EQ(brace.MaxCraftable(), 0);
  // An item without ingredients has no limiting stock, so the count is a fixed ceiling.
  EXPECT_EQ(Item("Bench").MaxCraftable(), 1000000);
  Item("Tools").mStock = -4.0f;  // spent without a check
  // A negative stock gives 0, not a negative count (-4 / 2 = -2).
  EXPECT_EQ(brace.MaxCraftable(), 0);
}

TEST_F(StocksTest, ProductionRequirementsScaleTheNeed) {
  // The bonus hangs on item 0, Science, and counts once that item is researched.
  AddBonusesFromText(RTK_TECH, 0, "-50% Resource Requirements");
  Item("Science").mResearched = true;
  EXPECT_EQ(Item("Brace").MaxCraftable(), 3);  // 1.5 Scrap and 1 Tools each
  // Two at once: 2 x 1.5 = 3 Scrap leave 7.
  Item("Brace").ConsumeIngredients(2);
  EXPECT_FLOAT_EQ(Item("Scrap").mStock, 7.0f);
  EXPECT_FLOAT_EQ(Item("Brace").mCostFactor, 0.5f);  // blended in at the requirement
}

TEST_F(StocksTest, RecyclingReturnsIngredientsAtTheStocksQuality) {
  TechItem& brace = Item("Brace");
  brace.mStock = 1.0f;
  brace.mCostFactor = 0.5f;
  // With mBuild off, Complete takes the item apart instead of adding one. Half quality returns
  // half the recipe: 3 x 0.5 = 1.5 Scrap and 2 x 0.5 = 1 Tools.
  brace.mBuild = false;
  brace.Complete();
  EXPECT_FLOAT_EQ(Item("Scrap").mStock, 11.5f);
  EXPECT_FLOAT_EQ(Item("Tools").mStock, 4.0f);
  EXPECT_FLOAT_EQ(Spent("Scrap"), 1.5f);
  EXPECT_FLOAT_EQ(Spent("Tools"), 1.0f);
  EXPECT_EQ(brace.mBuiltCount, 0);
  EXPECT_EQ(mWorld.mProduced, 0);
}

TEST_F(StocksTest, CompletingAUnitAddsStockAndTellsThePlayer) {
  TechItem& brace = Item("Brace");
  brace.Complete();
  EXPECT_FLOAT_EQ(brace.mStock, 1.0f);
  EXPECT_EQ(brace.mBuiltCount, 1);
  EXPECT_EQ(mWorld.mProduced, 1);
  TechItem& scrap = Item("Scrap");
  scrap.Complete();
  EXPECT_FLOAT_EQ(mResearch->Flow(FLOW_BUILD, scrap.mIndex), 1.0f);
  EXPECT_FLOAT_EQ(scrap.mStock, 11.0f);
}

TEST_F(StocksTest, FlowTableHasAColumnPerIngredientResource) {
  // Only Scrap and Tools occur in a recipe. FlowColumn turns an item index into a column, or -1
  // where there is none.
  ASSERT_EQ(mResearch->FlowColumnCount(), 2);
  EXPECT_EQ(mResearch->FlowColumn(1), 0);
  EXPECT_EQ(mResearch->FlowColumn(2), 1);
  EXPECT_EQ(mResearch->FlowColumn(5), -1);
  EXPECT_NE(mLog.find("\"Polymers\" is no item's ingredient, so it has no flow column"), std::string::npos) << mLog;
  // Polymers' flow is not credited to Scrap's column.
  Item("Polymers").AddAmount(40.0f, FLOW_GAIN_SCAV);
  EXPECT_FLOAT_EQ(Item("Polymers").mStock, 140.0f);  // 100 at load
  EXPECT_FLOAT_EQ(mResearch->Flow(FLOW_GAIN_SCAV, 1), 0.0f);
  EXPECT_FALSE(mResearch->IsResourceDiscovered(1));
  Item("Scrap").AddAmount(5.0f, FLOW_GAIN_OPS);
  EXPECT_TRUE(mResearch->IsResourceDiscovered(1));
  Item("Bench").AddAmount(5.0f, FLOW_GAIN_OPS);  // not a resource: no flow
  EXPECT_FLOAT_EQ(mResearch->Flow(FLOW_GAIN_OPS, 1), 5.0f);
}

TEST_F(StocksTest, GiftsOfEverything) {
  GiveResources();
  EXPECT_FLOAT_EQ(Item("Scrap").mStock, 100010.0f);
  EXPECT_FLOAT_EQ(Item("Bench").mStock, 0.0f);
  EXPECT_FLOAT_EQ(mResearch->Flow(FLOW_GAIN_MISC, 2), 100000.0f);
  gEncountersFinished = 3;
  ResearchAndStockEverything();
  // The counter is a global, so it goes back to 0 before the checks, or later tests would see 3.
  gEncountersFinished = 0;
  EXPECT_TRUE(Item("Bench").mResearched);
  EXPECT_EQ(Item("Bench").mResearchedAtEncounter, 3);  // researched as research does it
  EXPECT_FALSE(Item("Bench").mLocked);
  EXPECT_FLOAT_EQ(Item("Bench").mStock, 100000.0f);
  EXPECT_NEAR(Item("Scrap").mCostFactor, 0.5f, 1e-4f);  // 100010 of quality 1, 100000 of quality 0
  EXPECT_FLOAT_EQ(mResearch->Flow(FLOW_GAIN_SCAV, 1), 100000.0f);
}

}  // namespace
