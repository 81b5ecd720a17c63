// The strategy pages' tap events in a real new game: each is posted the way a
// row, heading, button or key posts it (PostUIEvent), so it takes the game's
// own road to the tap handler; then the page selection state, the crew, the
// production queue and the shown screen are read back.

#include <memory>
#include <string>

#include "hud/MainRoadFixture.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/Tag.h"
#include "hud/BigPanel.h"
#include "research/TechItem.h"
#include "screens/PageSelect.h"
#include "screens/PageTaps.h"
#include "strategy/base/ProductionQueue.h"

namespace {

class PageTapsTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    StartGameFromMenus();
    ASSERT_EQ(CPlayer::Get().CrewCount(), 100);
    mHud = HUD::Get();
    ASSERT_NE(mHud, nullptr);
    // The selection lives for the process: each test starts from the
    // program's first state.
    GetPageSelection() = PageSelection{};
  }
  static void Tap(int code, int argument, int button = 1) { PostUIEvent(UIEvent{code, argument}, button); }
  // An item of the new game's stock that a recipe makes, with at least n held.
  static TechItem* StockedCraftedItem(int n) {
    for (TechItem* item : GetTechList())
      if (item && item->mType != TT_RESOURCE && !item->mIngredients.empty() && item->StockCount() >= n) return item;
    return nullptr;
  }

  // Crew member i awake, with no change of state pending (a new game's
  // crew is mostly still in reserve).
  static int AwakeMember(int i) {
    CUnit* unit = CPlayer::Get().Unit(i);
    if (!unit) return -1;
    unit->SetState(CS_AWAKE, true);
    return unit->mState == CS_AWAKE && unit->mTargetState == CS_AWAKE ? i : -1;
  }

  HUD* mHud = nullptr;
};

TEST_F(PageTapsTest, GroupHeadingsFlipTheirOwnListsGroupAndRefreshThePages) {
  PageGroups& g = GetPageSelection().mGroups;
  const struct {
    int code, group;
    GroupFlags* table;
    bool openBefore;
  } rows[] = {
      {TAP_GROUP, 4, &g.mCrewJobs, true},       {TAP_MODULEGROUP, 1, &g.mModules, true},
      {TAP_CRYOGROUP, 1, &g.mCryo, true},       {TAP_CRYOGROUP, 2, &g.mCryo, false},
      {TAP_INTELGROUP, 38, &g.mIntel, false},   {TAP_PERKGROUP, 19, &g.mPerks, true},
      {TAP_LOADOUTSGROUP, 0, &g.mLoadouts, true}, {TAP_ABILITYGROUP, 7, &g.mAbilities, true},
      {TAP_RESPROJGROUP, 3, &g.mResearchProjects, true}, {TAP_RESPROJGROUP, 4, &g.mResearchProjects, false},
      {TAP_RESSPHERESGROUP, 0, &g.mSpheres, true}, {TAP_RESSPHERESGROUP, 1, &g.mSpheres, false},
      {TAP_CAT, 16, &g.mItemTypes, false},      {TAP_CAT_A, 5, &g.mRecycleTypes, false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.table->IsOpen(r.group), r.openBefore) << r.code << " group " << r.group;
    ClearPageDirty();
    Tap(r.code, r.group);
    EXPECT_EQ(r.table->IsOpen(r.group), !r.openBefore) << r.code << " group " << r.group;
    EXPECT_TRUE(IsPageDirty()) << r.code;
  }
  // The item types of the build lists and of the recycling lists are two tables.
  EXPECT_TRUE(g.mRecycleTypes.IsOpen(5));
  EXPECT_FALSE(g.mItemTypes.IsOpen(5));
  // A heading outside its table changes nothing there.
  Tap(TAP_GROUP, 5);
  Tap(TAP_GROUP, -1);
  for (int job = 0; job < 4; ++job) EXPECT_TRUE(g.mCrewJobs.IsOpen(job)) << job;
}

