// The module pages in a real new game: a plan dropped on a core slot orders
// its build and the slot shows the time left unsettled; the upgrade tap
// starts an upgrade the slot counts down; the remove slot empties a ring
// slot; the outer ring and the ship's locked slots follow the player state.

#include <gtest/gtest.h>

#include "gui/pages/PageSelection.h"
#include "gui/pages/Slots.h"
#include "gui/tree/UIRouting.h"
#include "hud/BigPanel.h"
#include "hud/MainRoadFixture.h"
#include "research/TechItem.h"
#include "screens/ModulePages.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/base/RModule.h"

namespace {

class ModulePagesTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    StartGameFromMenus();
    GetPageSelection() = PageSelection{};
  }
  static UIModule* Page(int id) { return dynamic_cast<UIModule*>(HUD::Get()->GetBigPanel()->Page(id)); }
  // The mouse's release over the slot while a list row's content is dragged.
  static void DropRow(UIModule* page, int slot, int code) {
    auto* entry = dynamic_cast<Slot*>(page->FindEntry(slot));
    ASSERT_NE(entry, nullptr) << slot;
    SetDragItem(DRAGITEM, code);
    entry->OnClick(1);
  }
  static TechItem* ModuleForSlot(int slot) {
    for (TechItem* item : GetTechList())
      if (item->mType == TT_MODULE && item->mSlotClass == SlotClassOf(slot) && item->mIngredients.size() > 0)
        return item;
    return nullptr;
  }
};

TEST_F(ModulePagesTest, EveryModuleSlotIsAPagesSlotAndAvailabilityFollowsTheFlags) {
  struct Case {
    int page, first, last, flag, header;
  };
  // The header shows the engineering department's advisor, the defence
  // page the region 3's.
  for (const Case& c :
       {Case{6, 39, 49, 12, 4}, Case{7, 21, 38, 13, 4}, Case{8, 50, 57, -1, 3}, Case{24, 58, 70, 17, 4}}) {
    UIModule* page = Page(c.page);
    ASSERT_NE(page, nullptr) << c.page;
    EXPECT_EQ(page->SelectionKind(), c.header) << c.page;
    for (int s = c.first; s <= c.last; ++s) EXPECT_NE(page->FindEntry(s), nullptr) << s;
    EXPECT_EQ(page->FindEntry(kDropSlot) != nullptr, c.page == 7 || c.page == 8) << c.page;
    if (c.flag < 0) continue;
    CPlayer::Get().ClearFlag(c.flag);
    EXPECT_FALSE(page->IsAvailable()) << c.page;
    CPlayer::Get().SetFlag(c.flag);
    EXPECT_TRUE(page->IsAvailable()) << c.page;
  }
  // The outer ring waits for flag 14, and so does its picture.
  UIModule* ring = Page(7);
  CPlayer::Get().ClearFlag(14);
  EXPECT_TRUE(ring->IsSlotShown(26));
  EXPECT_FALSE(ring->IsSlotShown(27));
  EXPECT_FALSE(ring->IsSlotShown(38));
  EXPECT_TRUE(ring->IsSlotShown(kDropSlot));
  EXPECT_EQ(ring->CentreImage(), "Heads/Ring.BMP");
  CPlayer::Get().SetFlag(14);
  EXPECT_TRUE(ring->IsSlotShown(38));
  EXPECT_EQ(ring->CentreImage(), "Heads/Ring2.BMP");
  // Ship hardpoints open with the hull.
  UIModule* ship = Page(24);
  for (int s = 59; s <= 70; ++s) EXPECT_EQ(ship->IsSlotUsable(s), CPlayer::Get().IsSlotUnlocked(s)) << s;
  EXPECT_FALSE(ship->IsSlotUsable(66)) << "a new game's hull has fewer than eight hardpoints";
}

