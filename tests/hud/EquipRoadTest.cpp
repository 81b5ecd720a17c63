// Equipping by mouse through the program's own Main, headless. After the
// first mission (played on its road: the story's cards, two sleepers woken
// and put into the squad, the lander's battle won, the site left) the
// engineering tab of the top bar opens the Build page, where a click on a
// weapon's cell orders one; an engineer woken on the cryo page (its tab,
// the sleeper's row, the cryo button) makes it, which opens the Equip page
// (player flag 3). The crew tab and the Equip page's tab open it; clicks on
// crew rows and the auto button, and drags of the weapon off a slot and
// from the stores onto the squad member's first weapon slot, equip the
// member; the next battle (the second mission's raid) fields the member
// with that weapon. The campaign opens engineering (player flag 12) with
// the Ormhold's launch after the third mission: the road takes it open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "battle/Deeds.h"
#include "battle/DeedSet.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Slots.h"
#include "gui/pages/Tabs.h"
#include "hud/BigPanel.h"
#include "hud/TopBar.h"
#include "research/TechItem.h"
#include "screens/BuildGrid.h"
#include "screens/ListRows.h"
#include "screens/PageSelect.h"
#include "screens/PageTaps.h"
#include "screens/StatusPages.h"
#include "screens/UILayoutMap.h"
#include "screens/UnitPages.h"
#include "worldmap/Lander.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {

constexpr int kEquipScreen = 2 + HUD::kFirstPage;
constexpr int kBuildScreen = UIBuildGrid::kPageId + HUD::kFirstPage;

Vec2 ScreenPos(const UIRect* r) {
  Vec2 p{0, 0};
  for (; r; r = r->parent) p.x += r->x, p.y += r->y;
  return p;
}

// The middle of an element's hit box (its own rectangle when it has none).
Vec2 HitCentre(const UIRect* r) {
  const Vec2 p = ScreenPos(r);
  if (r->hitBox[3] > 0) return {p.x + (r->hitBox[0] + r->hitBox[2]) / 2, p.y + (r->hitBox[1] + r->hitBox[3]) / 2};
  return {p.x + r->width / 2, p.y + r->height / 2};
}

template <class T, class F>
T* FindShown(UIRect* root, F match) {
  std::vector<UIRect*> open{root};
  while (!open.empty()) {
    UIRect* r = open.back();
    open.pop_back();
    if (!r->visible) continue;
    if (auto* t = dynamic_cast<T*>(r); t && match(*t)) return t;
    for (UIRect* c : r->children) open.push_back(c);
  }
  return nullptr;
}

class EquipRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterFreePlay();
  }
  void TearDown() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    MainRoadTest::TearDown();
  }
  // Frames of play, each drawn through the UI tree as the frame render does.
  void PlayDrawn(int frames) {
    for (int i = 0; i < frames; ++i) {
      Play(1);
      DrawFrames(1);
    }
  }
  // The pointer moved onto the point, a drawn frame, press, a drawn frame
  // with the pointer at the end point, release: the hand's click or drag.
  void Drag(const Vec2& from, const Vec2& to) {
    UpdateHoverAt(from.x, from.y);
    DrawFrames(1);
    OnMouseDown(1, from.x, from.y);
    DrawFrames(1);
    UpdateHoverAt(to.x, to.y);
    DrawFrames(1);
    OnMouseUp(1, to.x, to.y);
    DrawFrames(1);
  }
  void ClickAt(const Vec2& at) { Drag(at, at); }
  // A group tab of the top bar.
  void ClickGroupTab(int group) {
    HUD::Get()->GetTopBar()->Layout();
    UIRect* tab = HUD::Get()->GetTopBar()->GroupButton(group);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->visible) << "group " << group;
    ClickAt(HitCentre(tab));
  }
  // The shown page's tab of the page with the id, in its tab strip.
  void ClickPageTab(int pageId) {
    ProtoPage* page = HUD::Get()->CurrentScreen();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->mTabs, nullptr);
    for (const UITabs::Record& r : page->mTabs->mRecords)
      if (r.mPage && r.mPage->mPageId == pageId) {
        ASSERT_TRUE(r.mRearTab->visible && r.mRearTab->hitTestable) << pageId;
        ClickAt(HitCentre(r.mRearTab));
        return;
      }
    FAIL() << "no tab for page " << pageId;
  }

  // The first mission from the title menu to the base again: the story's
  // cards to its card, two sleepers woken and manned into the squad, the
  // lander's battle won, the site's expedition left.
  void PlayTheFirstMission() {
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
    LoadingFrame();
    StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
    PlayUntilStoryRuns(mission);
    ASSERT_EQ(mission.mStatus, STORY_RUNNING);
    CPlayer& player = CPlayer::Get();
    int woken = 0;
    for (int i = 0; i < player.CrewCount() && woken < 2; ++i)
      if (player.Unit(i)->mState == CS_CRYO && player.Unit(i)->mJob == JOB_SOLDIER) {
        PostUIEvent(UIEvent{TAP_UNIT, i}, 1);
        PostUIEvent(UIEvent{CRYO_THAW, -1}, 1);
        mSoldiers.push_back(i);
        ++woken;
      }
    PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
    for (int f = 0; f < 400 && player.Unit(mSoldiers.back())->mState != CS_AWAKE; ++f) Play(1);
    ASSERT_EQ(player.Unit(mSoldiers.back())->mState, CS_AWAKE);
    PostUIEvent(UIEvent{HIT_TOP, 6}, 1);
    auto* squad = dynamic_cast<UISquad*>(HUD::Get()->GetBigPanel()->Page(22));
    ASSERT_NE(squad, nullptr);
    squad->DropOnSlot(78, DRAGITEM, 1000 + mSoldiers[0]);
    squad->DropOnSlot(79, DRAGITEM, 1000 + mSoldiers[1]);
    const int32_t cell = GetSite(EncTable::Get().At(mission.GetEncounter())->mSite).mCell;
    PostUIEvent(UIEvent{LAUNCHER_GOTO, cell}, 1);
    PostUIEvent(UIEvent{LAUNCHER_LAUNCH, 0}, 1);
    for (int f = 0; f < 200 && !RunningBattle(); ++f) {
      Play(1);
      if (!RunningBattle()) PostUIEvent(UIEvent{TAP_MENU_MESSAGE, 0}, 1);
    }
    RBattle* battle = RunningBattle();
    ASSERT_NE(battle, nullptr);
    EventScheduler::Get().mCountdown = 0.0f;  // the intro's click: the squad is ready
    for (int f = 0; f < 20 && battle->mState < 2; ++f) Play(1);
    ASSERT_EQ(battle->mState, 2);
    // The fight starts paused: the time bar's play button runs it.
    PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
    for (int f = 0; battle->mState != 4 && f < 20000; ++f) Play(1);
    ASSERT_EQ(battle->mState, 4);
    ChooseEventOption(0);
    Play(3);
    LeaveTheSite();
    ASSERT_EQ(RunningBattle(), nullptr);
    ASSERT_EQ(Lander::Live().mState, LANDER_HOME);
  }

  std::vector<int> mSoldiers;
};

}  // namespace