TEST_F(PageTapsTest, TheIntelPageOpensEveryEnemyClassGroupWhenItOpens) {
  GroupFlags& intel = GetPageSelection().mGroups.mIntel;
  ASSERT_EQ(intel.Count(), 39);
  for (int g = 0; g < 39; ++g) EXPECT_FALSE(intel.IsOpen(g)) << g;
  Tap(TAP_INTELGROUP, 7);
  mHud->ShowScreen(36);  // the intel page
  for (int g = 0; g < 39; ++g) EXPECT_TRUE(intel.IsOpen(g)) << g;
  // Closed on the page, a group stays closed until the page opens again.
  Tap(TAP_INTELGROUP, 7);
  EXPECT_FALSE(intel.IsOpen(7));
  mHud->ShowScreen(HUD::kFirstPage + 1);
  mHud->ShowScreen(36);
  EXPECT_TRUE(intel.IsOpen(7));
}

TEST_F(PageTapsTest, BattleUnitTapsToggleTheDetailsOfTheFocusedUnit) {
  // With no battle on the field there is no unit to focus; the header still
  // lowers the details and a tap on a unit raises them.
  PageSelection& s = GetPageSelection();
  Tap(HUD_TAP_UNIT, 5);
  EXPECT_TRUE(s.mUnitDetail);
  Tap(HUD_TAP_UNIT_HEADER, 5);
  EXPECT_FALSE(s.mUnitDetail);
}

// A title row carries group + 64 x sort order, so a group past 31 keeps a
// bit of its own instead of closing a group of the next order.
TEST_F(PageTapsTest, BitSetHeadingsCarryTheGroupAndSixtyFourTimesTheSortOrder) {
  PageGroups& g = GetPageSelection().mGroups;
  Tap(TAP_CATS_UNIT, 2 + 64 * 3);  // group 2 under crew sort order 3
  EXPECT_EQ(g.mCrew.Word(3), uint64_t{1} << 2);
  EXPECT_EQ(g.mCrew.Word(0), 0u);
  EXPECT_FALSE(g.mCrew.IsOpen(2, 3));
  EXPECT_TRUE(g.mCrew.IsOpen(2, 0));
  Tap(TAP_VAULTGROUP, 64 + 5);  // the "Book" order's group 5
  EXPECT_EQ(g.mVault.Word(1), uint64_t{1} << 5);
  EXPECT_EQ(g.mVault.Word(0), 0u);
  Tap(TAP_RESARCGROUP, 7);
  Tap(TAP_RESARCGROUP, 64 * 2 + 1);
  Tap(TAP_RESARCGROUP, 40);  // group 40 of order 0, not group 8 of order 1
  EXPECT_EQ(g.mArchive.Word(0), (uint64_t{1} << 7) | (uint64_t{1} << 40));
  EXPECT_EQ(g.mArchive.Word(1), 0u);
  EXPECT_EQ(g.mArchive.Word(2), uint64_t{1} << 1);
  Tap(TAP_RESARCGROUP, 7);  // the second tap opens it again
  EXPECT_EQ(g.mArchive.Word(0), uint64_t{1} << 40);
  // A sort order past the list's words is no group.
  Tap(TAP_VAULTGROUP, 64 * 2);
  Tap(TAP_CATS_UNIT, -3);
  EXPECT_EQ(g.mVault.Word(0) | g.mVault.Word(1), uint64_t{1} << 5);
}

TEST_F(PageTapsTest, RowTapsSelectTheirKindAndMinusOneSelectsNothing) {
  const struct {
    int code, kind, index;
  } rows[] = {{TAP_ITEM, SEL_ITEM, 41},  {TAP_PLAN, SEL_PLAN, 12},   {TAP_STORE, SEL_STORE, 7},
              {TAP_BUILD, SEL_BUILD, 30}, {TAP_MODULE, SEL_MODULE, 27}, {TAP_PERK, SEL_PERK, 3},
              {TAP_LOADOUTS, kSelLoadout, 2}};
  for (const auto& r : rows) {
    GetPageSelection().mChanged = false;
    Tap(r.code, r.index);
    EXPECT_EQ(GetPageSelection().mKind, r.kind) << r.code;
    EXPECT_EQ(SelectedIfKind(r.kind), r.index) << r.code;
    EXPECT_TRUE(GetPageSelection().mChanged) << r.code;
  }
  // Each kind keeps its own index; only the current kind answers SelectedIfKind.
  EXPECT_EQ(SelectedIndex(SEL_ITEM), 41);
  EXPECT_EQ(SelectedIfKind(SEL_ITEM), -1);
  Tap(TAP_PLAN, -1);
  EXPECT_EQ(GetPageSelection().mKind, SEL_NONE);
  EXPECT_EQ(SelectedIndex(SEL_PLAN), -1);
  EXPECT_EQ(SelectedIndex(SEL_STORE), 7);
  // The quantity multiplier of the build and recycle events.
  Tap(SET_MULT, 5);
  EXPECT_EQ(GetPageSelection().mMultiplier, 5);
}

