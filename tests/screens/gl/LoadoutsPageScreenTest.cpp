// The loadouts page of a new game on the OpenGL device, previewing a saved
// loadout, written as screens/LoadoutsPage.png under $ORMHOLD_TEST_OUTPUT
// for a person to look at.

#include <gtest/gtest.h>

#include <vector>

#include "PageScreenTest.h"
#include "gui/pages/ProtoPage.h"
#include "hud/Loadouts.h"
#include "hud/LoadoutsPage.h"
#include "gui/pages/PageSelection.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

class LoadoutsPageScreenTest : public PageScreenTest {
 protected:
  void SetUp() override { OpenGame("loadouts page"); }
};

}  // namespace

TEST_F(LoadoutsPageScreenTest, ThePageListsTheSlotsAndPreviewsTheSelectedOnesSquad) {
  CPlayer& player = CPlayer::Get();
  // Loadout "B": five crew members of three jobs in the squad.
  const int jobs[5] = {JOB_SOLDIER, JOB_SOLDIER, JOB_MEDICAL, JOB_ENGINEER, JOB_SOLDIER};
  for (int k = 0; k < 5; ++k) {
    CUnit& unit = *player.Unit(k);
    unit.mState = unit.mTargetState = CS_AWAKE;
    unit.mWounds = 0;
    unit.mJob = jobs[k];
    player.SetSquadSlot(78 + k, ItemRef::Encode(IK_CREW, k));
  }
  LoadoutCollection& loadouts = player.mLoadouts;
  loadouts.Slot(1)->Capture(loadouts);
  for (int s = 78; s <= 93; ++s) player.SetSquadSlot(s, -1);

  auto* page = dynamic_cast<UILoadouts*>(Show(UILoadouts::kPageId));
  ASSERT_NE(page, nullptr);
  page->OnOpen();
  Frames(1);
  // The mouse's press on row "B" previews it on the squad.
  UIListLoadouts* rowB = nullptr;
  std::vector<UIRect*> open{page};
  while (!open.empty() && !rowB) {
    UIRect* r = open.back();
    open.pop_back();
    if (auto* row = dynamic_cast<UIListLoadouts*>(r); row && row->mSlot == 1) rowB = row;
    for (UIRect* c : r->children) open.push_back(c);
  }
  ASSERT_NE(rowB, nullptr);
  rowB->OnPress(1);
  EXPECT_EQ(player.SquadSlotContent(80), ItemRef::Encode(IK_CREW, 2));
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("LoadoutsPage", "screens");
  EXPECT_EQ(page->mInfoTitle->mLabel, "Loadout B");
  EXPECT_TRUE(page->mRestore->visible);
  // The list's title and six rows light the left column; the right column
  // is hidden and the mission panels sit on the right.
  EXPECT_GT(Lit(img, 24, 190, 300, 560), 400);
  // Five filled sockets of the strip in the centre.
  EXPECT_GT(Lit(img, 330, 140, 960, 500), 200);

  // An empty slot previews an empty squad, hides Restore and shows the hint
  // beside Save.
  StoreSelection(kSelLoadout, 3);
  PlayerLoadouts().Slot(3)->Apply();
  Frames(2);
  const gfx::ReadbackImage empty = mScreen.Snapshot("LoadoutsPageEmptySlot", "screens");
  EXPECT_FALSE(page->mRestore->visible);
  EXPECT_EQ(page->mInfoTitle->mLabel, "Loadout D");
  EXPECT_EQ(player.SquadSlotContent(80), -1);
  page->OnClose();
  EXPECT_EQ(player.SquadSlotContent(80), -1);
}
