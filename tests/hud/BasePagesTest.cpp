// The base pages in the big panel of a real new game: their slots, groups,
// titles and icons, the tab strips, the top-bar tabs that open them, and the
// numbers and texts they show for the new game's base.

#include <memory>

#include "MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/tree/UIRouting.h"
#include "events/EventCodes.h"
#include "gui/NullScreen.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Tabs.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIRoot.h"
#include "hud/BigPanel.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/TooltipText.h"
#include "hud/TopBar.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/texts/BaseTexts.h"
#include "strategy/crew/CUnit.h"

namespace {

class BasePagesTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    StartGameFromMenus();
    ASSERT_FALSE(HasFatalFailure());
    mHud = HUD::Get();
    mPanel = mHud->GetBigPanel();
    ASSERT_NE(mPanel, nullptr);
  }
  std::vector<int> GroupIds(int g) {
    std::vector<int> ids;
    for (const ProtoPage* page : mPanel->Group(g).pages) ids.push_back(page->mPageId);
    return ids;
  }

  HUD* mHud = nullptr;
  BigPanel* mPanel = nullptr;
};

TEST_F(BasePagesTest, EverySlotHoldsItsPageInItsGroupWithItsTabs) {
  const struct {
    int slot, group;
    const char* title;
    int icon;
  } rows[] = {{0, 0, "Cryo", 804},       {3, 1, "Psi", 934},        {8, 2, "Defense", 65},
              {24, 3, "Ship", 874},      {12, 4, "Archive", 838},   {19, 5, "Arcane", 778},
              {21, 6, "Intel", 874},     {25, 7, "Scavenge", 875},  {27, -1, "Message", -1},
              {26, -1, "Story", 838},    {28, 8, "Decoy", 934},     {13, 4, "Insight", 1008}};
  for (const auto& r : rows) {
    const ProtoPage* page = mPanel->Page(r.slot);
    ASSERT_NE(page, nullptr) << r.slot;
    EXPECT_EQ(page->mPageId, r.slot);
    EXPECT_EQ(page->mTabGroup, r.group) << r.slot;
    EXPECT_EQ(page->mName, r.title) << r.slot;
    EXPECT_EQ(page->mIconId, r.icon) << r.slot;
    EXPECT_EQ(PageIcon(r.slot), r.icon) << r.slot;
  }
  for (int slot = 0; slot < BigPanel::kPageSlots; ++slot) EXPECT_NE(mPanel->Page(slot), nullptr) << slot;
  EXPECT_EQ(GroupIds(1), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(GroupIds(3), (std::vector<int>{9, 10, 24}));
  EXPECT_EQ(GroupIds(6), (std::vector<int>{20, 22, 23, 21}));
  EXPECT_EQ(GroupIds(8), (std::vector<int>{28}));
  const char* names[9] = {"Cryo", "Crew", "Ormhold", "Engineering", "Research", "ResearchTree", "Mission",
                          "Scavenge", "Decoy"};
  const int icons[9] = {101, 102, 292, 103, 104, 104, 105, 875, 995};
  for (int g = 0; g < 9; ++g) {
    EXPECT_EQ(mPanel->Group(g).name, names[g]);
    EXPECT_EQ(mPanel->Group(g).icon, icons[g]);
  }
  // Each page's tab strip lists its whole group, in order.
  const ProtoPage* ship = mPanel->Page(24);
  ASSERT_NE(ship->mTabs, nullptr);
  ASSERT_EQ(ship->mTabs->mRecords.size(), 3u);
  EXPECT_EQ(ship->mTabs->mRecords[0].mPage, mPanel->Page(9));
  EXPECT_EQ(ship->mTabs->mRecords[2].mPage, mPanel->Page(24));
}

TEST_F(BasePagesTest, TopBarTabsOpenTheirGroupsFirstPage) {
  CPlayer& player = CPlayer::Get();
  mHud->GetTopBar()->Layout();
  // The crew and mission tabs show once there is a crew; cryo, engineering
  // and research wait for their progress flags.
  EXPECT_TRUE(mHud->GetTopBar()->GroupButton(1)->visible);
  EXPECT_TRUE(mHud->GetTopBar()->GroupButton(6)->visible);
  EXPECT_FALSE(mHud->GetTopBar()->GroupButton(4)->visible);
  player.SetFlag(2);
  mHud->GetTopBar()->Layout();
  EXPECT_TRUE(mHud->GetTopBar()->GroupButton(4)->visible);
  player.SetFlag(5);  // the research pages open once the base has research

  // The mission tab opens the squad page (37): the map page (35) waits for
  // player flag 7, and hands over to the squad page itself while no squad
  // member is fit for a mission.
  // The squad page waits for a crew member awake: one wakes from cryo.
  for (int i = 0; i < player.CrewCount(); ++i)
    if (player.Unit(i)->mState == CS_CRYO) {
      player.CryoAction(i, nullptr);
      player.mCryo.Advance(i, 2.0f);
      break;
    }
  player.RecalcBase();
  ASSERT_GT(player.mStats.mAwake, 0);
  // The cryo tab's page waits for the story's first mission (flag 1).
  player.SetFlag(1);
  const int cases[][2] = {{1, 16}, {6, 37}, {3, 24}, {0, 15}, {4, 26}};
  for (const auto& c : cases) {
    PostUIEvent(UIEvent{HIT_TOP, c[0]}, 1);
    EXPECT_EQ(mHud->CurrentScreenIndex(), c[1]) << c[0];
    EXPECT_EQ(mHud->CurrentScreen(), mPanel->Page(c[1] - HUD::kFirstPage)) << c[0];
  }
  // The right button on the research tab marks every researched item as
  // seen; items still to research keep their marks.
  for (int i = 1; i < 4; ++i) TechAt(i)->SetResearched(true), TechAt(i)->mNew = true;
  TechItem* open = nullptr;
  for (TechItem* item : GetTechList())
    if (!item->mResearched && item->mNew) open = item;
  ASSERT_NE(open, nullptr);
  ASSERT_GT(player.StatusValue(12), 0);
  PostUIEvent(UIEvent{HIT_TOP, 4}, 4);
  for (const TechItem* item : GetTechList())
    if (item->mResearched) EXPECT_FALSE(item->mNew) << item->mName;
  EXPECT_TRUE(open->mNew);
  EXPECT_EQ(player.StatusValue(12), 0);
}

// The middle of a tab's hit box, in screen pixels.
Vec2 TabPoint(const UIRect* tab) {
  float x = tab->x + (tab->hitBox[0] + tab->hitBox[2]) / 2, y = tab->y + (tab->hitBox[1] + tab->hitBox[3]) / 2;
  for (const UIRect* p = tab->parent; p; p = p->parent) x += p->x, y += p->y;
  return Vec2{x, y};
}

TEST_F(BasePagesTest, TheResearchTabsPageLeadsByItsTabsToArchiveInsightAndVaultAndBack) {
  TutorialMgr::SetEnabled(false);  // no tip card over the tabs
  CPlayer::Get().SetFlag(2);
  CPlayer::Get().SetFlag(5);
  if (mHud->IsMenuOpen()) mHud->ShowMenu(-1);  // the game behind the menus is drawn
  const int archive = 12 + HUD::kFirstPage, insight = 13 + HUD::kFirstPage, vault = 14 + HUD::kFirstPage;
  const int research = 11 + HUD::kFirstPage;
  // The insight page opens once the campaign has set flag 12 and insight
  // points have come in (flag 19); until then its tab is down and dead.
  PostUIEvent(UIEvent{HIT_TOP, 4}, 1);
  mRoot->Update();
  ASSERT_NE(mHud->CurrentScreen(), nullptr);
  ASSERT_EQ(mHud->CurrentScreen()->mTabs->mRecords.size(), 4u);
  EXPECT_FALSE(mHud->CurrentScreen()->mTabs->mRecords[2].mRearTab->hitTestable);
  CPlayer::Get().SetFlag(12);
  CPlayer::Get().SetFlag(19);
  // Twice: the research page opened once before still shows its tabs.
  for (int round = 0; round < 2; ++round) {
    for (int target : {archive, insight, vault}) {
      PostUIEvent(UIEvent{HIT_TOP, 4}, 1);
      ASSERT_EQ(mHud->CurrentScreenIndex(), research) << round;
      ProtoPage* page = mHud->CurrentScreen();
      ASSERT_NE(page->mTabs, nullptr) << "the research page has no tab strip";
      mRoot->Update();
      const std::vector<UITabs::Record>& records = page->mTabs->mRecords;
      ASSERT_EQ(records.size(), 4u);
      EXPECT_EQ(records[0].mPage, page);
      const UITabs::Record& r = records[size_t(target - research)];
      EXPECT_EQ(r.mPage->mPageId + HUD::kFirstPage, target);
      ASSERT_TRUE(r.mRearTab->visible && r.mRearTab->hitTestable) << target;
      // The pointer on the tab, under the page header, the left button.
      const Vec2 at = TabPoint(r.mRearTab);
      EXPECT_GT(at.y, 91.0f);
      EXPECT_LT(at.y, 126.0f);
      UpdateHoverAt(at.x, at.y);
      OnMouseDown(1, at.x, at.y);
      OnMouseUp(1, at.x, at.y);
      EXPECT_EQ(mHud->CurrentScreenIndex(), target) << round;
      // And that page's own strip leads back to the research page.
      ProtoPage* shown = mHud->CurrentScreen();
      ASSERT_NE(shown->mTabs, nullptr);
      mRoot->Update();
      const Vec2 back = TabPoint(shown->mTabs->mRecords[0].mRearTab);
      UpdateHoverAt(back.x, back.y);
      OnMouseDown(1, back.x, back.y);
      OnMouseUp(1, back.x, back.y);
      EXPECT_EQ(mHud->CurrentScreenIndex(), research) << target;
    }
  }
}

TEST_F(BasePagesTest, EachTopBarTabsTooltipIsItsOwnGroupsSummary) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(2);  // research, so that every tab of the bar is up
  player.RefreshCounters();
  const struct {
    int group;
    const char* name;
  } tabs[] = {{0, "Cryo"}, {1, "Crew"}, {2, "Ormhold"}, {3, "Engineering"}, {4, "Research"}, {6, "Mission"}};
  for (const auto& tab : tabs) {
    // The pointer on the tab: the tab asks for its pair, the HUD builds the text.
    UITopButton* button = mHud->GetTopBar()->GroupButton(tab.group);
    ASSERT_NE(button, nullptr) << tab.name;
    button->hover = true;
    button->Draw(Vec2{button->x, button->y});
    button->hover = false;
    const auto asked = mHud->Tooltip().Requested();
    EXPECT_EQ(asked.id, 49) << tab.name;
    EXPECT_EQ(asked.argument, tab.group) << tab.name;
    TooltipText::Placement at;
    const std::string text = TooltipText::Compose(asked.id, asked.argument, at);
    EXPECT_EQ(text, player.GroupSummary(tab.group)) << tab.name;
    EXPECT_EQ(text.rfind(MarkupTitle(tab.name) + "\n\r", 0), 0u) << tab.name << ": " << text;
    mHud->Update();
  }
  // The research tab says what its pages are for, not what a crew page is.
  TooltipText::Placement at;
  const std::string research = TooltipText::Compose(49, 4, at);
  EXPECT_NE(research.find("Set Research Priorities"), std::string::npos) << research;
  EXPECT_EQ(research.find("Medical"), std::string::npos) << research;
}

