// The page framework on the null device: slot drops, the column grid, the
// quad layout at 1280 x 720, sort grades and groups, drop-downs and tabs.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "TreeFixture.h"
#include "core/files/PakFile.h"
#include "events/StoryDB.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/DevMenuMode.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/QuadLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Slots.h"
#include "gui/pages/Sortable.h"
#include "gui/pages/Tabs.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/UIButton.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

// A page that keeps its slot contents in a map.
class StockPage : public UILayoutFullscreenQuad {
 public:
  bool IsAvailable() override { return mAvailable; }
  // Looks the slot up without adding it, since a test counts the map's entries. A slot that was
  // never filled answers -1, the same as an emptied one.
  int SlotContent(int slot) override {
    auto it = mContent.find(slot);
    return it == mContent.end() ? -1 : it->second;
  }
  // Stores the content and then lets the base class do its part, which restarts the flash of the
  // slot's widget.
  void AssignSlot(int slot, int content) override {
    mContent[slot] = content;
    ProtoPage::AssignSlot(slot, content);
  }
  // The id doubles as the x position. In these tests 0, 1 and 3 act as ordinary slots and 21 as a
  // module slot.
  void FillSlots(Slots* strip) override {
    for (int id : {0, 1, 3, 21, 101}) strip->AddSlot(float(id), 0, "S", id);
  }
  // A negative department leaves the answer to the base class, so the crew test sees the real
  // selection. Otherwise the page reports a valid item of that kind, which lets one test walk
  // through the departments.
  void GetSelection(bool& valid, int& id, int& kind) override {
    if (mDepartment < 0) return ProtoPage::GetSelection(valid, id, kind);
    valid = true, id = 1, kind = mDepartment;
  }
  std::map<int, int> mContent;
  bool mAvailable = true;
  int mDepartment = -1;  // a department page's kind, when 0 or more
};

// Sets up one 1280 x 720 page with a strip of slots and makes it the current page, which free
// functions such as ForwardDragToPage and UpdatePageHeader act on.
class PagesTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    mPage = new StockPage;
    mPage->SetRect(0, 0, 1280, 720);
    Root().AddChild(mPage);
    mPage->AddSlots("Gear");
    SetCurrentPage(mPage);
    // The page's own slots, without the player's drop rule that the suite's
    // layer links install.
    mSavedRule = SetSlotDropRule(nullptr);
  }
  // The drop rule and the current page are global. Both are dealt with before the tree goes, so
  // that no later test meets this page's pointer or runs without the rule.
  void TearDown() override {
    SetSlotDropRule(mSavedRule);
    SetCurrentPage(nullptr);
    TreeTest::TearDown();
  }
  StockPage* mPage;
  SlotDropRule mSavedRule = nullptr;
};

}  // namespace

TEST_F(PagesTest, SlotDropsSwapThrowAwayAndLeaveModulesAlone) {
  StockPage& p = *mPage;
  p.mContent = {{0, 5}, {1, 7}, {21, 900}};
  p.DropOnSlot(0, DRAGSLOT, 0);  // on itself: nothing
  EXPECT_EQ(p.SlotContent(0), 5);
  p.DropOnSlot(1, DRAGSLOT, 0);  // a swap
  EXPECT_EQ(p.SlotContent(0), 7);
  EXPECT_EQ(p.SlotContent(1), 5);
  EXPECT_EQ(GetPageSelection().mIndex[SEL_SLOT], 1);
  p.DropOnSlot(3, DRAGSLOT, 1);  // onto an empty slot: the source is left empty
  EXPECT_EQ(p.SlotContent(1), -1);
  EXPECT_EQ(p.SlotContent(3), 5);
  p.DropOnSlot(21, DRAGSLOT, 3);  // an occupied module slot refuses
  EXPECT_EQ(p.SlotContent(3), 5);
  EXPECT_EQ(p.SlotContent(21), 900);
  p.DropOnSlot(kDropSlot, DRAGSLOT, 3);  // thrown away
  EXPECT_EQ(p.SlotContent(3), -1);
  EXPECT_EQ(p.SlotContent(kDropSlot), -1);
  // With DRAGITEM the last argument is the content itself, here 44; with DRAGSLOT it is the number
  // of the slot the drag came from.
  p.DropOnSlot(0, DRAGITEM, 44);
  EXPECT_EQ(p.SlotContent(0), 44);
  // Released on the background: a slot empties, a module slot does not.
  ForwardDragToPage(DRAGSLOT, 0);
  ForwardDragToPage(DRAGSLOT, 21);
  EXPECT_EQ(p.SlotContent(0), -1);
  EXPECT_EQ(p.SlotContent(21), 900);
  // The assignment restarts the slot's flash.
  auto* slot = dynamic_cast<Slot*>(p.FindEntry(0));
  ASSERT_NE(slot, nullptr);
  slot->mFlashTime = 0.5f;
  p.AssignSlot(0, 3);
  EXPECT_EQ(slot->mFlashTime, 0);
  EXPECT_EQ(p.FindEntry(55), nullptr);
}

