// The build and recycle grids: the cells end at "Bite" and a category with
// more items than its rows takes rows of its own (a grid of small made-up
// data); in a real new game the buttons post the production and recycling
// orders and show the counts and ingredient marks the hovered item asks for.

#include <gtest/gtest.h>

#include <string>

#include "gui/pages/PageSelection.h"
#include "hud/BigPanel.h"
#include "hud/MainRoadFixture.h"
#include "research/TechItem.h"
#include "screens/BuildGrid.h"
#include "strategy/base/ProductionQueue.h"
#include "support/ClearPlayer.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

const UIGridButton* ButtonOf(const UIBuildGrid& grid, int item) {
  for (const UIGridButton* b : grid.mButtons)
    if (b->mItem == item) return b;
  return nullptr;
}

TEST(BuildGridLayoutTest, TheGridEndsAtBiteAndAFullCategoryGrowsTheGrid) {
  testsupport::ClearPlayer();
  TechListBuilder tech;
  for (int i = 0; i < 14; ++i) tech.Add("Ore " + std::to_string(i), TT_RESOURCE);  // 0..13
  tech.Add("Rifle", TT_WEAPON);                                                    // 14
  tech.Add("Drone", TT_DRONE);                                                     // 15
  tech.Add("Bite", TT_WEAPON);                                                     // 16
  tech.Add("Claw", TT_WEAPON);                                                     // 17
  tech.Add("Hound", TT_CREATURE);                                                  // 18
  for (bool recycle : {false, true}) {
    UIBuildGrid build;
    UIRecycGrid recyc;
    UIBuildGrid& grid = recycle ? static_cast<UIBuildGrid&>(recyc) : build;
    // Fourteen resources take two rows: nine rows of twelve in all.
    EXPECT_EQ(grid.mRows, 9);
    EXPECT_EQ(grid.SelectionKind(), recycle ? 6 : 4);
    ASSERT_EQ(grid.mButtons.size(), 108u);
    for (int absent : {16, 17, 18}) EXPECT_EQ(ButtonOf(grid, absent), nullptr) << absent;
    struct Want {
      int item, column, row;
    };
    // The thirteenth and fourteenth resources open row 1; weapons move to
    // row 2 and the drones to the last row, 8.
    for (const Want& w : {Want{0, 0, 0}, Want{13, 1, 1}, Want{14, 0, 2}, Want{15, 0, 8}}) {
      const UIGridButton* b = ButtonOf(grid, w.item);
      ASSERT_NE(b, nullptr) << w.item;
      EXPECT_EQ(b->mColumn, w.column) << w.item;
      EXPECT_EQ(b->mRow, w.row) << w.item;
      EXPECT_EQ(b->mEvent.code, recycle ? TAP_RECYC : TAP_GRID);
      EXPECT_EQ(b->mEvent.argument, w.item);
      EXPECT_EQ(b->mTooltip.code, recycle ? 31 : 30);
      EXPECT_EQ(b->mTooltip.argument, w.item);
    }
    // Empty cells tap nothing; the labels span their categories' rows.
    EXPECT_EQ(grid.mButtons[30]->mItem, -1);
    EXPECT_EQ(grid.mButtons[30]->mEvent.argument, -1);
    EXPECT_EQ(grid.mButtons[0]->mLabelRows, 2);
    EXPECT_EQ(grid.mButtons[0]->mRowLabel, "Resource");
    EXPECT_EQ(grid.mButtons[2 * 12]->mLabelRows, 2);
    EXPECT_EQ(grid.mButtons[4 * 12]->mRowLabel, "   Armor");
    EXPECT_EQ(grid.mButtons[4 * 12]->mLabelRows, 2);
  }
  testsupport::ClearPlayer();
}

class BuildGridTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    StartGameFromMenus();
    GetPageSelection() = PageSelection{};
    GetGridHover() = GridHover{};
    mBuild = dynamic_cast<UIBuildGrid*>(HUD::Get()->GetBigPanel()->Page(UIBuildGrid::kPageId));
    mRecyc = dynamic_cast<UIRecycGrid*>(HUD::Get()->GetBigPanel()->Page(UIRecycGrid::kPageId));
    ASSERT_NE(mBuild, nullptr);
    ASSERT_NE(mRecyc, nullptr);
  }
  // A crafted item of the grid with two ingredients, in the grid's cells.
  TechItem* TwoIngredientItem() {
    for (const UIGridButton* b : mBuild->mButtons)
      if (TechItem* item = TechAt(b->mItem); item && item->mType != TT_RESOURCE && item->mIngredients.size() >= 2)
        return item;
    return nullptr;
  }
  static void Post(const UIGridButton* b, int button) { PostUIEvent(UIEvent{b->mEvent.code, b->mEvent.argument}, button); }

  UIBuildGrid* mBuild = nullptr;
  UIRecycGrid* mRecyc = nullptr;
};

