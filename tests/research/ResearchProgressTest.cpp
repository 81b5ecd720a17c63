// Research progress: the cost by difficulty and blueprint, the research
// step with the bank, completion with its triggers in order, reveal by
// campaign progress, the chapter states and the new-game reset.

#include <gtest/gtest.h>

#include "SphereFixture.h"
#include "gui/pages/ProtoPage.h"
#include "strategy/calendar/GameCalendar.h"

using testsupport::FakeWorld;

namespace {

// Drills is the parent of Rifle and Deep Secret; Lab Notes has no parent and is the one row with a
// research cost. The sixth or seventh field decides when an item turns up: Ormhold and Med Gel,
// with -2 and -1, are researched from the start, and the rows with 300 stay hidden at first. Row
// order matters too, since the debug completion walks the list once.
const std::vector<std::string> kTech = {
    "0,Ormhold,,,,,-2,,,,",
    "1,Drills,,,Engineering,0,0,,,,",
    "2,Rifle,Weapon,KINETIC,Engineering,1,0,,Drills,,",
    "3,Deep Secret,,,,,300,20,Drills,,",
    "4,Late Find,,,,,300,,,,",
    "5,Lab Notes,,,,,0,,,1000,",
    "6,Scrap,Resource,,,,-2,,,,5",
    "7,Med Gel,UnitEquip,,,,-1,,,,3",
    "8,Sign Reading,Signs,PSI,,,3,,,,",
    "9,Halo,Module,RING,,,5,,,,",
    "10,Mystery,,NORES,,,300,,,,",
};
const std::vector<std::string> kSpheres = {"0,Engineering,Engineering,,0,0,,,0,Tools."};

class ResearchProgressTest : public SphereFixture {
 protected:
  // The sheets must be on disk before Load reads them. The calendar and the encounter counter are
  // set before ResetProgress, so that the new game starts from known values.
  void SetUp() override {
    SphereFixture::SetUp();
    Write(kTech, kSpheres);
    Load();
    GameCalendar::Get().Init();
    gEncountersFinished = 0;
    mResearch->ResetProgress();
  }
  void TearDown() override {
    // The counter is a global that outlives the test; the 5 left by the reveal test would
    // otherwise leak into whatever runs next.
    gEncountersFinished = 0;
    SphereFixture::TearDown();
  }
  // Stands in for the base: tests set its rate, bank and flags, and read back the triggers
  // recorded in mEvents.
  FakeBase mBase;
  FakeWorld mWorld;
};

}  // namespace

TEST_F(ResearchProgressTest, CostGrowsWithDifficultyAndBlueprintsCutIt) {
  TechItem& notes = Item("Lab Notes");
  // The factor on the sheet's 1000 runs evenly from 1.25 at difficulty 0 to 1.6 at 3, a step of
  // 0.35 / 3. Difficulty 1 gives 1366.67 and difficulty 2 gives 1483.33, and the fraction is
  // dropped.
  const int expected[4] = {1250, 1366, 1483, 1600};
  for (int d = 0; d < 4; ++d) {
    mWorld.mDifficulty = d;
    EXPECT_EQ(notes.GetResearchCost(), expected[d]) << d;
  }
  mWorld.mDifficulty = 0;
  notes.mBlueprint = 1.0f;  // b = 50: half the cost
  int32_t breakdown[5] = {};
  EXPECT_EQ(notes.GetResearchCost(breakdown), 625);
  EXPECT_EQ(std::vector<int32_t>(breakdown, breakdown + 5), (std::vector<int32_t>{1250, 625, 0, 0, 625}));
  notes.mBlueprint = 2.5f;  // b >= 100: the minimum
  EXPECT_EQ(notes.GetResearchCost(), 1);

  // At difficulty 0 the cost is 1.25 x ResCost: below 1 it is 1, above it
  // the whole part.
  notes.mBlueprint = 0.0f;
  const struct {
    float resCost;
    int cost;
  } costs[] = {{0.2f, 1}, {0.6f, 1}, {0.76f, 1}, {1.0f, 1}, {2.0f, 2}, {3.3f, 4}};
  // 0.76 gives 0.95, which is raised to 1; 2.0 gives 2.5 and is cut to 2; 3.3 gives 4.125 and is
  // cut to 4. The cost is worked out anew at each call, so writing mResCost directly is enough.
  for (const auto& c : costs) {
    notes.mResCost = c.resCost;
    EXPECT_EQ(notes.GetResearchCost(), c.cost) << c.resCost;
  }
}