TEST_F(PagesTest, ARightPressOnAFilledSlotEmptiesItAndOnAnEmptyOneDoesNothing) {
  mPage->mContent = {{1, 9}};
  mPage->Layout();
  DrawTree(&Root(), 0, 0);
  auto* slot = dynamic_cast<Slot*>(mPage->FindEntry(1));
  ASSERT_NE(slot, nullptr);
  // The press empties the slot and must not start a drag as well, so the drag kind is -1. The
  // second press finds the slot empty and adds nothing to the map.
  slot->OnPress(4);
  EXPECT_EQ(mPage->SlotContent(1), -1);
  int kind, id;
  GetDragItem(kind, id);
  EXPECT_EQ(kind, -1);
  slot->OnPress(4);
  EXPECT_EQ(mPage->SlotContent(1), -1);
  EXPECT_EQ(mPage->mContent.size(), 1u);
}

TEST_F(PagesTest, QuickSetFillsOnlyTheFirstEmptySlotAndTheLabelChangesNothing) {
  mPage->mContent = {{0, 5}};
  std::string text;
  // Given a string, the call only writes the label; given null, it makes the assignment. Slot 0 is
  // taken, so 12 goes to slot 1 and slot 3 stays empty.
  BuildQuickSetText(12, &text);
  EXPECT_NE(text.find(" Quick Set"), std::string::npos);
  EXPECT_EQ(mPage->SlotContent(1), -1);
  BuildQuickSetText(12, nullptr);
  EXPECT_EQ(mPage->SlotContent(1), 12);
  EXPECT_EQ(mPage->SlotContent(3), -1);
}

TEST(PageColumnsTest, A1280PageSplitsAt965AndWithTheSplitFlagAt798) {
  const PageColumns c = GetPageColumns(1280, 720, false);
  EXPECT_EQ(c.x[1], 316);
  EXPECT_EQ(c.x[2], 965);
  EXPECT_EQ(c.y[3], 513);
  EXPECT_EQ(c.y[5], 406);
  EXPECT_EQ(GetPageColumns(1280, 720, true).x[2], 798);
  EXPECT_EQ(VaultRightColumnWidth(), 1280 - 798 - 112);
}

TEST_F(PagesTest, TheQuadLayoutAt1280x720) {
  mPage->Layout();
  // Gives left, top, right and bottom with fractions cut off, so that the edges of neighbouring
  // areas can be compared directly.
  auto corners = [](UIRect* r) {
    return std::vector<int>{int(r->x), int(r->y), int(r->x + r->width), int(r->y + r->height)};
  };
  EXPECT_EQ(corners(mPage->mCentreArea), (std::vector<int>{316, 127, 965, 513}));
  // The info area starts where the centre column ends, at 513, and sticks out two pixels beyond it
  // on either side.
  EXPECT_EQ(corners(mPage->mInfoArea), (std::vector<int>{314, 513, 967, 721}));
  // The picture is the square under the centre column's title plate, whose
  // lower edge lies 78 pixels below the column's top (127): it covers no
  // title.
  EXPECT_EQ(corners(mPage->mCentreImage), (std::vector<int>{492, 213, 788, 509}));
  EXPECT_GT(mPage->mCentreImage->y, 127 + 78);
  EXPECT_EQ(corners(mPage->mLeftArea), (std::vector<int>{0, 127, 316, 721}));
  EXPECT_EQ(mPage->mNameButton->x, 330);
  // The button is inset 16 pixels from both sides of the info area: 314 + 16 = 330, and the area's
  // width of 967 - 314 = 653 less 32 is 621.
  EXPECT_EQ(mPage->mNameButton->width, 653 - 32);
  EXPECT_TRUE(mPage->mCentreImage->mImage.empty());
  // Any area number but 0 and 1 is the right column.
  UISimpleScroll* s = mPage->AddScroll(7, nullptr, "Stores");
  EXPECT_EQ(s->parent, mPage->mRightArea);
  EXPECT_EQ(mPage->mRightTitle->mLabel, "Stores");
}

