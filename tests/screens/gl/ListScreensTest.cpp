// The crew list and an item list of a new game drawn on the OpenGL device,
// written as screens/CrewAndItemLists.png under $ORMHOLD_TEST_OUTPUT for a
// person to look at: grouped rows with portraits, job badges, status icons,
// item icons, counts and collapsible headings.

#include <gtest/gtest.h>

#include <memory>

#include "GuiPanelTest.h"
#include "gui/pages/PageSelection.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/ScrollList.h"
#include "hud/HudAtlas.h"
#include "imaging/faces/FaceFactory.h"
#include "research/TechItem.h"
#include "screens/ItemSources.h"
#include "screens/ListGroups.h"
#include "screens/PageTaps.h"
#include "screens/ListRows.h"
#include "screens/ListSources.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class ListScreensTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("list screens", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    // The renderer makes the face factory before the game: the portraits.
    mFactory = std::make_unique<FaceFactory>();
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    ASSERT_EQ(CPlayer::Get().CrewCount(), 100);
    ResetListGroups();
    GetPageSelection() = PageSelection{};
    SetCurrentPage(nullptr);
  }
  void TearDown() override {
    for (UIRect* area : mAreas) mRoot->Root()->RemoveChild(area), delete area;
    mAreas.clear();
    ResetListGroups();
    mGame.reset();
    mFactory.reset();
    ClosePanels();
    LeaveShell();
  }
  // A list column as the pages lay one out: a dark backdrop and a scroll
  // list over the source with the pages' insets.
  UISimpleScroll* Column(float x, float width, ScrollSrc& source) {
    auto* area = new UIRect;
    area->SetRect(x, 0, width, kH);
    AddBlurBackdrop(*area);
    auto* scroll = new UISimpleScroll;
    scroll->mInsets = UIInsets{24, 65, 22, 27};
    scroll->mSource = &source;
    source.mRebuild = 1;
    area->AddChild(scroll);
    mRoot->Root()->AddChild(area);
    mAreas.push_back(area);
    return scroll;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
        mScreen.Device().SetRenderTarget(target);
        Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      }
      // The frame move's list step, then the drawing.
      for (UIRect* area : mAreas) UpdatePageLists(area);
      mRoot->Update();
      ClearPageDirty();
    }
  }
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 300;
      }
    return n;
  }
  static int EntryRows(InterfaceScrollList& list) {
    int n = 0;
    for (UIRect* holder : list.children)
      n += holder->children.size() == 1 && dynamic_cast<UIListStub*>(holder->children[0]) != nullptr;
    return n;
  }

  std::unique_ptr<FaceFactory> mFactory;
  std::unique_ptr<Game> mGame;
  std::vector<UIRect*> mAreas;
};

}  // namespace

TEST_F(ListScreensTest, ACrewListAndAnItemListFillWithGroupedRows) {
  CPlayer& player = CPlayer::Get();
  // Ten of the new game's sleepers woken, as the cryo page wakes them, two
  // of each job: one of them wounded, one on its way back into cryo.
  int woken = 0;
  for (CUnit* unit : player.mCrew)
    if (unit->mState == CS_CRYO && woken < 10) {
      unit->SetState(CS_AWAKE, true);
      unit->mCryoBlend = 0.0f;
      unit->mJob = woken % JOB_COUNT;
      if (woken == 2) unit->SetWound(kFirstLimbSlot + 2, false);
      if (woken == 5) unit->SetState(CS_CRYO, false), unit->mTransition = 0.3f;
      ++woken;
    }
  UISimpleScroll* crew = Column(0, 420, GetCrewList());
  // Every item the new game has researched, its weapons and armour opened.
  for (int t : {TT_WEAPON, TT_ARMOR, TT_UNIT_EQUIP}) ToggleListGroup(TAP_CAT, t);
  UISimpleScroll* items = Column(430, 420, GetAllItemList());
  // The cryo list under its cryo order, its morgue group collapsed.
  ToggleListGroup(TAP_CATS_UNIT, GroupBitArgument(kCryoSortIndex, 1));
  UISimpleScroll* cryo = Column(860, 420, GetCryoList());
  Frames(3);
  const gfx::ReadbackImage img = mScreen.Snapshot("CrewAndItemLists", "screens");

  int active = 0, scavengers = 0;
  for (const CUnit* unit : player.mCrew)
    if (unit->mState == CS_AWAKE && unit->ConditionClass() > 0) ++active, scavengers += unit->mJob == JOB_SCAVENGER;
  ASSERT_GT(active, scavengers);
  ASSERT_GT(scavengers, 0);
  // The morgue's bit is group 1 of sort index 0, which the crew list's job
  // order shares: its scavengers are collapsed too.
  EXPECT_EQ(EntryRows(*crew->mList), active - scavengers);
  // The list step chose a listed crew member (whoever the new campaign's
  // draws put first), not a sleeper.
  const int selected = SelectedIndex(SEL_UNIT);
  ASSERT_GE(selected, 0);
  bool listed = false;
  for (UIRect* holder : crew->mList->children)
    if (holder->children.size() == 1)
      if (auto* row = dynamic_cast<UIListStub*>(holder->children[0])) listed = listed || row->mKey == selected;
  EXPECT_TRUE(listed);
  EXPECT_NE(player.Unit(selected)->mState, CS_CRYO);
  EXPECT_NE(player.Unit(selected)->mState, CS_DEAD);
  int researched = 0;
  for (const TechItem* item : GetTechList())
    researched += item->mResearched && (item->mType == TT_WEAPON || item->mType == TT_ARMOR ||
                                        item->mType == TT_UNIT_EQUIP);
  EXPECT_EQ(EntryRows(*items->mList), researched);
  // The cryo list: the two sleepers left, the morgue's heading alone, and
  // the awake crew under "Active".
  EXPECT_EQ(EntryRows(*cryo->mList), 2 + active);
  // Every column carries bright row text.
  EXPECT_GT(Lit(img, 60, 80, 420, 600), 400);
  EXPECT_GT(Lit(img, 490, 80, 850, 600), 200);
  EXPECT_GT(Lit(img, 920, 80, 1270, 600), 400);
}