TEST_F(ResearchProgressTest, TheStepNeedsTheResearchFlagAndDrawsTheBankAtMostFiveTimes) {
  TechItem& drills = Item("Drills");
  // 100 x 1.3667 is 136.67, cut to 136, the divisor of the progress checks below.
  drills.mResCost = 100.0f;  // 136 points at difficulty 1
  mBase.mRate = 10.0f;
  mBase.mStored = 1000.0f;
  // Flag 5 is not set yet, so this step must leave both the progress and the bank alone.
  mResearch->Tick(1.0f);
  EXPECT_EQ(drills.mResearchProgress, 0.0f);
  EXPECT_EQ(mBase.mStored, 1000.0f);

  mBase.SetFlag(5);
  mResearch->Tick(1.0f);
  const float a = 10.0f * 0.33823779f;
  // One step earns a, about 3.38 points, from the rate and draws a further five times a from the
  // bank, however much more is stored. The bank loses 16.9 of its 1000 and the project gains 6a,
  // about 20.3 of 136 points.
  EXPECT_NEAR(mBase.mStored, 1000.0f - 5.0f * a, 1e-3f);
  EXPECT_NEAR(drills.mResearchProgress, 6.0f * a / 136.0f, 1e-5f);
  EXPECT_EQ(mBase.mEvents, (std::vector<std::string>{"TECH OPTION:Drills"}));
  // Less than one draw is left, so the step takes the whole remaining point: the project gains a +
  // 1, about 4.38 points, and the bank stops at 0 instead of going negative.
  mBase.mStored = 1.0f;
  const float before = drills.mResearchProgress;
  mResearch->Tick(1.0f);
  EXPECT_NEAR(drills.mResearchProgress - before, (a + 1.0f) / 136.0f, 1e-5f);
  EXPECT_NEAR(mBase.mStored, 0.0f, 1e-6f);
}

TEST_F(ResearchProgressTest, CompletionFiresItsTriggersInOrderAndOpensChildren) {
  mBase.mFlags = 1u << 5;
  mBase.mRate = 10.0f;
  TechItem& drills = Item("Drills");
  // The cost comes to 1 point while the step brings about 3.38; the surplus does not push the
  // progress past 1.0.
  drills.mResCost = 1.0f;  // one step completes it
  EXPECT_TRUE(Item("Rifle").mLocked);
  GameCalendar::Get().mDay = 40.5f;
  gEncountersFinished = 2;
  mResearch->Tick(1.0f);
  EXPECT_TRUE(drills.mResearched);
  EXPECT_EQ(drills.mResearchProgress, 1.0f);
  EXPECT_EQ(drills.mResearchedAtEncounter, 2);
  // The day is stored whole: 40.5 becomes 40.
  EXPECT_EQ(drills.mResearchedAtDay, 40.0f);
  EXPECT_EQ(mResearch->mResearchCompletions, 1);
  // The first points complete it: the completion's trigger comes before the option's.
  EXPECT_EQ(mBase.mEvents, (std::vector<std::string>{"RESEARCH:Drills", "note Research Complete: Drills",
                                                     "TECH OPTION:Drills"}));
  EXPECT_FALSE(Item("Rifle").mLocked);
  EXPECT_FALSE(Item("Deep Secret").mAvailable);  // Enc 300: never offered by its parent
  // The project passes on to Rifle, the next Engineering item, without a second Tick.
  EXPECT_TRUE(Item("Rifle").IsCurrentProject());
}

// Newly researched, an item marks the pages for a redraw once; setting it
// again or clearing it marks nothing.
TEST_F(ResearchProgressTest, AnItemNewlyResearchedMarksThePagesDirty) {
  TechItem& rifle = Item("Rifle");
  ClearPageDirty();
  // ClearPageDirty lowers the flag but not this count, as the last check shows, so the test
  // compares with the value taken here and not with 0.
  const uint32_t before = PageDirtyCount();
  rifle.SetResearched(true);
  EXPECT_TRUE(IsPageDirty());
  EXPECT_EQ(PageDirtyCount(), before + 1);
  ClearPageDirty();
  rifle.SetResearched(true);
  rifle.SetResearched(false);
  EXPECT_FALSE(IsPageDirty());
  EXPECT_EQ(PageDirtyCount(), before + 1);
}

TEST_F(ResearchProgressTest, CampaignProgressRevealsDelayedAndLateItems) {
  Item("Drills").CompleteResearch();  // at encounter 0
  // Completing Drills records triggers of its own; they are dropped so that the list below holds
  // just the reveal.
  mBase.mEvents.clear();
  TechItem& secret = Item("Deep Secret");
  EXPECT_EQ(secret.mEDelay, 3);  // 20 scaled by the linking step
  gEncountersFinished = 2;
  // The delay counts from the encounter at which the parent was completed: 0 + 3 - 2 leaves 1. At
  // encounter 5 the same sum gives -2. RevealDelay reads the global counter while RevealByProgress
  // takes its number as an argument, so the test keeps the two in step.
  EXPECT_EQ(secret.RevealDelay(), 1);
  mResearch->RevealByProgress(2);
  EXPECT_FALSE(secret.mAvailable);
  gEncountersFinished = 3;
  mResearch->RevealByProgress(3);
  EXPECT_TRUE(secret.mAvailable);
  EXPECT_EQ(mBase.mEvents, (std::vector<std::string>{"RESEARCH AVAIL:Deep Secret"}));
  gEncountersFinished = 5;
  EXPECT_EQ(secret.RevealDelay(), -2);
  EXPECT_EQ(Item("Rifle").RevealDelay(), -1);  // no delay

  TechItem& late = Item("Late Find");
  // Late Find has no parent to count from, so its 300 is compared with the argument itself; the
  // global counter still stands at 5. The limit is inclusive: 299 is too early and 300 reveals it.
  mResearch->RevealByProgress(299);
  EXPECT_FALSE(late.mAvailable);
  mResearch->RevealByProgress(300);
  EXPECT_TRUE(late.mAvailable);
  EXPECT_FALSE(late.mLocked);  // no parents: unlocked with it
}