TEST_F(PagesTest, WideRightEndsTheCentreAt798) {
  class Wide : public StockPage {
    bool WideRight() override { return true; }
  };
  auto* wide = new Wide;
  wide->SetRect(0, 0, 1280, 720);
  Root().AddChild(wide);
  wide->Layout();
  EXPECT_EQ(int(wide->mCentreArea->x + wide->mCentreArea->width), 798);
}

TEST(SortableTest, GradesByTheirThresholds) {
  // A grade begins at its threshold: 34.9 is still grade 0 and 35 is grade 1. Past the last
  // threshold the grade stays at 11, as 1000 shows.
  const struct {
    float value;
    int grade;
    const char* letter;
    const char* name;
  } cases[] = {{0, 0, "F", "Inept"},
               {34.9f, 0, "F", "Inept"},
               {35, 1, "E", "Rookie"},
               {69.9f, 4, "B", "Intermediate"},
               {70, 5, "A", "Proficient"},
               {139, 8, "AA", "Senior"},
               {180, 11, "AAAAA", "Grandmaster"},
               {1000, 11, "AAAAA", "Grandmaster"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GradeOf(c.value), c.grade) << c.value;
    EXPECT_STREQ(GradeLetter(c.value), c.letter);
    EXPECT_STREQ(GradeName(c.value), c.name);
  }
  EXPECT_EQ(PurposeGroup("Heavy Weapon"), 1);
  EXPECT_EQ(PurposeGroup("Research"), 28);
  EXPECT_EQ(PurposeGroup("No Such Purpose"), 0);
  const SortOrderList tech = GetTechSortOrders();
  ASSERT_EQ(tech.count, 4);
  EXPECT_EQ(tech.orders[3]->mName, "Purpose");
  EXPECT_EQ(tech.orders[3]->GroupCount(), 29);
  EXPECT_EQ(tech.orders[3]->GroupLabel(0), "Light Weapon");
  EXPECT_EQ(tech.orders[0]->mIcon, 994);
}

TEST(SortableTest, GroupsLeaveOutNegativeEntriesAndSortEachGroup) {
  // Entries 0..7 grouped by value mod 3, entry 5 left out, larger first.
  class ModThree : public Sortable {
   public:
    ModThree() : Sortable("Mod", 1) {}
    // One group more than e % 3 can give. Group 3 stays empty, and the expected list shows that
    // the callback is not called for it.
    int GroupCount() override { return 4; }
    int GroupOf(int e) override { return e == 5 ? -1 : e % 3; }
    bool Less(int a, int b) override { return a > b; }
  } order;
  std::vector<std::pair<int, std::vector<int>>> groups;
  BuildSortedGroups(order, 8, [&](int g, const std::vector<int>& entries) { groups.emplace_back(g, entries); });
  EXPECT_EQ(groups, (std::vector<std::pair<int, std::vector<int>>>{{0, {6, 3, 0}}, {1, {7, 4, 1}}, {2, {2}}}));
}

namespace {
// A drop-down with three fixed options. It counts its selections, so a test can tell no choice
// from choosing the current option again.
class Choices : public ComboButton {
 public:
  std::string Title() override { return "Pick"; }
  int OptionCount() override { return 3; }
  std::string OptionLabel(int i) override { return "Choice " + std::to_string(i); }
  int Current() override { return mCurrent; }
  void Select(int i) override { mCurrent = i, ++mSelects; }
  int mCurrent = 0, mSelects = 0;
};
}  // namespace

