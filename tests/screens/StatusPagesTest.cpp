// The status and cryo pages in a real new game: the cryo page opened from
// its tab, a sleeper's row and the cryo button clicked with the mouse, the
// crew member woken by campaign time and then listed by the crew list; the
// pages' drawing leaves the game as it was; and the page widgets' numbers
// (the cryo button's texts, the status tiles' values, the stat bars'
// segments).

#include <tuple>
#include "strategy/calendar/GameCalendar.h"
#include <vector>

#include "hud/MainRoadFixture.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "hud/BigPanel.h"
#include "cutscenes/CutsceneControl.h"
#include "hud/TopBar.h"
#include "research/TechItem.h"
#include "screens/ListRows.h"
#include "screens/ListSources.h"
#include "screens/MissionPanels.h"
#include "screens/PageSelect.h"
#include "screens/PageWidgets.h"
#include "screens/StatusPages.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/StatBlock.h"

namespace {

template <class T>
std::vector<T*> Find(UIRect* root) {
  std::vector<T*> found;
  std::vector<UIRect*> open{root};
  while (!open.empty()) {
    UIRect* r = open.back();
    open.pop_back();
    if (auto* t = dynamic_cast<T*>(r)) found.push_back(t);
    for (UIRect* c : r->children) open.push_back(c);
  }
  return found;
}

bool Shown(const UIRect* e) {
  for (; e; e = e->parent)
    if (!e->visible) return false;
  return true;
}

class StatusPagesTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    TutorialMgr::SetEnabled(false);  // no tip card holding time
    StartGameFromMenus();
    // The loading frame's poll runs the new game.
    EXPECT_FALSE(DeferredEvent::Get().Poll());
    ASSERT_FALSE(Game::Get()->mStopped);
    // The difficulty menu stays up behind the intro until the game's own
    // frames close it; the menu's close event takes it down, so that the
    // game layer with the pages is drawn.
    if (HUD::Get()->IsMenuOpen()) PostUIEvent(UIEvent{SHOW_MENU, -1}, 1);
    ASSERT_FALSE(HUD::Get()->IsMenuOpen());
    // The opening cutscene skipped, as Escape skips it: a playing scene
    // holds the pages' red X.
    PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, 1);
    GetPageSelection() = PageSelection{};
  }
  // Opens a tab group from the top bar and draws a frame.
  ProtoPage* OpenGroup(int group) {
    PostUIEvent(UIEvent{HIT_TOP, group}, 1);
    mRoot->Update();
    mRoot->Update();
    return HUD::Get()->CurrentScreen();
  }
  // The shown crew row of crew member i on the page, null for none.
  static UIListUnit* RowOf(ProtoPage* page, int i) {
    for (UIListUnit* row : Find<UIListUnit>(page))
      if (Shown(row) && row->Crew() == CPlayer::Get().Unit(i)) return row;
    return nullptr;
  }
};

