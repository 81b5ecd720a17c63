// The status page and the cryo page of a new game on the OpenGL device, with
// the campaign's own crew, written as screens/StatusPage.png and
// screens/CryoPage.png under $ORMHOLD_TEST_OUTPUT for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>

#include "PageScreenTest.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "imaging/faces/FaceFactory.h"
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

// The cryo page's portrait is the selected crew member's own face: two
// sleepers chosen in turn give two different pictures in the portrait
// frame, and each stays the same when drawn again.
TEST_F(StatusPagesScreenTest, TheCryoPortraitShowsTheChosenSleepersFace) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(1);
  int sleepers[2] = {-1, -1}, found = 0;
  for (int i = 0; i < player.CrewCount() && found < 2; ++i)
    if (player.Unit(i)->mState == CS_CRYO) sleepers[found++] = i;
  ASSERT_EQ(found, 2);
  // The renderer makes the face factory at start-up, and with it a
  // composed portrait starts afresh.
  FaceFactory faces;
  gLastPortraitId = -1;
  auto* cryo = dynamic_cast<UICryo*>(Show(UICryo::kPageId));
  ASSERT_NE(cryo, nullptr);
  cryo->OnOpen();
  // The portrait frame's inside, from the page's centre area and the
  // "MainPortrait" panel's insets (22, 55, 19, 25).
  const auto shoot = [&](int crew, const char* name) {
    SelectEntry(SEL_UNIT, crew);
    Frames(3);
    return mScreen.Snapshot(name, "screens");
  };
  const gfx::ReadbackImage first = shoot(sleepers[0], "CryoPortraitFirst");
  const gfx::ReadbackImage second = shoot(sleepers[1], "CryoPortraitSecond");
  const gfx::ReadbackImage again = shoot(sleepers[0], "CryoPortraitAgain");
  // Laid out by the frames drawn.
  const UIRect* area = cryo->mCentreArea;
  Vec2 origin{area->x, area->y};
  for (const UIRect* r = area->parent; r; r = r->parent) origin.x += r->x, origin.y += r->y;
  const int x0 = int(origin.x + 22), y0 = int(origin.y + 55);
  const int side = int(std::min(area->width - 22 - 19, area->height - 55 - 25) * 0.6f);
  ASSERT_GT(side, 40);
  // The square in the middle of the frame.
  const int x = x0 + int((area->width - 41 - side) / 2), y = y0 + int((area->height - 80 - side) / 2);
  EXPECT_GT(SquareDifference(first, x, y, second, x, y, side), 6.0) << "two sleepers, one picture";
  EXPECT_LT(SquareDifference(first, x, y, again, x, y, side), 2.0) << "one sleeper, two pictures";
  EXPECT_GT(Lit(first, x, y, x + side, y + side), side * side / 20) << "an unlit portrait";
}

// A sleeper woken as the game wakes one (the cryo button, the work order's
// thaw, the frames' display blends) keeps its frost through the thaw and
// loses it over the second of frames after it: half a second after waking
// the face is still partly frozen (what a picture taken at once shows),
// a second after it neither blue nor frosted.
TEST_F(StatusPagesScreenTest, AWokenSleepersPortraitThawsOverTheSecondAfterWaking) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(1);
  int sleeper = -1;
  for (int i = 0; i < player.CrewCount() && sleeper < 0; ++i)
    if (player.Unit(i)->mState == CS_CRYO) sleeper = i;
  ASSERT_GE(sleeper, 0);
  FaceFactory faces;
  gLastPortraitId = -1;
  auto* cryo = dynamic_cast<UICryo*>(Show(UICryo::kPageId));
  ASSERT_NE(cryo, nullptr);
  cryo->OnOpen();
  CUnit& unit = *player.Unit(sleeper);
  const auto shoot = [&](const char* name) {
    SelectEntry(SEL_UNIT, sleeper);
    Frames(3);
    return mScreen.Snapshot(name, "screens");
  };
  // The display blends follow the state a second at a time.
  for (int i = 0; i < 4; ++i) player.Update(0.5f);
  const gfx::ReadbackImage asleep = shoot("CryoPortraitAsleep");
  player.CryoAction(sleeper, nullptr);
  player.mCryo.Advance(sleeper, 1.0f);
  ASSERT_EQ(unit.mState, CS_CRYO) << "half thawed";
  player.Update(0.5f);
  const gfx::ReadbackImage thawing = shoot("CryoPortraitThawing");
  player.mCryo.Advance(sleeper, 1.0f);
  ASSERT_EQ(unit.mState, CS_AWAKE);
  player.Update(0.5f);
  EXPECT_FLOAT_EQ(unit.mCryoBlend, 0.5f);
  const gfx::ReadbackImage half = shoot("CryoPortraitHalfThawed");
  player.Update(0.5f);
  EXPECT_EQ(unit.mCryoBlend, 0.0f);
  const gfx::ReadbackImage woken = shoot("CryoPortraitWoken");
  const UIRect* area = cryo->mCentreArea;
  Vec2 origin{area->x, area->y};
  for (const UIRect* r = area->parent; r; r = r->parent) origin.x += r->x, origin.y += r->y;
  const int side = int(std::min(area->width - 22 - 19, area->height - 55 - 25) * 0.6f);
  const int x = int(origin.x + 22 + (area->width - 41 - side) / 2), y = int(origin.y + 55 + (area->height - 80 - side) / 2);
  const auto blue = [&](const gfx::ReadbackImage& img) {
    double sum = 0;
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        const testsupport::Rgba p = testsupport::At(img, x + i, y + j);
        sum += int(p.b) - int(p.r);
      }
    return sum / (side * side);
  };
  EXPECT_GT(blue(asleep), 10.0);
  EXPECT_NEAR(blue(thawing), blue(asleep), 1.0) << "frozen through the thaw";
  EXPECT_GT(blue(half), blue(woken) + 5.0) << "half a second after waking";
  EXPECT_LT(blue(half), blue(asleep) - 5.0);
  EXPECT_LT(blue(woken), 0.0) << "the woken face is still blue";
}

