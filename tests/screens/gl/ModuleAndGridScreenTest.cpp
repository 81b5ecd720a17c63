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

// A module slot marks a module being built with the orange wrench at its
// top right, and a built module of several levels worth 2 or more with its
// level's digit there; a plain built module shows neither.
TEST_F(ModuleAndGridScreenTest, AModuleSlotMarksItsBuildingAndItsLevel) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(12);
  // A module of several levels and the first slot of its group.
  TechItem* tiered = nullptr;
  for (TechItem* item : GetTechList())
    if (!tiered && item->mType == TT_MODULE && item->mLevelMode >= 2 && item->mSlotClass >= 21 &&
        item->mSlotClass <= 49 && item->GetLevelValue(2) >= 2)
      tiered = item;
  ASSERT_NE(tiered, nullptr);
  const int slot = tiered->mSlotClass;
  ProtoPage* page = Show(slot <= 38 ? UIRing::kPageId : UICore::kPageId);
  RModule& module = *player.ModuleById(slot);
  module.mTarget = -1;
  module.mDone = false;
  page->OnOpen();
  Frames(2);
  Slot* socket = nullptr;
  for (UIRect* r : page->AsQuadLayout()->mCentreImage->children)
    for (UIRect* c : r->children)
      if (auto* s = dynamic_cast<Slot*>(c); s && s->mSlotId == slot) socket = s;
  ASSERT_NE(socket, nullptr);
  // The mark's square: from 0.59 to 0.80 of the socket's side across, just
  // above its top edge to a fifth of the way down.
  const auto markPixels = [&](const char* name, bool orange) {
    Frames(2);
    const gfx::ReadbackImage img = mScreen.Snapshot(name, "screens");
    Vec2 p{socket->x, socket->y};
    for (const UIRect* r = socket->parent; r; r = r->parent) p.x += r->x, p.y += r->y;
    const float w = 64 * socket->mScale;
    const int x0 = int(p.x - w / 2 + 0.56f * w), x1 = int(p.x - w / 2 + 0.86f * w);
    const int y0 = int(p.y - 0.08f * w), y1 = int(p.y + 0.3f * w);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba c = testsupport::At(img, x, y);
        // The wrench in UI colour 4 (orange), the digit in UI colour 5 (a pale
        // yellow, unlike the white of the slot's flash).
        n += orange ? (c.r > 120 && c.r > c.g + 30 && c.g > c.b + 30) : (c.g > 160 && c.b + 30 < c.g && c.r > c.b);
      }
    return n;
  };
  EXPECT_LT(markPixels("ModuleSlotEmpty", false), 3);
  EXPECT_LT(markPixels("ModuleSlotEmpty", true), 3);
  // Ordered: being built.
  module.mTarget = tiered->mIndex;
  module.mDone = false;
  EXPECT_GT(markPixels("ModuleSlotBuilding", true), 20) << "the wrench";
  EXPECT_LT(markPixels("ModuleSlotBuilding", false), 3);
  // Built at level 2: the digit, no wrench.
  module.mDone = true;
  module.mLevel = 2;
  module.mProgress = 1e9f;
  ASSERT_GE(module.TechValue(), 2);
  EXPECT_LT(markPixels("ModuleSlotLevel2", true), 3);
  EXPECT_GT(markPixels("ModuleSlotLevel2", false), 15) << "the level's digit";
  module.mTarget = -1;
  module.mDone = false;
}

