// The crew lists: who each lists, their grouping by the sort order, the
// collapse bitset the crew and cryo lists share by sort index, the squad
// order, and the crew selection the lists keep in their frame step.

#include <gtest/gtest.h>

#include "ListFixture.h"
#include "events/EventCodes.h"
#include "gui/pages/SimpleScroll.h"
#include "screens/PageTaps.h"
#include "screens/ListSources.h"

namespace {

using Strings = std::vector<std::string>;

class CrewLists : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    GetCrewList().mSortIndex = 0;
    GetCryoList().mSortIndex = 0;
  }
  void TearDown() override {
    GetCrewList().mSortIndex = 0;
    GetCryoList().mSortIndex = 0;
    ListFixture::TearDown();
  }
};

TEST_F(CrewLists, CrewAndCryoListsShareOneCollapseWordPerSortIndex) {
  Crew("Ash", JOB_ENGINEER);
  Crew("Bex", JOB_SOLDIER);
  Crew("Cal", JOB_ENGINEER, CS_CRYO);
  Crew("Dov", JOB_MEDICAL, CS_DEAD);
  Crew("Eli", JOB_SCAVENGER, CS_RESERVE);
  // The crew list (first order "Job") lists the living, active crew.
  Build(GetCrewList());
  EXPECT_EQ(Rows(), (Strings{"[Soldier]", "Bex", "[Engineer]", "Ash"}));
  // The cryo list's first order is the cryo order; reserves are not listed,
  // the dead are (in the morgue).
  Build(GetCryoList());
  EXPECT_EQ(Rows(), (Strings{"[Cryo]", CrewRowLabel(*CPlayer::Get().Unit(2)), "[Morgue]",
                             CrewRowLabel(*CPlayer::Get().Unit(3)), "[Active]", "Bex", "Ash"}));
  const UIRect::Command active = TitleCommand("Active");
  EXPECT_EQ(active.code, TAP_CATS_UNIT);
  EXPECT_EQ(active.argument, 2);  // group 2 under sort index 0
  // Collapsing the cryo list's "Active" collapses group 2 of the crew list
  // under the same sort index: "Engineer" there.
  ASSERT_TRUE(ToggleListGroup(active.code, active.argument));
  Build(GetCryoList());
  EXPECT_EQ(Rows(), (Strings{"[Cryo]", CrewRowLabel(*CPlayer::Get().Unit(2)), "[Morgue]",
                             CrewRowLabel(*CPlayer::Get().Unit(3)), "[Active -]"}));
  Build(GetCrewList());
  EXPECT_EQ(Rows(), (Strings{"[Soldier]", "Bex", "[Engineer -]"}));
  // Under another sort index the same group is open.
  GetCrewList().mSortIndex = 1;  // "Perk"
  Build(GetCrewList());
  EXPECT_EQ(TitleCommand("No Perks").argument, 2 + kGroupBitsPerWord);
  EXPECT_EQ(Rows(), (Strings{"[No Perks]", "Bex", "Ash"}));

  // The dead show under the other cryo orders only with the reanimator.
  GetCryoList().mSortIndex = 4;  // "A-Z"
  Build(GetCryoList());
  EXPECT_EQ(Rows(), (Strings{"[A-Z]", "Ash", "Bex", CrewRowLabel(*CPlayer::Get().Unit(2))}));
}

TEST_F(CrewLists, GroupBitsAboveThirtyOneKeepTheirOwnWord) {
  GroupBits bits(3);
  // Group 40 of order 0 and group 8 of order 1 are different bits.
  EXPECT_NE(GroupBitArgument(0, 40), GroupBitArgument(1, 8));
  bits.Flip(GroupBitArgument(0, 40));
  EXPECT_FALSE(bits.IsOpen(40, 0));
  EXPECT_TRUE(bits.IsOpen(8, 1));
  EXPECT_TRUE(bits.IsOpen(8, 0));
  bits.Flip(GroupBitArgument(1, 63));
  EXPECT_FALSE(bits.IsOpen(63, 1));
  EXPECT_TRUE(bits.IsOpen(0, 2));
  bits.Flip(GroupBitArgument(0, 40));
  EXPECT_TRUE(bits.IsOpen(40, 0));
  // Outside the table nothing is toggled and nothing collapses.
  EXPECT_EQ(GroupBitArgument(0, 64), -1);
  EXPECT_EQ(GroupBitArgument(-1, 0), -1);
  bits.Flip(-1);
  bits.Flip(3 * kGroupBitsPerWord);
  EXPECT_TRUE(bits.IsOpen(64, 0));
  EXPECT_EQ(bits.Word(0), 0u);
  EXPECT_EQ(bits.Word(1), uint64_t(1) << 63);
  EXPECT_EQ(bits.Word(2), 0u);
}