TEST_F(ResearchProgressTest, ANewGameResearchesOnlyTheStartAndLocksTheRest) {
  EXPECT_TRUE(Item("Ormhold").mResearched);
  EXPECT_TRUE(Item("Med Gel").mResearched);
  EXPECT_TRUE(Item("Med Gel").mAvailable);
  EXPECT_EQ(Item("Med Gel").mResearchedAtEncounter, 0);
  // Available and locked are separate states: these items are offered but not yet open. Even
  // Drills, which has no parent, is locked after the reset, yet the tests that call Tick see it
  // progress without unlocking it by hand.
  for (const char* name : {"Drills", "Rifle", "Lab Notes", "Halo"}) {
    EXPECT_TRUE(Item(name).mAvailable) << name;
    EXPECT_TRUE(Item(name).mLocked) << name;
    EXPECT_FALSE(Item(name).mResearched) << name;
  }
  EXPECT_FALSE(Item("Deep Secret").mAvailable);
  EXPECT_FLOAT_EQ(Item("Scrap").mStock, 5.0f);  // the start amount, no free resources by default
  EXPECT_FLOAT_EQ(Item("Med Gel").mStock, 3.0f);
  // The start amount also counts as built for equipment, but not for a resource such as Scrap.
  EXPECT_EQ(Item("Med Gel").mBuiltCount, 3);
  EXPECT_EQ(Item("Scrap").mBuiltCount, 0);
  EXPECT_EQ(mResearch->mResearchCompletions, 0);
}

TEST_F(ResearchProgressTest, ChapterStatesAndTheDebugCompletions) {
  Item("Scrap").mStock = 40.0f;
  // The bound is inclusive: Sign Reading at 3 is researched, while Halo at 5 is not and is even
  // withdrawn from the offer. Stocks are emptied, so Scrap ends at 0 and not at its start amount
  // of 5.
  ResearchUpToEncounter(3);
  for (const char* name : {"Drills", "Rifle", "Lab Notes", "Sign Reading"}) {
    EXPECT_TRUE(Item(name).mResearched) << name;
    EXPECT_FLOAT_EQ(Item(name).mDisplayedProgress, 1.5f) << name;
  }
  EXPECT_FALSE(Item("Halo").mResearched);
  EXPECT_FALSE(Item("Halo").mAvailable);
  EXPECT_EQ(Item("Scrap").mStock, 0.0f);
  EXPECT_TRUE(mResearch->mCategoryUnlocked[1]);  // a Signs item
  EXPECT_TRUE(mBase.IsFlag(9));                  // a PSI item
  EXPECT_FALSE(AllResearchDone());

  mResearch->ResetProgress();
  // This opens Deep Secret and its parent Drills without regard to the 300 or the delay. Lab Notes
  // is no ancestor and keeps its lock, which is why the walk below passes it by.
  MakeAvailableWithAncestors(FindTechIndex("Deep Secret"));
  EXPECT_TRUE(Item("Deep Secret").mAvailable);
  EXPECT_FALSE(Item("Deep Secret").mLocked);
  EXPECT_FALSE(Item("Drills").mLocked);
  CompleteAvailableResearch();
  EXPECT_TRUE(Item("Drills").mResearched);
  EXPECT_TRUE(Item("Rifle").mResearched);  // unlocked by Drills earlier in the same walk
  EXPECT_TRUE(Item("Deep Secret").mResearched);
  EXPECT_FALSE(Item("Lab Notes").mResearched);  // still locked

  EXPECT_EQ(ChapterSavePath(5), "Save\\Chapter5.sav");
  EXPECT_EQ(ChapterSaveTitle(5), "Chapter 5 Spire");
  EXPECT_EQ(ChapterSaveTitle(0), "Chapter 0 Range0");
}

TEST_F(ResearchProgressTest, EverythingButNoResItemsMakesResearchDone) {
  // The marks are set directly, without CompleteResearch, so no triggers or unlocking take part.
  // Mystery carries NORES and may stay unresearched; one ordinary item left open, as Rifle is
  // below, is enough to turn the answer.
  for (TechItem* item : GetTechList())
    if (item->mName != "Mystery") item->mResearched = true;
  EXPECT_TRUE(AllResearchDone());
  Item("Rifle").mResearched = false;
  EXPECT_FALSE(AllResearchDone());
}