TEST_F(EquipRoadTest, AWeaponMadeOnTheBuildPageIsDraggedOntoASquadMemberWhoCarriesItIntoTheNextBattle) {
  PlayTheFirstMission();
  ASSERT_FALSE(HasFatalFailure());
  CPlayer& player = CPlayer::Get();
  HUD* hud = HUD::Get();
  if (hud->CurrentScreenIndex() == HUD::kMessage) CloseMessagePage();
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  PlayDrawn(2);

  // A researched weapon the stores can make one of.
  TechItem* weapon = nullptr;
  for (TechItem* item : GetTechList())
    if (!weapon && item->mType == TT_WEAPON && item->mResearched && item->mBatch && item->MaxCraftable() >= 1)
      weapon = item;
  ASSERT_NE(weapon, nullptr) << "a weapon to make";
  const int stock = weapon->StockCount();
  EXPECT_FALSE(player.IsFlag(3)) << "nothing made yet, the Equip page is closed";

  // The engineering tab opens the Build page; a click on the weapon's cell
  // orders one. The campaign opens engineering (player flag 12) when the
  // Ormhold is launched after the third mission; this road takes it open
  // from here, as the battle roads do.
  player.SetFlag(12);
  ClickGroupTab(3);
  ASSERT_EQ(hud->CurrentScreenIndex(), kBuildScreen);
  auto* grid = dynamic_cast<UIBuildGrid*>(hud->CurrentScreen());
  ASSERT_NE(grid, nullptr);
  UIGridButton* cell = nullptr;
  for (UIGridButton* b : grid->mButtons)
    if (b->mItem == weapon->mIndex && b->visible && !b->mHidden) cell = b;
  ASSERT_NE(cell, nullptr) << weapon->mName << " has no cell on the grid";
  ClickAt(HitCentre(cell));
  EXPECT_GT(weapon->mCount, 0) << "the click ordered " << weapon->mName;

  // An engineer woken on the cryo page (its tab, the sleeper's row, the
  // cryo button) makes it while time runs.
  int engineer = -1;
  for (int i = 0; i < player.CrewCount() && engineer < 0; ++i)
    if (player.Unit(i)->mState == CS_CRYO && player.Unit(i)->mJob == JOB_ENGINEER) engineer = i;
  ASSERT_GE(engineer, 0);
  ClickGroupTab(0);
  ASSERT_EQ(hud->CurrentScreenIndex(), kCryoPageScreen);
  UIListUnit* sleeperRow = FindShown<UIListUnit>(hud->CurrentScreen(), [&](UIListUnit& r) { return r.mKey == engineer; });
  ASSERT_NE(sleeperRow, nullptr);
  ClickAt(HitCentre(sleeperRow));
  ASSERT_EQ(SelectedIndex(SEL_UNIT), engineer);
  auto* cryoButton = FindShown<UIOption>(hud->CurrentScreen(), [](UIOption& o) { return o.mEvent.code == CRYO_THAW; });
  ASSERT_NE(cryoButton, nullptr);
  ClickAt(HitCentre(cryoButton));
  EXPECT_NE(player.Unit(engineer)->mTargetState, CS_CRYO) << "the cryo button woke the engineer";
  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  for (int f = 0; f < 20000 && !player.IsFlag(3); ++f) {
    Play(1);
    ReadDueStoryCards();
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  }
  ASSERT_TRUE(player.IsFlag(3)) << "the weapon was made";
  EXPECT_EQ(weapon->StockCount(), stock + 1);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  if (hud->CurrentScreenIndex() == HUD::kMessage) CloseMessagePage();

  // The crew tab, then the Equip page's tab.
  ClickGroupTab(1);
  ASSERT_GE(hud->CurrentScreenIndex(), 0);
  if (hud->CurrentScreenIndex() != kEquipScreen) ClickPageTab(2);
  ASSERT_EQ(hud->CurrentScreenIndex(), kEquipScreen);
  auto* equip = dynamic_cast<UIUnit*>(hud->CurrentScreen());
  ASSERT_NE(equip, nullptr);
  // The automatic equipment hands the new weapon to a crew member on it:
  // that member's row, the auto button and the weapon dragged off its slot
  // onto the centre picture put it back in the stores; then the squad
  // member's row and auto button.
  const int code = ItemRef::Encode(IK_ITEM, weapon->mIndex);
  const auto selectByHand = [&](int crew) {
    UIListUnit* row = FindShown<UIListUnit>(equip, [crew](UIListUnit& r) { return r.mKey == crew; });
    ASSERT_NE(row, nullptr) << "crew row " << crew;
    ClickAt(HitCentre(row));
    ASSERT_EQ(GetSelectedUnit(), player.Unit(crew));
    if (player.Unit(crew)->mAutoEquip) ClickAt(HitCentre(equip->mAutoButton));
    ASSERT_FALSE(player.Unit(crew)->mAutoEquip) << "the auto button";
    DrawFrames(2);
    ASSERT_TRUE(equip->mRightScroll->visible);
  };
  const auto slotCentre = [&](int id) {
    Slot* slot = FindShown<Slot>(equip, [id](Slot& s) { return s.mSlotId == id; });
    EXPECT_NE(slot, nullptr) << id;
    if (!slot) return Vec2{0, 0};
    const Vec2 p = ScreenPos(slot);
    return Vec2{p.x, p.y + 32 * slot->mScale};
  };
  const auto offTheSlot = [&](int id) {
    const UIRect* picture = equip->AsQuadLayout()->mCentreImage;
    const Vec2 corner = ScreenPos(picture);
    Drag(slotCentre(id), Vec2{corner.x + 6, corner.y + picture->height - 6});
  };
  const int member = mSoldiers[0];
  CUnit& unit = *player.Unit(member);
  // The squad member first, so that the weapon does not go back to it by
  // itself; then whoever holds the weapon gives it up (each taken off its
  // automatic equipment, which would hand it on again).
  selectByHand(member);
  ASSERT_FALSE(HasFatalFailure());
  for (int tries = 0; tries < 8 && weapon->StockCount() == stock; ++tries) {
    int holder = -1, held = -1;
    for (int crew = 0; crew < player.CrewCount() && holder < 0; ++crew)
      for (int n = 0; n < 7 && holder < 0; ++n)
        if (player.Unit(crew)->mSlots[n].mContent == code) holder = crew, held = n;
    ASSERT_GE(holder, 0) << "the new weapon went to nobody";
    selectByHand(holder);
    ASSERT_FALSE(HasFatalFailure());
    offTheSlot(held);
    ASSERT_EQ(player.Unit(holder)->mSlots[held].mContent, -1) << "the weapon taken off";
  }
  ASSERT_EQ(weapon->StockCount(), stock + 1) << "the weapon back in the stores";
  selectByHand(member);
  ASSERT_FALSE(HasFatalFailure());
  const auto findWeaponRow = [&] {
    return FindShown<UIListItem>(equip->mRightScroll, [&](UIListItem& r) { return r.mKey == weapon->mIndex; });
  };
  if (!findWeaponRow()) {
    // The stores' weapons group opens with a click on its heading.
    UIPanel* heading = FindShown<UIPanel>(equip->mRightScroll, [](UIPanel& p) {
      return p.hitTestable && p.mEvent.code == TAP_CAT && p.mEvent.argument == TT_WEAPON;
    });
    ASSERT_NE(heading, nullptr) << "the stores' weapons heading";
    ClickAt(HitCentre(heading));
    DrawFrames(2);
  }
  UIListItem* weaponRow = findWeaponRow();
  ASSERT_NE(weaponRow, nullptr) << weapon->mName << " in the stores";
  // Onto the first weapon slot, emptied first if the member carries another.
  if (unit.mSlots[0].mContent >= 0) {
    offTheSlot(0);
    ASSERT_EQ(unit.mSlots[0].mContent, -1);
    weaponRow = findWeaponRow();
    ASSERT_NE(weaponRow, nullptr);
  }
  Drag(HitCentre(weaponRow), slotCentre(0));
  ASSERT_EQ(unit.mSlots[0].mContent, code) << "the weapon in the first weapon slot";
  EXPECT_EQ(weapon->StockCount(), stock);
  // The only one the member carries: the battle's weapon is this one.
  for (int n = 1; n < 7; ++n) ASSERT_NE(unit.mSlots[n].mContent, code) << n;

  // The next battle, the second mission's raid: the member is fielded
  // with that weapon.
  mAnswered.insert("O3:0");
  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  EventMessage* harbourCard = nullptr;
  for (int f = 0; !harbourCard && f < 20000; ++f) {
    Play(1);
    for (EventMessage* m : REvents::Get()->InPlay())
      if (m->mName == "O3:0") harbourCard = m;
    if (!harbourCard) ReadDueStoryCards();
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  }
  ASSERT_NE(harbourCard, nullptr);
  if (hud->CurrentScreenIndex() != HUD::kMessage || REvents::Get()->Current() != harbourCard)
    REvents::Get()->Show(harbourCard);
  ChooseEventOption(0);
  Play(1);
  const int32_t site = WorldEncounters::Get()->Cell(StoryDB::Get()->FindEntry("O3")->GetEncounter());
  ASSERT_GE(site, 0);
  WorldLinks::Get()->PerformTarget(site, 1);
  PlayDrawn(2);
  auto* map = dynamic_cast<UILayoutMap*>(hud->GetBigPanel()->Page(UILayoutMap::kPageId));
  ASSERT_NE(map, nullptr);
  // The page's button sets the site as the mission target; once the lander
  // is on its way the same button deploys the raid.
  const auto button = [map] { return map->mPanels.mOption1; };
  for (int f = 0; f < 200 && !(button() && button()->visible); ++f) PlayDrawn(1);
  ASSERT_NE(button(), nullptr);
  ASSERT_TRUE(button()->visible) << "screen " << hud->CurrentScreenIndex() << ", the member's state "
                                 << unit.mState << ", condition " << unit.ConditionClass();
  ASSERT_NE(button()->mEvent.code, LAUNCHER_EXPLORE);
  PostUIEvent(UIEvent{button()->mEvent.code, button()->mEvent.argument}, 1);
  for (int f = 0; f < 400 && !(button() && button()->visible && button()->mEvent.code == LAUNCHER_EXPLORE); ++f)
    PlayDrawn(1);
  ASSERT_EQ(button()->mEvent.code, LAUNCHER_EXPLORE) << button()->mLabel;
  PostUIEvent(UIEvent{button()->mEvent.code, button()->mEvent.argument}, 1);
  for (int f = 0; f < 200 && !RunningBattle(); ++f) {
    Play(1);
    if (!RunningBattle()) PostUIEvent(UIEvent{TAP_MENU_MESSAGE, 0}, 1);
  }
  ASSERT_NE(RunningBattle(), nullptr) << "the raid's battle";
  const RActor* fielded = nullptr;
  for (const RActor* a : RArena::Get()->mField.List(1))
    if (a->mCrew == &unit) fielded = a;
  ASSERT_NE(fielded, nullptr) << "the member is in the battle";
  ASSERT_NE(fielded->mBrain, nullptr);
  ASSERT_NE(fielded->mBrain->mDeeds, nullptr);
  bool carried = false;
  for (const Deed* d : fielded->mBrain->mDeeds->mDeeds) carried = carried || d->ItemIndex() == weapon->mIndex;
  EXPECT_TRUE(carried) << "the battle unit carries " << weapon->mName;
}
