// The mission action of a world-map cell: the decision table for the
// lander at home, with a target, travelling, intercepted, at the target,
// with a pending encounter and on the decoy page; and the clicks that
// select, perform and cancel.

#include <functional>
#include <memory>
#include <vector>

#include "app/commands/Observers.h"
#include "events/EventCodes.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "hud/HUD.h"
#include "hud/MissionButtons.h"
#include "support/ClearPlayer.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/WorldFixture.h"

using namespace worldtest;

namespace {

// Asks MissionActions what a map cell offers and checks flags, event, label and cancel for each
// situation. SetUp places three sites: the lander's later target, another one, and one whose
// encounter is finished. A test then changes the lander, the encounter rows, the cell flags or the
// squad fields before it asks through Describe or clicks through DescribeTarget. Observers
// installed in SetUp append each posted mission event with its mouse button to this list, which is
// global because the observer captures nothing; SetUp empties it for each test.
std::vector<std::pair<UIEvent, int>> gMissionPosts;

// Answers the questions about squad, slots, screen and requirement from plain fields, so a test
// sets up a launch condition by writing a field. A fresh one means an empty squad, no decoys and
// no requirement.
class SquadOnly : public BriefLinks {
 public:
  SquadSummary mSquad;
  std::string mRequirement;
  int32_t mStoryEncounter = -1;
  int32_t mDecoys = 0;
  SquadSummary LaunchSquad() const override { return mSquad; }
  // Fills the first mDecoys slots from 94 on: with 5, slots 94 to 98 hold 1094 to 1098 and slot 99
  // gives -1 for empty.
  int32_t SlotContent(int32_t slot) const override { return slot >= 94 && slot < 94 + mDecoys ? 1000 + slot : -1; }
  int32_t CurrentScreen() const override { return HUD::Get() ? HUD::Get()->CurrentScreenIndex() : -1; }
  // Leaves the text untouched and returns false unless asked about mStoryEncounter. Its default of
  // -1 is no encounter row, so nothing has a requirement until a test names one.
  bool RequirementText(int32_t e, std::string& text) const override {
    if (e != mStoryEncounter) return false;
    text = mRequirement;
    return true;
  }
  int32_t ShipTier() const override { return 0; }
};

class MissionButtonsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    testsupport::ClearPlayer();
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
    mRoot->Root()->AddChild(new HUD);
    // Kept for TearDown to put back, because the pointer installed next refers to a member of this
    // fixture and would dangle after the test.
    mOldBrief = BriefLinks::Get();
    BriefLinks::Install(&mBrief);
    mBrief.mSquad.mSize = 4, mBrief.mSquad.mJobs[0] = 4;
    gMissionPosts.clear();
    UIEventObservers::Clear();
    // Just these four codes are recorded, so an empty list says nothing about other events such as
    // LOCATION_TOGGLE.
    for (int code : {LAUNCHER_GOTO, LAUNCHER_LAUNCH, LAUNCHER_EXPLORE, SEND_DECOY})
      UIEventObservers::AddFnEventButton(code, [](const UIEvent& e, int32_t b) { gMissionPosts.push_back({e, b}); });
    Campaign(0x3);
    mTarget = At(kHomeX + 3, kHomeY);
    mOther = At(kHomeX + 5, kHomeY);
    mDone = At(kHomeX + 7, kHomeY);
    mTargetEnc = AddSite(mTarget);
    mOtherEnc = AddSite(mOther);
    FakeEncounter done;
    done.finished = true;
    AddSite(mDone, done);
    // The launch tests depend on CELL_EXPLORED: a target without it has its launch greyed.
    for (int32_t c : {mTarget, mOther, mDone}) Map().Cell(c).mFlags |= CELL_SITE | CELL_SHOWN | CELL_EXPLORED;
  }
  void TearDown() override {
    UIEventObservers::Clear();
    BriefLinks::Install(mOldBrief);
    mRoot.reset();
    mScreen.Close();
    WorldTest::TearDown();
  }
  // Writes the state and the target and nothing else. Intercept flags and a pending encounter set
  // earlier stay in the lander, so a test that runs several cases must reset or overwrite them
  // itself.
  void Trip(int32_t state) {
    Lander::Live().mState = state;
    Lander::Live().mTargetCell = mTarget;
  }
  // Starts out as no action (no flags, code -1, empty label), so an output the call leaves
  // unwritten reads as nothing offered.
  struct Action {
    int32_t flags = 0;
    UIEvent event{-1, -1};
    std::string label;
  };
  static Action Describe(int32_t cell) {
    Action a;
    MissionActions::Describe(cell, a.flags, a.event, &a.label);
    return a;
  }

  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  SquadOnly mBrief;
  BriefLinks* mOldBrief = nullptr;
  int32_t mTarget = -1, mOther = -1, mDone = -1, mTargetEnc = -1, mOtherEnc = -1;
};

}  // namespace