TEST_F(CrewLists, CompareSquadCrewUsesTheRecordedValuesInItsOrder) {
  CUnit& a = Crew("Ann", JOB_SOLDIER);
  CUnit& b = Crew("Bob", JOB_SOLDIER);
  const struct {
    const char* what;
    int stateA, stateB, jobA, jobB, woundA, woundB;
    float skillA, skillB;
    const char* nameA;
    const char* nameB;
    bool aFirst;
  } cases[] = {
      {"recorded state ascending", 1, 0, JOB_SOLDIER, JOB_SOLDIER, 0, 0, 9, 1, "Ann", "Bob", false},
      {"then job ascending", 0, 0, JOB_MEDICAL, JOB_SCAVENGER, 0, 0, 9, 1, "Ann", "Bob", false},
      {"then the fitter first", 0, 0, JOB_SOLDIER, JOB_SOLDIER, 1, 0, 9, 1, "Ann", "Bob", false},
      {"then the higher skill", 0, 0, JOB_SOLDIER, JOB_SOLDIER, 0, 0, 2.5f, 3, "Ann", "Bob", false},
      {"then names descending", 0, 0, JOB_SOLDIER, JOB_SOLDIER, 0, 0, 3, 3, "Ann", "Bob", false},
      {"names descending the other way", 0, 0, JOB_SOLDIER, JOB_SOLDIER, 0, 0, 3, 3, "Zed", "Bob", true},
  };
  for (const auto& c : cases) {
    a.mShownState = c.stateA, b.mShownState = c.stateB;
    a.mJob = c.jobA, b.mJob = c.jobB;
    a.mWounds = uint32_t(c.woundA), b.mWounds = uint32_t(c.woundB);
    a.mCachedJobSkill = c.skillA, b.mCachedJobSkill = c.skillB;
    a.mName = c.nameA, b.mName = c.nameB;
    EXPECT_EQ(CompareSquadCrew(a, b), c.aFirst) << c.what;
    EXPECT_EQ(CompareSquadCrew(b, a), !c.aFirst) << c.what;
  }
  // The live state does not count, the recorded one does.
  a.mName = "Ann", b.mName = "Bob";
  a.mWounds = b.mWounds = 0;
  a.mCachedJobSkill = b.mCachedJobSkill = 1;
  a.mJob = b.mJob = JOB_SOLDIER;
  a.mShownState = b.mShownState = 0;
  a.mState = CS_CRYO;
  EXPECT_FALSE(CompareSquadCrew(a, b));
  SnapshotUnitStates();
  EXPECT_EQ(a.mShownState, CS_CRYO);
  EXPECT_FALSE(CompareSquadCrew(a, b));
  EXPECT_TRUE(CompareSquadCrew(b, a));
}

TEST_F(CrewLists, TheSquadListGroupsTheFitActiveCrewByJob) {
  Crew("Ann", JOB_SOLDIER);
  Crew("Bob", JOB_SOLDIER).mCachedJobSkill = 5;
  Crew("Cid", JOB_MEDICAL);
  Crew("Dee", JOB_SOLDIER).mWounds = 1;           // wounded: no squad
  Crew("Eve", JOB_ENGINEER, CS_CRYO);             // asleep: no squad
  CUnit& fay = Crew("Fay", JOB_ENGINEER);
  fay.SetState(CS_CRYO, false);                   // going to sleep: in no job group
  Build(GetSquadSource());
  // Headings only before a group's first member; the higher skill first.
  EXPECT_EQ(Rows(), (Strings{"[Soldier]", "Bob", "Ann", "[Medical]", "Cid"}));
  UIPanel* holder = Holder("Bob");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->mTooltip.code, 66);
  EXPECT_EQ(RowIn(holder)->mEvent.code, TAP_UNIT);
  EXPECT_EQ(RowIn(holder)->mKey, 1);
  EXPECT_EQ(TitleCommand("Medical").code, TAP_GROUP);
  EXPECT_EQ(TitleCommand("Medical").argument, JOB_MEDICAL);
  ToggleListGroup(TAP_GROUP, JOB_SOLDIER);
  Build(GetSquadSource());
  EXPECT_EQ(Rows(), (Strings{"[Soldier -]", "[Medical]", "Cid"}));
}