TEST_F(StatusPagesTest, ASleeperWokenFromTheCryoPageByMouseJoinsTheCrew) {
  CPlayer& player = CPlayer::Get();
  // A new game's crew sleeps: nobody is active, so the status page is not
  // offered, and the cryo tab opens with the story's first mission.
  auto* status = dynamic_cast<UIStatus*>(HUD::Get()->GetBigPanel()->Page(UIStatus::kPageId));
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->IsAvailable());
  player.SetFlag(1);
  ProtoPage* page = OpenGroup(0);
  auto* cryo = dynamic_cast<UICryo*>(page);
  ASSERT_NE(cryo, nullptr);
  EXPECT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kFirstPage + UICryo::kPageId);

  int sleeper = -1;
  for (UIListUnit* row : Find<UIListUnit>(cryo))
    if (Shown(row) && row->Crew() && row->Crew()->mState == CS_CRYO && row->y + row->height < 400) {
      sleeper = player.IndexOf(row->Crew());
      break;
    }
  ASSERT_GE(sleeper, 0) << "the cryo list shows a sleeper";
  CUnit& unit = *player.Unit(sleeper);
  EXPECT_FALSE(GetCrewList().Lists(unit));
  Click(RowOf(cryo, sleeper));
  mRoot->Update();
  EXPECT_EQ(GetSelectedUnit(), &unit);
  ASSERT_TRUE(cryo->mCryoButton->visible);
  EXPECT_EQ(cryo->mCryoButton->mLabel, "Revive from Cryo Sleep");

  Click(cryo->mCryoButton);
  EXPECT_EQ(unit.mState, CS_CRYO);
  EXPECT_EQ(unit.mTargetState, CS_AWAKE);
  mRoot->Update();
  EXPECT_EQ(cryo->mCryoButton->mLabel.rfind("Revive... ", 0), 0u) << cryo->mCryoButton->mLabel;
  // The page closed with its red X while campaign time runs, then opened
  // again.
  UIExitButton* exit = HUD::Get()->GetTopBar()->ExitButton();
  ASSERT_TRUE(exit->visible);
  ASSERT_FALSE(HUD::Get()->IsMenuOpen());
  ASSERT_FALSE(IsCutscenePlaying());
  OnMouseDown(1, exit->x + 32, exit->y + 48);
  OnMouseUp(1, exit->x + 32, exit->y + 48);
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), -1);
  // Story cards that come up pause time; the speed is set again after them.
  for (int frame = 0; unit.mState != CS_AWAKE && frame < 4000; ++frame) {
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    Play(1);
  }
  ASSERT_EQ(unit.mState, CS_AWAKE);
  ASSERT_EQ(OpenGroup(0), cryo);
  EXPECT_EQ(cryo->mCryoButton->mLabel, "Return to Cryo Sleep");

  // The crew tab now opens on the status page, whose crew list shows her.
  EXPECT_TRUE(GetCrewList().Lists(unit));
  EXPECT_TRUE(status->IsAvailable());
  page = OpenGroup(1);
  ASSERT_EQ(page, status);
  mRoot->Update();
  EXPECT_NE(RowOf(status, sleeper), nullptr);
  EXPECT_EQ(status->mStatusTitle->mLabel, "CREW STATUS");
  EXPECT_EQ(Find<StatusWidget>(status).size(), 9u);
}

TEST_F(StatusPagesTest, DrawingThePagesLeavesTheGameAsItWas) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(1);
  for (int i = 0; i < 3; ++i) player.Unit(i)->SetState(CS_AWAKE, true);
  player.Unit(5)->SetState(CS_AWAKE, false);  // on its way out of cryo
  using Snapshot = std::vector<std::tuple<int, int, float, int, bool>>;
  const auto snapshot = [&player] {
    Snapshot s;
    for (const CUnit* u : player.mCrew) s.emplace_back(u->mState, u->mTargetState, u->mTransition, u->mJob, u->mAutoEquip);
    return s;
  };
  for (int group : {0, 1}) {
    ProtoPage* page = OpenGroup(group);
    ASSERT_NE(page, nullptr);
    const Snapshot before = snapshot();
    const int selected = player.mSelected, kind = GetPageSelection().mKind;
    const int index = GetPageSelection().mIndex[SEL_UNIT];
    const uint64_t flags = player.mFlags;
    for (int frame = 0; frame < 4; ++frame) mRoot->Update();
    EXPECT_EQ(snapshot(), before) << "group " << group;
    EXPECT_EQ(player.mSelected, selected);
    EXPECT_EQ(GetPageSelection().mKind, kind);
    EXPECT_EQ(GetPageSelection().mIndex[SEL_UNIT], index);
    EXPECT_EQ(player.mFlags, flags);
  }
}