TEST_F(PageTapsTest, ACrewTapSelectsTheMemberForThePagesAndThePlayerState) {
  CPlayer& player = CPlayer::Get();
  Tap(TAP_UNIT, 17);
  EXPECT_EQ(SelectedIfKind(SEL_UNIT), 17);
  EXPECT_EQ(GetSelectedUnit(), player.Unit(17));
  EXPECT_EQ(player.SelectedUnit(), player.Unit(17));
  // A crew member who is not there is no selection.
  Tap(TAP_UNIT, 400);
  EXPECT_EQ(GetSelectedUnit(), nullptr);
  EXPECT_EQ(player.SelectedUnit(), nullptr);
}

TEST_F(PageTapsTest, ARightClickOnACryoRowSleepsThatMemberAndKeepsTheEarlierChoice) {
  CPlayer& player = CPlayer::Get();
  mHud->ShowScreen(15);  // the cryo page
  ASSERT_EQ(mHud->CurrentScreenIndex(), 15);
  const int chosen = AwakeMember(4), sleeper = AwakeMember(9), other = AwakeMember(11);
  ASSERT_GE(other, 0);
  CUnit* unit = player.Unit(sleeper);
  Tap(TAP_UNIT, chosen);
  // The label the tooltip shows first, which changes nothing.
  EXPECT_EQ(DescribeUIEvent(65, sleeper), MakeIconTag(804) + " Sleep");
  EXPECT_EQ(unit->mTargetState, CS_AWAKE);
  Tap(TAP_UNIT, sleeper, 4);
  EXPECT_EQ(unit->mTargetState, CS_CRYO);
  EXPECT_EQ(SelectedIfKind(SEL_UNIT), chosen);
  EXPECT_EQ(player.SelectedUnit(), player.Unit(chosen));
  EXPECT_EQ(DescribeUIEvent(65, sleeper), MakeIconTag(10) + " Cancel");
  // A left click selects the row's member and does nothing else.
  Tap(TAP_UNIT, other, 1);
  EXPECT_EQ(SelectedIfKind(SEL_UNIT), other);
  EXPECT_EQ(player.Unit(other)->mTargetState, CS_AWAKE);
}

TEST_F(PageTapsTest, ARightClickOnASquadRowRemovesAMemberAndTheLabelSaysSo) {
  CPlayer& player = CPlayer::Get();
  const int member = AwakeMember(23), outsider = AwakeMember(30);
  ASSERT_GE(outsider, 0);
  const int32_t code = ItemRef::Encode(IK_CREW, member);
  player.SetSquadSlot(kFirstSquadId + 2, code);
  ASSERT_EQ(player.SquadSlotContent(kFirstSquadId + 2), code);
  ASSERT_TRUE(player.Unit(member)->mDeployed);
  const auto check = [&](int screen, const char* removeLabel) {
    mHud->ShowScreen(screen);
    ASSERT_EQ(mHud->CurrentScreenIndex(), screen);
    EXPECT_EQ(DescribeUIEvent(66, outsider), MakeSmallIconTag(9) + " Quick Set") << screen;
    EXPECT_EQ(DescribeUIEvent(66, member), screen == 37 ? MakeSmallIconTag(10) + removeLabel
                                                          : MakeSmallIconTag(9) + " Quick Set")
        << screen;
  };
  check(43, "");  // the decoy page asks the decoy squad, which the member is not in
  check(37, " Remove from Squad");
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 2), code) << "labels change nothing";
  // Help keys without a right-click action have no label.
  for (int code : {64, 38, 37, 29, 0, -1}) EXPECT_EQ(DescribeUIEvent(code, member), "") << code;
  Tap(TAP_UNIT, member, 4);
  EXPECT_EQ(player.SquadSlotContent(kFirstSquadId + 2), -1);
  EXPECT_EQ(SelectedIfKind(SEL_UNIT), member);
}