TEST_F(BasePagesTest, NumbersAndTextsOfTheNewGamesBase) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(1);  // the cryo page, as the story's first mission opens it
  player.RefreshCounters();
  // Twelve crew wait in cryo, none of them wounded.
  EXPECT_EQ(player.StatusValue(0), 12);
  EXPECT_EQ(player.GroupStatusSum(0), 12);
  EXPECT_EQ(player.StatusValue(3), 0);
  EXPECT_EQ(player.StatusValue(5), 0);  // nobody selected
  EXPECT_EQ(player.StatusValue(22), 6);  // the Cedar's squad slots, all empty
  // Until each of its pages has been opened a group announces them.
  const std::string unseen = "\r" + MakeColourTag(0xFFFFDD22u) + MakeSmallIconTag(40) + "<b1>New Panel Available!<b0>\n\n";
  const std::string cryoText = MarkupHighlight("Wake Units from Cryo Sleep\nReturn Units to Cryo\n\r") +
                           MarkupHeading("Healthy Crew in Cryo:") + "   12";
  EXPECT_EQ(player.GroupSummary(0), MarkupTitle("Cryo") + "\n\r" + unseen + cryoText);
  // The mission group's pages wait for a crew member awake: none announced.
  EXPECT_EQ(player.GroupSummary(6), MarkupTitle("Mission") + "\n\r" +
                                        MarkupHighlight("Choose Mission Sites\nChoose Units for Squad\n\r"));
  PostUIEvent(UIEvent{SHOW_PANEL, 0 + HUD::kFirstPage}, 1);
  EXPECT_EQ(player.GroupSummary(0), MarkupTitle("Cryo") + "\n\r" + cryoText);
  // The Cryogenics module stands; the power module was installed before it.
  EXPECT_EQ(ModuleItemName(40), "Cryogenics");
  EXPECT_EQ(ModuleItemName(41), "None");

  // The squad page's slots: empty ones give their name, a crew member their tooltip.
  PostUIEvent(UIEvent{SHOW_PANEL, 22 + HUD::kFirstPage}, 1);
  ASSERT_EQ(CurrentPage(), mPanel->Page(22));
  int cryo = -1;
  for (int i = 0; i < player.CrewCount() && cryo < 0; ++i)
    if (player.Unit(i)->mState == CS_CRYO) cryo = i;
  ASSERT_GE(cryo, 0);
  player.SetSquadSlot(78, 1000 + cryo);
  EXPECT_EQ(SlotTooltip(79), "Squad");
  const std::string tip = SlotTooltip(78);
  EXPECT_EQ(tip, CrewTooltip(cryo) + "\n\r" + FormatStatLine(12, "Remove Squad"));
  EXPECT_EQ(tip.rfind(MarkupTitle(ToUpper(player.Unit(cryo)->mName)), 0), 0u);
  EXPECT_NE(tip.find(UIColourTag(5)), std::string::npos);  // "In Squad"
  PostUIEvent(UIEvent{SHOW_PANEL, 28 + HUD::kFirstPage}, 1);
  EXPECT_EQ(SlotTooltip(94), "Decoy");
}

}  // namespace
