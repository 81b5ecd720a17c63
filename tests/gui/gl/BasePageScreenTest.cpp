// The base pages of a new game on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/gui/ for a person to look at: the cryo page with its
// list and the base status, and the squad page with the squad's slot strip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageScreenTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Slots.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/TextElements.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "strategy/base/Player.h"
#include "strategy/base/pages/BasePages.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"

namespace {

class BasePageScreenTest : public PageScreenTest {
 protected:
  void SetUp() override { OpenGame("base pages"); }
};

}  // namespace

TEST_F(BasePageScreenTest, TheCryoPageShowsItsListAndStatusAndTheSquadPageItsSlots) {
  CPlayer& player = CPlayer::Get();
  player.RefreshCounters();
  ASSERT_EQ(player.StatusValue(0), 12);
  player.SetFlag(1);  // the cryo tab, as the story's first mission opens it
  ProtoPage* cryo = Show(0);
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("BaseCryoPage");
  EXPECT_EQ(cryo->mName, "Cryo");
  // The cryo list's rows are bright text in the left column; the right
  // column holds the base status tiles.
  EXPECT_GT(Lit(img, 24, 190, 300, 400), 200);
  EXPECT_GT(Lit(img, 1000, 180, 1260, 400), 200);
  // The tab's badge counts the twelve sleepers ("9+") above the tab's right end.
  // The tab ends left of the page's red X, 61 pixels from the right edge.
  EXPECT_GT(Lit(img, 1172, 80, 1195, 90), 4);

  // Two crew members from cryo in the squad: their slots fill.
  int placed = 0;
  for (int i = 0; i < player.CrewCount() && placed < 2; ++i)
    if (player.Unit(i)->mState == CS_CRYO) player.SetSquadSlot(78 + placed++, 1000 + i);
  ProtoPage* squad = Show(22);
  ASSERT_NE(squad->mSlots, nullptr);
  EXPECT_EQ(squad->SlotContent(78), player.SquadSlotContent(78));
  EXPECT_NE(squad->FindEntry(89), nullptr);
  Frames(2);
  mScreen.Snapshot("BaseSquadPage");
}