TEST_F(MissionButtonsTest, TheActionOfEachLanderStateOnEachCell) {
  struct Row {
    const char* name;
    std::function<void()> setup;
    bool onTarget;  // else the other cell
    int32_t flags;
    int32_t code, argument;
    const char* label;
    // CanCancel takes no cell, so this follows the lander's trip and not the cell described. With
    // a target set, the other cell has flags 0x01 and yet a cancel is expected.
    bool cancel;
  };
  const int32_t other = mOther;
  const std::vector<Row> rows = {
      {"home, undone encounter", [] {}, false, 0x01, LAUNCHER_GOTO, other, "Set Mission Target",
       false},
      {"target set, on the target", [this] { Trip(LANDER_LAUNCHING); }, true, 0x2F,
       LAUNCHER_LAUNCH, -1, "Launch", true},
      {"target set, another cell", [this] { Trip(LANDER_LAUNCHING); }, false, 0x01,
       LAUNCHER_GOTO, other, "Set Mission Target", true},
      {"target set, fought where it stands",
       [this] {
         // Marks the encounter as fought where it stands. Compared with the plain target row, 0x2F
         // loses bit 0x02 and becomes 0x2D, the label turns from Launch to Deploy, and the mission
         // can't be cancelled.
         mTable.mRows[mTargetEnc].flags = 1;
         Trip(LANDER_LAUNCHING);
       },
       true, 0x2D, LAUNCHER_LAUNCH, -1, "Deploy", false},
      {"travelling", [this] { Trip(LANDER_TRAVELLING); }, true, 0x2E, LAUNCHER_LAUNCH, -1,
       "Launch", true},
      {"travelling, intercepted",
       [this] {
         Trip(LANDER_TRAVELLING);
         // The interception adds bit 0x01 to the travelling row's 0x2E, giving 0x2F, and changes
         // the event from launch to explore.
         Lander::Live().mInterceptArmed = Lander::Live().mInterceptTriggered = true;
       },
       true, 0x2F, LAUNCHER_EXPLORE, -1, "Intercept!", true},
      {"at the target", [this] { Trip(LANDER_ARRIVED); }, true, 0x2D, LAUNCHER_EXPLORE, -1,
       "Engage!", false},
      {"at the target, another cell", [this] { Trip(LANDER_ARRIVED); }, false, 0x00, -1, -1, "",
       false},
  };
  for (const Row& row : rows) {
    // Both resets must come before the setup. Without them the intercept flags would reach the
    // rows at the target, and the row flag of the encounter fought where it stands would reach the
    // travelling rows.
    Lander::Live() = Lander{};
    mTable.mRows[mTargetEnc].flags = 0;
    row.setup();
    const Action a = Describe(row.onTarget ? mTarget : mOther);
    EXPECT_EQ(a.flags, row.flags) << row.name;
    EXPECT_EQ(a.event.code, row.code) << row.name;
    EXPECT_EQ(a.event.parameter, row.argument) << row.name;
    EXPECT_EQ(a.label, row.label) << row.name;
    EXPECT_EQ(MissionActions::CanCancel(), row.cancel) << row.name;
  }
}

TEST_F(MissionButtonsTest, ADoneEncounterOffersNoButtonAndAFinishedStationNoAction) {
  // The label is still filled in although the flags are 0, so the flags and not the label tell
  // whether a button is offered.
  Action a = Describe(mDone);
  EXPECT_EQ(a.flags, 0);
  EXPECT_EQ(a.label, "Set Mission Target");
  // A refuel tower whose encounter is done has no action at all.
  Map().Cell(mDone).mFlags |= CELL_REFUEL_TOWER;
  // The other site fails on both counts: it is no tower and its encounter is not done.
  EXPECT_TRUE(MissionActions::IsFinishedStation(mDone));
  EXPECT_FALSE(MissionActions::IsFinishedStation(mOther));
  a = Describe(mDone);
  EXPECT_EQ(a.flags, 0);
  EXPECT_EQ(a.event.code, -1);
  EXPECT_EQ(a.label, "");
}

