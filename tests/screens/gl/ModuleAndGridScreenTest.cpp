// The core page with a quarters module under construction and the build
// grid of a new game on the OpenGL device, written as screens/CorePage.png
// and screens/BuildGrid.png under $ORMHOLD_TEST_OUTPUT for a person to look
// at.

#include <gtest/gtest.h>

#include "PageScreenTest.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/Slots.h"
#include "research/TechItem.h"
#include "screens/BuildGrid.h"
#include "screens/ModulePages.h"
#include "strategy/base/RModule.h"

namespace {

class ModuleAndGridScreenTest : public PageScreenTest {
 protected:
  void SetUp() override { OpenGame("module pages"); }
};

}  // namespace

TEST_F(ModuleAndGridScreenTest, TheCorePageShowsItsSlotsAndTheBuildGridItsItems) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(12);
  auto* core = dynamic_cast<UICore*>(Show(UICore::kPageId));
  ASSERT_NE(core, nullptr);
  // A quarters module ordered into the first empty quarters slot.
  int slot = -1;
  for (int s = 42; s <= 45 && slot < 0; ++s)
    if (player.ModuleById(s)->mTarget < 0) slot = s;
  ASSERT_GE(slot, 0);
  for (TechItem* item : GetTechList())
    if (item->mType == TT_MODULE && item->mSlotClass == 42) {
      core->AssignSlot(slot, item->mIndex);
      break;
    }
  ASSERT_GE(player.ModuleById(slot)->mTarget, 0);
  // The new game's power and cryo modules stand in their slots with their icons.
  for (int s : {39, 40}) {
    ASSERT_GE(core->SlotContent(s), 0) << s;
    EXPECT_EQ(SlotContentIcon(core->SlotContent(s)), TechAt(core->SlotContent(s))->mIcon) << s;
  }
  StoreSelection(SEL_MODULE, 39);
  core->OnOpen();
  Frames(3);
  const gfx::ReadbackImage img = mScreen.Snapshot("CorePage", "screens");
  EXPECT_EQ(core->mCentreTitle->mLabel, "CORE MODULES");
  // Both lists and the strip of sockets over the centre picture.
  EXPECT_GT(Lit(img, 20, 160, 300, 600), 300);
  EXPECT_GT(Lit(img, 980, 160, 1270, 600), 300);
  EXPECT_GT(Lit(img, 330, 140, 960, 500), 300);

  auto* grid = dynamic_cast<UIBuildGrid*>(Show(UIBuildGrid::kPageId));
  ASSERT_NE(grid, nullptr);
  grid->OnOpen();
  Frames(3);
  const gfx::ReadbackImage cells = mScreen.Snapshot("BuildGrid", "screens");
  // The first cell holds the first resource, drawn in the grid's corner.
  ASSERT_GE(grid->mButtons[0]->mItem, 0);
  EXPECT_GT(grid->mButtons[0]->width, 40.0f);
  EXPECT_GT(Lit(cells, 40, 180, 1240, 640), 1000);
}
