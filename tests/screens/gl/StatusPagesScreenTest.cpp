// The status page and the cryo page of a new game on the OpenGL device, with
// the campaign's own crew, written as screens/StatusPage.png and
// screens/CryoPage.png under $ORMHOLD_TEST_OUTPUT for a person to look at.

#include <gtest/gtest.h>

#include "PageScreenTest.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "screens/MissionPanels.h"
#include "screens/PageSelect.h"
#include "screens/StatusPages.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

class StatusPagesScreenTest : public PageScreenTest {
 protected:
  void SetUp() override { OpenGame("status pages"); }
};

}  // namespace

TEST_F(StatusPagesScreenTest, TheStatusPageShowsTheTilesAndTheCryoPageItsButton) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(1);
  // Four sleepers woken, one of them hurt; the base totals recounted.
  int woken = 0, sleeper = -1;
  for (int i = 0; i < player.CrewCount(); ++i) {
    CUnit& unit = *player.Unit(i);
    if (unit.mState != CS_CRYO) continue;
    if (woken < 4) {
      unit.SetState(CS_AWAKE, true);
      ++woken;
    } else if (sleeper < 0) {
      sleeper = i;
    }
  }
  ASSERT_EQ(woken, 4);
  ASSERT_GE(sleeper, 0);
  player.RecalcBase();

  auto* status = dynamic_cast<UIStatus*>(Show(UIStatus::kPageId));
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->IsAvailable());
  status->OnOpen();
  Frames(3);
  const gfx::ReadbackImage img = mScreen.Snapshot("StatusPage", "screens");
  EXPECT_EQ(status->mStatusTitle->mLabel, "CREW STATUS");
  // The crew list on the left, the tiles and the biography on the right.
  EXPECT_GT(Lit(img, 24, 190, 300, 600), 400);
  EXPECT_GT(Lit(img, 990, 180, 1260, 400), 400);
  EXPECT_GT(Lit(img, 990, 430, 1260, 700), 100);

  auto* cryo = dynamic_cast<UICryo*>(Show(UICryo::kPageId));
  ASSERT_NE(cryo, nullptr);
  cryo->OnOpen();
  SelectEntry(SEL_UNIT, sleeper);
  Frames(3);
  const gfx::ReadbackImage cimg = mScreen.Snapshot("CryoPage", "screens");
  ASSERT_TRUE(cryo->mCryoButton->visible);
  // The button names what it does to the selected member: a sleeper wakes,
  // an awake member (the list step's choice when it moved the selection
  // off the sleeper) goes back to sleep.
  const CUnit* selected = GetSelectedUnit();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(cryo->mCryoButton->mLabel,
            selected->mState == CS_CRYO ? "Revive from Cryo Sleep" : "Return to Cryo Sleep");
  EXPECT_GT(Lit(cimg, 24, 190, 300, 600), 400);
  EXPECT_GT(Lit(cimg, 990, 180, 1260, 400), 400);
}