TEST_F(StatusPagesTest, TheCryoButtonNamesTheActionAndItsProgress) {
  CUnit& unit = *CPlayer::Get().Unit(0);
  const struct {
    int state, target;
    float progress;
    const char* label;
  } rows[] = {
      {CS_CRYO, CS_CRYO, 0.0f, "Revive from Cryo Sleep"},
      {CS_AWAKE, CS_AWAKE, 0.0f, "Return to Cryo Sleep"},
      {CS_CRYO, CS_AWAKE, 0.5f, "Revive... 49%"},
      {CS_AWAKE, CS_CRYO, 0.25f, "Cryo Sleep... 24%"},
      {CS_DEAD, CS_AWAKE, 1.0f, "Resurrect... 99%"},
      {CS_DEAD, CS_AWAKE, 0.0f, "Resurrect... 0%"},
  };
  for (const auto& row : rows) {
    unit.mState = row.state;
    unit.mTargetState = row.target;
    unit.mTransition = row.progress;
    EXPECT_EQ(CryoButtonLabel(unit), row.label) << row.label;
  }
  // A dead crew member's button waits for the reanimator.
  unit.mState = unit.mTargetState = CS_DEAD;
  TechItem* reanimator = TechAt(FindTechIndex("Morgue Reanimator"));
  ASSERT_NE(reanimator, nullptr);
  reanimator->mResearched = false;
  EXPECT_EQ(CryoButtonLabel(unit), "");
  reanimator->mResearched = true;
  EXPECT_EQ(CryoButtonLabel(unit), "Resurrect with Nanotech");
}

TEST_F(StatusPagesTest, TheTilesShowTheBaseTotals) {
  BaseStats& s = CPlayer::Get().mStats;
  s.mAwake = 7;
  s.mHousing = 14;
  s.mSupported = 11;
  s.mFood = 11;
  s.mInCryo = 23;
  s.mMorale = 0.995f;
  s.mAverageHealth = 0.5f;
  const int employed[3] = {3, 5, 2}, capacity[3] = {4, 6, 9};
  for (int g = 0; g < 3; ++g) s.mStaffCount[g] = employed[g], s.mStaffCapacity[g] = capacity[g];
  const int expected[9] = {7, 14, 11, 99, 50, 23, 3, 5, 2};
  for (int t = 0; t < 9; ++t) {
    int second = -1;
    EXPECT_EQ(StatusTileValue(t, &second), expected[t]) << "tile " << t;
    if (t >= 6) {
      EXPECT_EQ(second, capacity[t - 6]);
    }
  }
  s.mMorale = 1.0f;
  EXPECT_EQ(StatusTileValue(3), 100);
  s.mMorale = 1.7f;
  EXPECT_EQ(StatusTileValue(3), 100);
  EXPECT_EQ(StatusTileValue(9), 0);
  EXPECT_EQ(StatusTileValue(-1), 0);
}

TEST(StatBarSegmentsTest, HealthUsesItsMaximumAndTheAttributesShareOneScale) {
  const float attributes[3] = {120, 80, 60};
  const float low[3] = {40, 30, 20};
  const struct {
    int stat;
    float value, maxHealth;
    const float* attrs;
    int filled, limit;
  } rows[] = {
      {ST_HEALTH, 15, 21, attributes, 6, 8},     // scale 50: 6.25 and 8.65
      {ST_HEALTH, 60, 80, attributes, 15, 20},   // scale 80
      {ST_STR, 120, 0, attributes, 20, 20},      // scale 120
      {ST_INT, 60, 0, attributes, 10, 10},
      {ST_DEX, 30, 0, low, 6, 6},                // scale 100
  };
  for (const auto& row : rows) {
    const float a[3] = {row.attrs[0], row.attrs[1], row.attrs[2]};
    const StatBarFill fill = StatBarSegments(row.stat, row.value, row.maxHealth, a);
    EXPECT_EQ(fill.filled, row.filled) << row.stat << " " << row.value;
    EXPECT_EQ(fill.limit, row.limit) << row.stat << " " << row.value;
  }
}

}  // namespace