TEST_F(PageTapsTest, TheSelectedIntelEntryTappedAgainTogglesItsDetails) {
  PageSelection& s = GetPageSelection();
  Tap(TAP_INTEL_UNIT, 3);
  EXPECT_FALSE(s.mIntelDetail);
  EXPECT_EQ(SelectedIfKind(SEL_INTEL_UNIT), 3);
  Tap(TAP_INTEL_UNIT, 3);
  EXPECT_TRUE(s.mIntelDetail);
  Tap(TAP_INTEL_UNIT, 3);
  EXPECT_FALSE(s.mIntelDetail);
  Tap(TAP_INTEL_UNIT, 3);
  ASSERT_TRUE(s.mIntelDetail);
  ClearPageDirty();
  Tap(TAP_INTEL_UNIT, 6);
  EXPECT_FALSE(s.mIntelDetail);
  EXPECT_TRUE(IsPageDirty());
  EXPECT_EQ(SelectedIfKind(SEL_INTEL_UNIT), 6);
}

TEST_F(PageTapsTest, OrderButtonsCountByButtonAndStepAndTheMiddleButtonOrdersNothing) {
  TechItem* item = StockedCraftedItem(0);
  ASSERT_NE(item, nullptr);
  // Ingredients enough for every order below.
  for (const auto& [ingredient, amount] : item->mIngredients)
    if (TechItem* resource = TechAt(ingredient)) resource->mStock = 1.0e6f;
  ProductionQueue* queue = ProductionQueue::Get();
  ASSERT_NE(queue, nullptr);
  queue->Clear();
  item->mBatch = true;
  const int code = item->mIndex;
  Tap(ADD_SOME, code, 2);
  EXPECT_TRUE(queue->mProjects.empty());
  Tap(ADD_SOME10, code, 1);
  ASSERT_EQ(queue->mProjects.size(), 1u);
  EXPECT_EQ(item->mCount, 10);
  Tap(ADD_SOME5, code, 1);
  EXPECT_EQ(item->mCount, 15);
  Tap(ADD_SOME, code, 2);
  EXPECT_EQ(item->mCount, 15) << "a middle click on a queued item leaves it";
  Tap(ADD_SOME, code, 4);
  EXPECT_EQ(item->mCount, 14);
  Tap(ADD_SOME5, code, 4);
  EXPECT_EQ(item->mCount, 9);
}

TEST_F(PageTapsTest, TheRecycleTapTakesTheMultiplierOfUnitsOnlyWithTheLeftButton) {
  TechItem* item = StockedCraftedItem(1);
  if (!item) {
    item = StockedCraftedItem(0);
    ASSERT_NE(item, nullptr);
  }
  item->mStock = 7.0f;
  Tap(SET_MULT, 3);
  Tap(TAP_RECYC, item->mIndex, 4);
  EXPECT_EQ(item->StockCount(), 7);
  Tap(TAP_RECYC, item->mIndex, 2);
  EXPECT_EQ(item->StockCount(), 7);
  Tap(TAP_RECYC, item->mIndex, 1);
  EXPECT_EQ(item->StockCount(), 4);
  Tap(SET_MULT, 10);
  Tap(TAP_RECYC, item->mIndex, 1);
  EXPECT_EQ(item->StockCount(), 0) << "at most the stock";
}

TEST_F(PageTapsTest, AGridTapOrdersTheMultiplierAndMarksTheItemOrdered) {
  TechItem* item = StockedCraftedItem(0);
  ASSERT_NE(item, nullptr);
  for (const auto& [ingredient, amount] : item->mIngredients)
    if (TechItem* resource = TechAt(ingredient)) resource->mStock = 1.0e6f;
  item->mAvailable = true;
  item->mBatch = true;
  item->mBuiltCount = 0;
  ProductionQueue::Get()->Clear();
  Tap(SET_MULT, 4);
  Tap(TAP_GRID, item->mIndex, 1);
  EXPECT_EQ(item->mCount, 4);
  EXPECT_EQ(item->mBuiltCount, 1);
  // An item not yet available takes no order.
  item->mAvailable = false;
  Tap(TAP_GRID, item->mIndex, 1);
  EXPECT_EQ(item->mCount, 4);
}

TEST_F(PageTapsTest, TheExitTapClosesTheShownPage) {
  mHud->ShowScreen(HUD::kFirstPage + 1);
  ASSERT_TRUE(mHud->GetBigPanel()->visible);
  Tap(TAP_EXIT, 0, -1);
  EXPECT_EQ(mHud->CurrentScreenIndex(), -1);
  EXPECT_FALSE(mHud->GetBigPanel()->visible);
}

}  // namespace