TEST_F(CrewLists, AnEmptyCrewLeavesTheSquadListItsItemRows) {
  TechItem& rover = mTech.Add("Rover", TT_DRONE);
  rover.mSlotClass = 90, rover.mResearched = true;
  ToggleListGroup(TAP_CAT, TT_DRONE);
  Build(GetSquadList());
  EXPECT_EQ(Rows(), (Strings{"[Drone]", "Rover"}));
  ToggleListGroup(TAP_CAT, TT_DRONE);
}

// A source that counts its rebuilds and makes one row each time.
class CountingSrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override {
    ++mBuilt;
    list.AddChild(new UIRect);
  }
  void Refresh() override { ++mRefreshed; }
  int mBuilt = 0, mRefreshed = 0;
};

TEST_F(CrewLists, ListsRebuildOnTheirDirtyFlagAndOncePerPageRefresh) {
  UIRect page;
  page.SetRect(0, 0, 400, 500);
  auto* scroll = new UISimpleScroll;
  page.AddChild(scroll);
  CountingSrc source;
  scroll->mSource = &source;
  // The source is dirty from its construction.
  UpdatePageLists(&page);
  EXPECT_EQ(source.mBuilt, 1);
  EXPECT_EQ(source.mRebuild, 0);
  EXPECT_EQ(source.mRefreshed, 1);
  UpdatePageLists(&page);
  EXPECT_EQ(source.mBuilt, 1);
  EXPECT_EQ(source.mRefreshed, 2);
  // A page refresh rebuilds once, however often the list is stepped while
  // the flag stays up (the frame move and the drawing of one frame).
  SetPageDirty();
  UpdatePageLists(&page);
  scroll->Update();
  EXPECT_EQ(source.mBuilt, 2);
  EXPECT_EQ(scroll->mList->children.size(), 1u);  // the old rows went
  SetPageDirty();
  SetPageDirty();
  scroll->Update();
  EXPECT_EQ(source.mBuilt, 3);
  ClearPageDirty();
  scroll->Update();
  EXPECT_EQ(source.mBuilt, 3);
  // Dirtying the source itself rebuilds with the page flag down.
  source.mRebuild = 1;
  scroll->Update();
  EXPECT_EQ(source.mBuilt, 4);
  // A hidden page's lists are not stepped.
  page.visible = false;
  source.mRebuild = 1;
  UpdatePageLists(&page);
  EXPECT_EQ(source.mBuilt, 4);
  page.visible = true;
  UpdatePageLists(&page);
  EXPECT_EQ(source.mBuilt, 5);
  scroll->mSource = nullptr;
}

TEST_F(CrewLists, TheCrewSelectionMovesInTheListsStepWithoutDrawing) {
  Crew("Ann", JOB_ENGINEER);
  Crew("Bob", JOB_SOLDIER);
  Crew("Cid", JOB_SOLDIER);
  UIRect page;
  page.SetRect(0, 0, 400, 500);
  auto* scroll = new UISimpleScroll;
  page.AddChild(scroll);
  scroll->mSource = &GetCrewList();
  GetCrewList().mRebuild = 1;
  UpdatePageLists(&page);
  // The key of the first entry row the step built.
  auto firstListed = [&] {
    for (UIRect* child : scroll->mList->children)
      if (UIListStub* row = RowIn(child)) return row->mKey;
    return -1;
  };
  // No one was selected: the first listed member is.
  PageSelection& s = GetPageSelection();
  const int first = firstListed();
  ASSERT_GE(first, 0);
  EXPECT_EQ(s.mIndex[SEL_UNIT], first);
  EXPECT_EQ(s.mKind, SEL_UNIT);
  EXPECT_TRUE(s.mChanged);
  EXPECT_EQ(CPlayer::Get().mSelected, first);
  EXPECT_TRUE(IsPageDirty());
  // A chosen member stays chosen.
  const int other = first == 2 ? 1 : 2;
  SelectCrewRow(other);
  ClearPageDirty();
  UpdatePageLists(&page);
  EXPECT_EQ(s.mIndex[SEL_UNIT], other);
  // The chosen member goes into cryo: the next step moves the selection to
  // the first listed member, before any row is drawn.
  CPlayer::Get().Unit(other)->SetState(CS_CRYO, true);
  UpdatePageLists(&page);
  EXPECT_NE(s.mIndex[SEL_UNIT], other);
  EXPECT_EQ(s.mIndex[SEL_UNIT], firstListed());
  scroll->mSource = nullptr;
}

}  // namespace