// Greying clears bits 0x04 and 0x08 and sets 0x10: 0x2F becomes 0x33, and 0x2D becomes 0x31. The
// label stays, but the event code is -1.
TEST_F(MissionButtonsTest, AnImpossibleLaunchIsGreyedAndPostsNothingButRaisesNoOtherFlag) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    int32_t flags;
  };
  const std::vector<Case> cases = {
      {"empty squad", [this] { mBrief.mSquad = SquadSummary{}; }, 0x33},
      {"unexplored target", [this] { Map().Cell(mTarget).mFlags &= ~CELL_EXPLORED; }, 0x33},
      {"blocking requirement",
       [this] {
         mBrief.mStoryEncounter = mTargetEnc;
         // The squad has four members here, one more than this text allows.
         mBrief.mRequirement = "Maximum 3";
       },
       0x33},
      // Fought where it stands: no Cancel, and the greyed launch does not raise it.
      {"empty squad, fought where it stands",
       [this] {
         mBrief.mSquad = SquadSummary{};
         mTable.mRows[mTargetEnc].flags = 1;
       },
       0x31},
  };
  for (const Case& c : cases) {
    c.setup();
    Trip(LANDER_LAUNCHING);
    const Action a = Describe(mTarget);
    EXPECT_EQ(a.flags, c.flags) << c.name;
    EXPECT_EQ(a.event.code, -1) << c.name;
    EXPECT_NE(a.label, "") << c.name;
    // Selecting the cell first makes the next call a second click, which would perform the action.
    // A first click merely selects, so the empty list would prove nothing.
    SelectCell(mTarget);
    MissionActions::DescribeTarget(mTarget, 1, nullptr);
    EXPECT_TRUE(gMissionPosts.empty()) << c.name;
    // Back to a squad that may go to an explored target.
    mBrief = SquadOnly{};
    mBrief.mSquad.mSize = 4, mBrief.mSquad.mJobs[0] = 4;
    Map().Cell(mTarget).mFlags |= CELL_EXPLORED;
    // Undoes the last case's change, or the launch checked after the loop would be that of an
    // encounter fought where it stands.
    mTable.mRows[mTargetEnc].flags = 0;
  }
  // A non-blocking requirement not met still launches.
  mBrief.mStoryEncounter = mTargetEnc;
  mBrief.mRequirement = "Stealth";
  Trip(LANDER_LAUNCHING);
  EXPECT_EQ(Describe(mTarget).event.code, LAUNCHER_LAUNCH);
}

TEST_F(MissionButtonsTest, APendingEncounterLeavesOnlyDeployAtTheLandersCell) {
  Lander::Live().mState = LANDER_ARRIVED;
  // A pending encounter overrides the arrived state: the lander's cell says Deploy instead of
  // Engage!, with argument 0 instead of -1.
  Lander::Live().mForcedEnc = 203;
  const Action here = Describe(Map().HomeCellIndex());  // no path: the lander stands at home
  EXPECT_EQ(here.flags, 0x2D);
  EXPECT_EQ(here.event.code, LAUNCHER_EXPLORE);
  EXPECT_EQ(here.event.parameter, 0);
  EXPECT_EQ(here.label, "Deploy");
  const Action there = Describe(mOther);
  EXPECT_EQ(there.flags, 0);
  EXPECT_EQ(there.event.code, -1);
  EXPECT_FALSE(MissionActions::CanCancel());
}

// A raid on the target site (its own encounter pending, the lander not yet
// gone) deploys from the site the player chose and from the lander's cell;
// another site, and a pending encounter not the target's, offer nothing there.
TEST_F(MissionButtonsTest, ARaidSetAsTheTargetDeploysFromItsSiteAndFromTheLander) {
  struct Row {
    const char* what;
    int32_t state;
    bool ownEncounter;  // the pending encounter is the target site's
    int32_t cell;       // 0 the target, 1 another site, 2 the lander's home cell
    int32_t flags;
  };
  const Row rows[] = {
      {"raid target, launching", LANDER_LAUNCHING, true, 0, 0x2D},
      {"raid, the lander's cell", LANDER_LAUNCHING, true, 2, 0x2D},
      {"raid, another site", LANDER_LAUNCHING, true, 1, 0},
      {"raid target, at the target", LANDER_ARRIVED, true, 0, 0x2D},
      {"another pending encounter, the target", LANDER_LAUNCHING, false, 0, 0},
      {"another pending encounter, the lander's cell", LANDER_LAUNCHING, false, 2, 0x2D},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Trip(row.state);
    // Written for each row, as are the state and target by Trip, so the rows need no lander reset
    // between them.
    Lander::Live().mForcedEnc = row.ownEncounter ? mTargetEnc : mOtherEnc;
    // The order must match the numbers in Row::cell.
    const int32_t cells[3] = {mTarget, mOther, Map().HomeCellIndex()};
    const Action a = Describe(cells[row.cell]);
    EXPECT_EQ(a.flags, row.flags);
    EXPECT_EQ(a.event.code, row.flags ? LAUNCHER_EXPLORE : -1);
    EXPECT_EQ(a.label, row.flags ? "Deploy" : "");
  }
}