TEST_F(BuildGridTest, TheCampaignGridStopsBeforeBite) {
  const int bite = FindTechIndex("Bite");
  ASSERT_GE(bite, 0);
  int placed = 0;
  for (const UIGridButton* b : mBuild->mButtons)
    if (b->mItem >= 0) {
      ++placed;
      EXPECT_LT(b->mItem, bite) << TechAt(b->mItem)->mName;
    }
  EXPECT_GT(placed, 40);
  EXPECT_EQ(mBuild->mButtons.size() % 12, 0u);
  EXPECT_GE(mBuild->mRows, 8);
}

TEST_F(BuildGridTest, GridButtonsOrderAndRecycleTheMultiplierAndShowTheCounts) {
  TechItem* item = TwoIngredientItem();
  ASSERT_NE(item, nullptr);
  for (const auto& [ingredient, amount] : item->mIngredients) TechAt(ingredient)->mStock = 1.0e6f;
  item->mAvailable = true;
  item->mBatch = true;
  ProductionQueue::Get()->Clear();
  const UIGridButton* build = ButtonOf(*mBuild, item->mIndex);
  const UIGridButton* recyc = ButtonOf(*mRecyc, item->mIndex);
  ASSERT_NE(build, nullptr);
  ASSERT_NE(recyc, nullptr);

  // Production: the multiplier's units per left click; the right button
  // marks the item for equipping and orders nothing.
  PostUIEvent(UIEvent{SET_MULT, 5}, 1);
  Post(build, 1);
  EXPECT_EQ(item->mCount, 5);
  EXPECT_EQ(build->OrderCount(*item), 5);
  PostUIEvent(UIEvent{SET_MULT, 1}, 1);
  Post(build, 1);
  EXPECT_EQ(item->mCount, 6);
  EXPECT_EQ(build->OrderCount(*item), 6);
  Post(build, 4);
  EXPECT_EQ(item->mCount, 6);
  // A recycling order counts below zero.
  item->mBuild = false;
  EXPECT_EQ(build->OrderCount(*item), -6);
  item->mBuild = true;

  // Recycling from stock: the multiplier's units, at most the stock.
  item->mStock = 7.0f;
  PostUIEvent(UIEvent{SET_MULT, 5}, 1);
  Post(recyc, 1);
  EXPECT_EQ(item->StockCount(), 2);
  Post(recyc, 1);
  EXPECT_EQ(item->StockCount(), 0);
}

TEST_F(BuildGridTest, TheHoveredItemMarksItsIngredientsAndTheRecycleReturn) {
  TechItem* item = TwoIngredientItem();
  ASSERT_NE(item, nullptr);
  TechItem* rich = TechAt(item->mIngredients[0].first);
  TechItem* poor = TechAt(item->mIngredients[1].first);
  ASSERT_NE(rich, poor);
  item->mIngredients[0].second = 2.0f;
  item->mIngredients[1].second = 3.0f;
  const float need = item->ProdReq();
  rich->mStock = 2.0f * need + 1;
  poor->mStock = 3.0f * need - 1;
  const UIGridButton* build = ButtonOf(*mBuild, rich->mIndex);
  const UIGridButton* recyc = ButtonOf(*mRecyc, rich->mIndex);
  ASSERT_NE(build, nullptr);
  ASSERT_NE(recyc, nullptr);
  // Build: covered +1, short -1, no ingredient 0.
  EXPECT_EQ(build->IngredientState(*item, *rich), 1);
  EXPECT_EQ(build->IngredientState(*item, *poor), -1);
  EXPECT_EQ(build->IngredientState(*rich, *poor), 0);
  // Recycle: an ingredient is 1 whatever the stock.
  EXPECT_EQ(recyc->IngredientState(*item, *poor), 1);
  EXPECT_EQ(recyc->IngredientState(*rich, *poor), 0);

  // Recycling min(3, 5) units of the hovered item gives back 3 x 2 x 1.5 of
  // the first ingredient and 3 x 3 x 1.5 of the second.
  item->mStock = 5.0f;
  item->mCostFactor = 1.5f;
  PostUIEvent(UIEvent{SET_MULT, 3}, 1);
  GetGridHover().marked = item->mIndex;
  EXPECT_EQ(recyc->OrderCount(*rich), 9);
  EXPECT_EQ(recyc->OrderCount(*poor), 13);
  // With more asked than held, the stock limits it: 2 units.
  item->mStock = 2.0f;
  EXPECT_EQ(recyc->OrderCount(*rich), 6);
  GetGridHover().marked = -1;
  EXPECT_EQ(recyc->OrderCount(*rich), 0);
  // The recycle grid hides what is not in stock; the build grid only the unknown.
  item->mStock = 0.0f;
  EXPECT_TRUE(recyc->IsHidden(*item, true));
  EXPECT_FALSE(build->IsHidden(*item, true));
  EXPECT_TRUE(build->IsHidden(*item, false));
}

}  // namespace