TEST_F(PagesTest, DropDownsCapTheirWidthSelectUnderTheMouseAndCloseWhenLeft) {
  auto* holder = Add(Root(), new UIRect, 100, 100, 500, 40);
  auto* combo = new Choices;
  holder->AddChild(combo);
  DrawTree(&Root(), 0, 0);
  // The holder is 500 wide, so 348 is the cap; the button part is 80 narrower than that.
  EXPECT_EQ(combo->width, 348);
  EXPECT_EQ(combo->mButtonPart->width, 268);
  // Press the button row: the list opens, its first row over the button.
  UpdateHoverAt(200, 110);
  OnMouseDown(1, 200, 110);
  OnMouseUp(1, 200, 110);  // a release on the header row selects nothing
  EXPECT_TRUE(combo->mListPart->visible);
  DrawTree(&Root(), 0, 0);
  EXPECT_EQ(combo->mSelects, 0);
  // One header row and three options, each 28 high. Choice 1 is thus the third row, y 156 to 184,
  // and the hover below lands at 161.
  EXPECT_EQ(combo->mListPart->height, 28 * 4);
  UpdateHoverAt(200, 100 + 28 * 2 + 5);  // over choice 1
  DrawTree(&Root(), 0, 0);
  OnMouseUp(1, 200, 100 + 28 * 2 + 5);
  EXPECT_EQ(combo->mCurrent, 1);
  EXPECT_FALSE(combo->mListPart->visible);
  // Opened again, the mouse leaving the list closes it without a choice.
  combo->Open(true);
  UpdateHoverAt(900, 600);
  DrawTree(&Root(), 0, 0);
  EXPECT_FALSE(combo->mListPart->visible);
  EXPECT_EQ(combo->mSelects, 1);
}

TEST_F(PagesTest, TheSortChooserShowsOnlyForTwoOrMoreOrders) {
  class Source : public ScrollSrc {
   public:
    void MakeRows(InterfaceScrollList& list) override {
      for (int i = 0; i < mRows; ++i) list.AddChild(new UIRect);
    }
    int mRows = 3;
  } source;
  UISimpleScroll* scroll = mPage->AddScroll(0, &source, "Crew");
  source.mSortOrders = GetTechSortOrders();
  source.mSortOrders.count = 1;
  DrawTree(&Root(), 0, 0);
  EXPECT_FALSE(scroll->mSort->visible);
  EXPECT_EQ(scroll->mList->children.size(), 3u);
  source.mSortOrders.count = 4;
  source.mRows = 1;
  // Asks for the rows to be made again. One child afterwards, not four, shows that the old three
  // were removed.
  source.mRebuild = 1;
  DrawTree(&Root(), 0, 0);
  EXPECT_TRUE(scroll->mSort->visible);
  EXPECT_EQ(scroll->mList->children.size(), 1u);
  EXPECT_EQ(scroll->mList->mTarget, 0);
  scroll->mSort->Select(2);
  EXPECT_EQ(source.mSortIndex, 2);
  EXPECT_TRUE(IsPageDirty());
}

TEST_F(PagesTest, TabsBySizeOfGroupAndUnavailablePagesDrop) {
  const struct {
    // Step and width shrink as tabs are added, from 179 and 212 at four pages to 126 and 174 at
    // six. Seven pages get the same values as four.
    int n;
    float step, width;
  } cases[] = {{6, 126, 174}, {5, 152.5f, 193}, {4, 179, 212}, {7, 179, 212}};
  for (const auto& c : cases) {
    std::vector<StockPage*> own;
    std::vector<ProtoPage*> pages;
    for (int i = 0; i < c.n; ++i) {
      own.push_back(new StockPage);
      own.back()->mPageId = i;
      pages.push_back(own.back());
    }
    UITabs bar;
    // The bar takes as active the page that points back to it, so this link has to be set before
    // Build.
    own[1]->mTabs = &bar;
    own[2]->mAvailable = false;
    bar.Build(pages);
    EXPECT_EQ(bar.mActive, 1);
    EXPECT_FLOAT_EQ(bar.mRecords[3].mRearTab->x, 3 * c.step) << c.n;
    EXPECT_FLOAT_EQ(bar.mRecords[3].mRearTab->width, c.width) << c.n;
    EXPECT_EQ(bar.mRecords[3].mRearTab->mEvent.argument, 18);
    EXPECT_EQ(bar.mRecords[2].mRearLabel->mLabel, "Equip");
    EXPECT_TRUE(bar.mRecords[1].mFrontTab->visible);
    EXPECT_FALSE(bar.mRecords[1].mRearTab->visible);
    bar.Draw(Vec2{0, 0});
    EXPECT_EQ(bar.mRecords[2].mRearTab->y, 20);
    EXPECT_FALSE(bar.mRecords[2].mRearTab->hitTestable);
    EXPECT_FALSE(bar.mRecords[2].mBadge->mShown);
    EXPECT_TRUE(bar.mRecords[3].mBadge->mShown);
    // These pages never joined the tree, so the loop frees them itself.
    for (StockPage* p : own) delete p;
  }
  std::vector<ProtoPage*> none{mPage};
  UITabs stranger;
  stranger.Build(none);
  // The only page does not point to this bar, so no tab is active and its front tab stays hidden.
  EXPECT_EQ(stranger.mActive, -1);
  EXPECT_FALSE(stranger.mRecords[0].mFrontTab->visible);
}