TEST_F(MissionButtonsTest, TheDecoyPageSendsDecoysOnlyWithAllSixSlotsFilled) {
  HUD::Get()->ShowScreen(kDecoyScreen);
  // One short of six, so slot 99 is empty. The action is greyed to 0x10 but keeps its SEND_DECOY
  // code, unlike a greyed launch, whose code becomes -1.
  mBrief.mDecoys = 5;
  Action a = Describe(mOther);
  EXPECT_EQ(a.flags, 0x10);
  EXPECT_EQ(a.event.code, SEND_DECOY);
  EXPECT_EQ(a.label, "Deploy Decoys");
  mBrief.mDecoys = 6;
  a = Describe(mOther);
  EXPECT_EQ(a.flags, 0x0D);
  EXPECT_EQ(a.event.code, SEND_DECOY);
  EXPECT_EQ(a.event.parameter, 0);
}

TEST_F(MissionButtonsTest, AFirstClickSelectsTheNextPerformsARightClickCancels) {
  std::string text;
  // With a text to fill, the call just names what a click would do. Had it selected the cell, the
  // click after it would already post.
  MissionActions::DescribeTarget(mOther, 1, &text);
  EXPECT_EQ(text, "Select Location");
  MissionActions::DescribeTarget(mOther, 1, nullptr);
  EXPECT_EQ(GetSelectedCell(), mOther);
  EXPECT_TRUE(gMissionPosts.empty());
  MissionActions::DescribeTarget(mOther, 1, &text);
  EXPECT_EQ(text, "Set Mission Target");
  MissionActions::DescribeTarget(mOther, 1, nullptr);
  ASSERT_EQ(gMissionPosts.size(), 1u);
  EXPECT_EQ(gMissionPosts[0].first.code, LAUNCHER_GOTO);
  EXPECT_EQ(gMissionPosts[0].first.parameter, mOther);
  EXPECT_EQ(gMissionPosts[0].second, 1);
  // The lander's target offers its cancel on the right button; a cell that
  // is not the target offers none.
  gMissionPosts.clear();
  Trip(LANDER_LAUNCHING);
  text.clear();
  // Button 4 is the right one. The text was cleared before, so an empty result shows that no
  // cancel is named for this cell.
  MissionActions::DescribeTarget(mOther, 4, &text);
  EXPECT_EQ(text, "");
  MissionActions::DescribeTarget(mTarget, 4, &text);
  EXPECT_EQ(text, "Cancel Mission");
  MissionActions::DescribeTarget(mTarget, 4, nullptr);
  ASSERT_EQ(gMissionPosts.size(), 1u);
  EXPECT_EQ(gMissionPosts[0].first.code, LAUNCHER_GOTO);
  // A cancel is the same goto event with -1 in place of a cell.
  EXPECT_EQ(gMissionPosts[0].first.parameter, -1);
  EXPECT_EQ(gMissionPosts[0].second, 4);
  // The middle button does nothing.
  text = "unchanged";
  MissionActions::DescribeTarget(mTarget, 2, &text);
  EXPECT_EQ(text, "unchanged");
}

// The label joins the state and the station: without CELL_ACTIVATED it offers to enable, with it
// to disable. The event carries the cell to toggle.
TEST_F(MissionButtonsTest, TheToggleNamesItsStationAndItsState) {
  Action a;
  Map().Cell(mDone).mFlags |= CELL_REFUEL_TOWER;
  MissionActions::DescribeToggle(mDone, a.flags, a.event, &a.label);
  EXPECT_EQ(a.label, "Enable Refuel Tower");
  EXPECT_EQ(a.flags, 0x01);
  EXPECT_EQ(a.event.code, LOCATION_TOGGLE);
  EXPECT_EQ(a.event.parameter, mDone);
  Map().Cell(mOther).mFlags |= CELL_STORM_SPIRE | CELL_ACTIVATED;
  MissionActions::DescribeToggle(mOther, a.flags, a.event, &a.label);
  EXPECT_EQ(a.label, "Disable Storm Spire");
}