TEST_F(ModulePagesTest, APlanDroppedOnACoreSlotBuildsAndTheUpgradeTapUpgrades) {
  UIModule* core = Page(6);
  ASSERT_NE(core, nullptr);
  CPlayer& player = CPlayer::Get();
  int slot = -1;
  for (int s = 42; s <= 45 && slot < 0; ++s)
    if (player.ModuleById(s)->mTarget < 0) slot = s;
  ASSERT_GE(slot, 0) << "a new game has an empty quarters slot";
  TechItem* plan = ModuleForSlot(slot);
  ASSERT_NE(plan, nullptr);
  for (const auto& [ingredient, amount] : plan->mIngredients) TechAt(ingredient)->mStock = 1.0e6f;
  ProductionQueue::Get()->Clear();

  DropRow(core, slot, plan->mIndex);
  RModule* module = player.ModuleById(slot);
  EXPECT_EQ(module->mTarget, plan->mIndex);
  EXPECT_EQ(core->SlotContent(slot), plan->mIndex);
  ASSERT_EQ(ProductionQueue::Get()->mProjects.size(), 1u);
  EXPECT_EQ(ProductionQueue::Get()->mProjects[0], module);
  // Being built: the time left, unsettled.
  SlotState state;
  core->GetSlotState(state, slot);
  EXPECT_TRUE(state.mOccupied);
  EXPECT_TRUE(state.mOutline);
  EXPECT_NEAR(state.mProgress, ProjectRemaining(*module), 1e-3f);
  EXPECT_GT(state.mProgress, 0.0f);

  // Built, then the upgrade tap: settled, counting down the upgrade,
  // (duration + 600) x 0.25 at the first level.
  module->mDone = true;
  module->mLevel = 1;
  core->GetSlotState(state, slot);
  EXPECT_FALSE(state.mOutline);
  EXPECT_EQ(state.mProgress, 0.0f);
  PostUIEvent(UIEvent{TAP_UPGRADE_MODULE, slot}, 1);
  ASSERT_LT(module->mStepProgress, 1.0f);
  EXPECT_EQ(SelectedIndex(SEL_MODULE), slot);
  EXPECT_EQ(GetSelectedModule(), module);
  core->GetSlotState(state, slot);
  const float work = (ProductionTime(*plan) + 600.0f) * 0.25f;
  EXPECT_NEAR(state.mProgress, work / ProjectRate(*module), 1e-2f);
  module->mStepProgress = 0.5f;
  core->GetSlotState(state, slot);
  EXPECT_NEAR(state.mProgress, work * 0.5f / ProjectRate(*module), 1e-2f);
}

TEST_F(ModulePagesTest, ARingModuleDroppedOnTheRemoveSlotLeavesItsSlotEmpty) {
  UIModule* ring = Page(7);
  CPlayer& player = CPlayer::Get();
  TechItem* plan = ModuleForSlot(21);
  ASSERT_NE(plan, nullptr);
  player.ModuleCommand(22, -1);
  player.ModuleCommand(23, -1);
  DropRow(ring, 22, plan->mIndex);
  ASSERT_EQ(ring->SlotContent(22), plan->mIndex);
  // A filled ring slot refuses a module from another slot.
  DropRow(ring, 23, plan->mIndex);
  ring->DropOnSlot(22, DRAGSLOT, 23);
  EXPECT_EQ(ring->SlotContent(22), plan->mIndex);
  EXPECT_EQ(ring->SlotContent(23), plan->mIndex);
  // The remove slot takes it out and holds nothing.
  ring->DropOnSlot(kDropSlot, DRAGSLOT, 22);
  EXPECT_EQ(ring->SlotContent(22), -1);
  EXPECT_EQ(player.ModuleById(22)->mTarget, -1);
  EXPECT_EQ(ring->SlotContent(23), plan->mIndex);
  EXPECT_EQ(ring->SlotContent(kDropSlot), 0);
  SlotState state;
  ring->GetSlotState(state, kDropSlot);
  EXPECT_FALSE(state.mOccupied);
}

}  // namespace