TEST(SlotStripTest, StripScaleAndColourFade) {
  EXPECT_EQ(StripScale(200).x, 200);
  EXPECT_EQ(StripScale(272).y, 272);
  EXPECT_FLOAT_EQ(StripScale(500).x, 475);
  EXPECT_FLOAT_EQ(StripScale(500).y, 425);
  float colour[4] = {0, 0, 0, -1};
  // The colour word holds alpha in its top byte and red in the next: 0xFF gives 1 and 0x80 gives
  // 128 / 255. The different starting values show that a fade of 2 gets all the way there.
  ColourFade(colour, 0x80FF0000u, 2);
  EXPECT_NEAR(colour[0], 1.0f, 1e-6);
  EXPECT_NEAR(colour[3], 128 / 255.0f, 1e-6);
}

TEST(SplitQuotedTest, QuotesHoldBlanksAndOpenEvenEmptyWords) {
  std::vector<std::string> words;
  // A quote in the middle of a word ends it and opens a new one, so the last piece makes two
  // words. The tab separates like a blank, and the empty pair of quotes still counts as a word.
  SplitQuoted("load \"Save One\"\tnow \"\" x\"y z\"", words);
  EXPECT_EQ(words, (std::vector<std::string>{"load", "Save One", "now", "", "x", "y z"}));
}

TEST(DevMenuModeTest, StepsThreeModesAndChoosesCategories) {
  while (DevMenu::Mode() != 0) DevMenu::SetMode(-1);
  // The argument -1 steps to the next mode, and the result is 1 only on the step that wraps round
  // from mode 2 to 0. The argument 2 instead chooses that category, comes back as the result and
  // leaves the mode alone.
  EXPECT_EQ(DevMenu::SetMode(-1), 0);
  EXPECT_EQ(DevMenu::Mode(), 1);
  EXPECT_EQ(DevMenu::SetMode(-1), 0);
  EXPECT_EQ(DevMenu::SetMode(-1), 1);  // wrapped to 0
  EXPECT_EQ(DevMenu::Mode(), 0);
  EXPECT_EQ(DevMenu::SetMode(2), 2);
  EXPECT_EQ(DevMenu::Category(), 2);
  EXPECT_EQ(DevMenu::Mode(), 0);
}

TEST(SlotStripTest, PerkHintsFollowTheLevelTableAndClampPastIt) {
  const struct {
    int level, slot;
    const char* text;
  } cases[] = {{0, 14, "Next Perk at Level 0"}, {1, 14, "Next Perk at Level 3"}, {4, 14, "Next Perk at Level 5"},
               {8, 14, "Next Perk at Level 9"}, {9, 15, "Next Perk at Level 0"}, {40, 15, "Next Perk at Level 0"},
               {-3, 14, "Next Perk at Level 0"}};
  // Level 40 answers like 9 and level -3 like 0, so a level outside the table reads its nearest
  // end.
  for (const auto& c : cases) {
    const PerkHint hint = PerkSlotHint(c.level);
    EXPECT_EQ(hint.slot, c.slot) << c.level;
    EXPECT_EQ(hint.text, c.text) << c.level;
  }
}

TEST_F(PagesTest, TheHeaderNamesTheSelectedCrewMemberAndHidesWithNobody) {
  ASSERT_NE(mPage->mHeaderTitle, nullptr);
  CPlayer& player = CPlayer::Get();
  std::vector<std::unique_ptr<CUnit>> crew;
  for (const auto& [name, job] : {std::pair{"Okoro", JOB_SOLDIER}, std::pair{"Brandt", JOB_ENGINEER}}) {
    auto& unit = *crew.emplace_back(std::make_unique<CUnit>(int(crew.size()), -1));
    unit.mName = name, unit.mJob = job;
    // The player holds plain pointers while crew owns the units, so the player's list is cleared
    // at the end, before crew frees them.
    player.mCrew.push_back(&unit);
  }
  GetPageSelection().mIndex[SEL_UNIT] = 1;
  UpdatePageHeader();
  EXPECT_TRUE(mPage->mHeaderTitle->visible);
  EXPECT_EQ(mPage->mHeaderTitle->mLabel, "Engineer");
  EXPECT_EQ(mPage->mHeaderSub->mLabel, "Brandt");
  GetPageSelection().mIndex[SEL_UNIT] = -1;
  UpdatePageHeader();
  EXPECT_FALSE(mPage->mHeaderTitle->visible);
  EXPECT_FALSE(mPage->mHeaderSub->visible);
  EXPECT_EQ(mPage->mHeaderTitle->mLabel, "");
  player.mCrew.clear();
}

// The department pages name their own advisor until the story's O21 is
// done; then Sparks speaks for each department whose officer's entry (O24
// medical and military, O23 engineering and research, O22 scavenging) is not.
TEST_F(PagesTest, TheStorySwitchesTheHeaderAdvisors) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("advisors"));
  testsupport::WriteFile(folder.Path() / "mods/Words/StoryArcs.csv",
                         ",\r\n,,O21:Scattered,O22:Cache,O23:Engine Room,O24:Field Hospital\r\n");
  // The directories are listed again before the story is made, so that it can find the file just
  // written.
  PakManager::Get().LoadDirectories();
  auto story = std::make_unique<StoryDB>();
  auto status = [&](const char* name, int32_t value) { story->FindEntry(name)->mStatus = value; };
  const char* const titles[7] = {"MISSION", "MISSION", "MEDICAL", "MILITARY", "ENGINEERING", "RESEARCH", "SCAVENGING"};
  // Walks through kinds 0 to 6, checks the fixed titles on the way and returns the advisors'
  // names, so that each stage below needs one comparison.
  const auto subtitles = [&] {
    std::vector<std::string> names;
    for (int kind = 0; kind < 7; ++kind) {
      mPage->mDepartment = kind;
      UpdatePageHeader();
      EXPECT_EQ(mPage->mHeaderTitle->mLabel, titles[kind]);
      names.push_back(mPage->mHeaderSub->mLabel);
    }
    return names;
  };
  using Names = std::vector<std::string>;
  const Names own = {"Sparks", "5pArkz", "Patch", "Duster", "Hammer", "Athena", "Bonehawk"};
  EXPECT_EQ(subtitles(), own);
  // With O22 done but O21 only queued the names must not change: O21 is the switch.
  status("O22", STORY_DONE);
  status("O21", STORY_OUTCOME_QUEUED);  // not yet done
  EXPECT_EQ(subtitles(), own);
  status("O21", STORY_DONE);
  // Of the five officers only scavenging's keeps the header, as O22 is done. The first two kinds
  // have the same names at each stage of this test.
  EXPECT_EQ(subtitles(), (Names{"Sparks", "5pArkz", "Sparks", "Sparks", "Sparks", "Sparks", "Bonehawk"}));
  // Setting O22 back takes scavenging's own name away again, so the header follows the present
  // status and does not remember that the entry was once done.
  status("O22", STORY_OUTCOME_QUEUED);
  status("O23", STORY_DONE);
  EXPECT_EQ(subtitles(), (Names{"Sparks", "5pArkz", "Sparks", "Sparks", "Hammer", "Athena", "Sparks"}));
  status("O22", STORY_DONE);
  status("O24", STORY_DONE);
  EXPECT_EQ(subtitles(), own);
  mPage->mDepartment = 7;
  UpdatePageHeader();
  EXPECT_EQ(mPage->mHeaderSub->mLabel, "MISSION FAILED");
  story.reset();  // without the story every department has its own
  EXPECT_EQ(subtitles(), own);
  // The folder goes first, so that the new listing no longer holds its files.
  folder.Remove();
  PakManager::Get().LoadDirectories();
}
