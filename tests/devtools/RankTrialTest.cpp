// The rank trial: the battle rating, its end rule, its report lines and
// its progress text; and the damage log with its line filter and quoting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/DamageLog.h"
#include "devtools/trials/RankRating.h"
#include "devtools/trials/RankTrial.h"
#include "research/TechItem.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

using battletest::BattleTest;

// The rating is the difference of the two loss ratios over 1.5, added to an even 0.5: 0.1 against
// 0.6 gives 0.5 / 1.5 + 0.5 = 0.8333. A lead in losses of more than 0.75 either way would leave
// the range, so the result is clamped.
TEST(RankRating, TheDamageExchangeHeldBetweenZeroAndOne) {
  const struct {
    float r1, r2, rating;
  } cases[] = {
      {0.1f, 0.6f, 0.8333333f},  // side 2 lost more: a win of side 1
      {0.9f, 0.0f, 0.0f},        // -0.1 held at 0
      {0.0f, 0.9f, 1.0f},        // 1.1 held at 1
      {0.3f, 0.3f, 0.5f},        // an even exchange
      {0.5f, 0.2f, 0.3f},
      {0.0f, 0.45f, 0.8f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RankBattleRating(c.r1, c.r2), c.rating, 1e-5f) << c.r1 << " against " << c.r2;
}

class RankBattle : public BattleTest {
 protected:
  // The trial index and the battle clock are globals that outlive the fixture, so they are put
  // back here; otherwise the next test would start with the last reported cell or with 89 seconds
  // already elapsed.
  void TearDown() override {
    TrialIndex = -1;
    BattleClock::sElapsed = 0.0f;
    BattleTest::TearDown();
  }
};

TEST_F(RankBattle, TheRatingOfTheRunningBattleAndItsEnd) {
  // Side 1 holds 90 of 200 (ratio 0.55), side 2 150 of 200 (ratio 0.25).
  Add(1, Vec3(1, 1, 0), 90.0f);
  // A dead unit stays in the side's total: its lost 100 points are what makes the side 90 of 200
  // and not 90 of 100.
  Add(1, Vec3(2, 1, 0), 0.0f)->mAlive = false;
  RActor* hurt = Add(2, Vec3(9, 1, 0), 50.0f);
  Add(2, Vec3(9, 2, 0), 100.0f);
  EXPECT_NEAR(RankBattleRating(), 0.3f, 1e-5f);
  Rank::RankTrial trial;
  EXPECT_TRUE(trial.IsBattleOver()) << "side 1 has lost more than half";
  Field().List(0).front()->mHealth = 110.0f;  // side 1 now at 0.45
  EXPECT_FALSE(trial.IsBattleOver());
  // The unit is at zero health but still marked alive, so side 2 holds 100 of 200. A loss of
  // exactly half already ends the battle.
  hurt->mHealth = 0.0f;  // side 2 at exactly 0.5
  EXPECT_TRUE(trial.IsBattleOver());
  hurt->mHealth = 10.0f;  // 0.45 and 0.45, but past the time limit
  // With both sides short of half lost, only the clock can end the battle here; the 89 seconds
  // below show the same field still running.
  BattleClock::sElapsed = 90.01f;
  EXPECT_TRUE(trial.IsBattleOver());
  BattleClock::sElapsed = 89.0f;
  EXPECT_FALSE(trial.IsBattleOver());
}

TEST_F(RankBattle, ALineHoldsTheEncounterTheEightChapterMeansAndTheFaction) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("rank"));
  Rank::RankTrial trial;
  trial.mOutPath = "RankTrials.csv";
  // Four rows make row 3, the one reported below, the last of the trial.
  TrialRows = 4;
  TrialVariantsA = Rank::RankTrial::kChapters;
  TrialVariantsB = 1;
  TrialRepeats = Rank::RankTrial::kRepeats;
  // Side 1 holds 90 of 200, side 2 150 of 200: every battle rates 0.3.
  Add(1, Vec3(1, 1, 0), 90.0f);
  Add(1, Vec3(2, 1, 0), 0.0f)->mAlive = false;
  Add(2, Vec3(9, 1, 0), 50.0f);
  RActor* second = Add(2, Vec3(9, 2, 0), 100.0f);
  for (int a = 0; a < Rank::RankTrial::kChapters; ++a) {
    // Chapter 1's crew does better: side 2 down to 50 of 200 (ratio 0.75),
    // rating 0.2 x 0.5 / 0.75 + 0.5.
    second->mHealth = a == 1 ? 0.0f : 100.0f;
    for (int repeat = 0; repeat < Rank::RankTrial::kRepeats; ++repeat) {
      // Report works on the cell named by the global index, so the index must be set before each
      // call. The repeats of a chapter rate the same field, so their mean equals the single
      // rating.
      TrialIndex = TrialMgr::CellIndex(3, a, 0, repeat);
      trial.Report();
    }
  }
  EXPECT_EQ(testsupport::ReadFile("RankTrials.csv"),
            "3, 0.30, 0.63, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, \"\"\n")
      << "an encounter the table does not hold has no faction name";
}

TEST(RankProgress, NothingIsAddedWhileTheRankTrialDoesNotRun) {
  std::string text = "Frame 12";
  Rank::ProgressText(text);
  EXPECT_EQ(text, "Frame 12");
}

// The arguments are elapsed milliseconds, finished encounters and total encounters. Division is by
// whole numbers: 2500 ms shows as 2 seconds, and 5000 ms over 3 encounters as 1666. With no
// encounter finished there is nothing to divide by, so the estimate is left out.
TEST(RankProgress, TheEncounterTheDurationAndTheTimeLeft) {
  EXPECT_EQ(Rank::ProgressLines(2500, 0, 80), "\n\nTrial Enc: 0\nDuration: 2\n") << "no estimate before the first row";
  // 1 846 000 ms an encounter, 96 encounters left: 177 216 s.
  EXPECT_EQ(Rank::ProgressLines(7384000, 4, 100),
            "\n\nTrial Enc: 4\nDuration: 7384\nms/enc: 1846000\n\n\nETA 49h13m36s\n");
  EXPECT_EQ(Rank::ProgressLines(61999, 1, 2), "\n\nTrial Enc: 1\nDuration: 61\nms/enc: 61999\n\n\nETA 0h1m1s\n");
  EXPECT_EQ(Rank::ProgressLines(5000, 3, 3), "\n\nTrial Enc: 3\nDuration: 5\nms/enc: 1666\n\n\nETA 0h0m0s\n");
}

TEST(RankChapters, TheChapterSavesOfTheTrial) {
  EXPECT_EQ(Rank::RankTrial::ChapterPath(0), "Save\\TestChapters1\\Chapter0.sav");
  EXPECT_EQ(Rank::RankTrial::ChapterPath(7), "Save\\TestChapters1\\Chapter7.sav");
}

// Tech items of the test's own, in place of the list while it runs.
class TechDamage : public ::testing::Test {
 protected:
  // The global list holds plain pointers. The real entries are set aside and put back in TearDown,
  // before the fixture's own items are destroyed, so the list does not keep pointers to freed
  // items.
  void SetUp() override {
    mSaved = GetTechList();
    GetTechList().clear();
  }
  void TearDown() override { GetTechList() = mSaved; }
  // Each item is allocated on its own, so the reference returned and the pointer in the list stay
  // valid when mItems grows.
  TechItem& Item(int index, const std::string& name, float c0, float c1, float c2, float c3) {
    mItems.push_back(std::make_unique<TechItem>());
    TechItem& item = *mItems.back();
    item.mIndex = index;
    item.mName = name;
    item.mBattleCounters[0] = c0;
    item.mBattleCounters[1] = c1;
    item.mBattleCounters[2] = c2;
    item.mBattleCounters[3] = c3;
    GetTechList().push_back(&item);
    return item;
  }
  std::vector<TechItem*> mSaved;
  std::vector<std::unique_ptr<TechItem>> mItems;
};

// Counters are cut to whole numbers before the filter looks at them: 0.9 counts as 0 and leaves
// the item out, while 37.8 is listed as 37.
TEST_F(TechDamage, AnItemIsListedWhenItDealtOrTookOffDamage) {
  const struct {
    float c[4];
    const char* line;
  } cases[] = {
      {{0, 0, 1, 0}, ""},                     // a third counter of 1 alone: left out
      {{0, 0, 2, 0}, "4,\"Rifle\",0,0,2,0\n"},  // of 2: listed
      {{0, 0, 0, 0.9f}, ""},                  // integer parts only
      {{37.8f, 0, 0, 0}, "4,\"Rifle\",37,0,0,0\n"},
      {{0, 5.5f, 1, 0}, "4,\"Rifle\",0,5,1,0\n"},
      {{0, 0, 0, 3}, "4,\"Rifle\",0,0,0,3\n"},
      {{0, 0, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    TechItem& item = Item(4, "Rifle", c.c[0], c.c[1], c.c[2], c.c[3]);
    EXPECT_EQ(DamageLog::Line(item), c.line) << c.c[0] << " " << c.c[1] << " " << c.c[2] << " " << c.c[3];
  }
}

TEST_F(TechDamage, TheLogListsItemsInOrderWithQuotedNamesAndTheResetClearsEveryCounter) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("damagelog"));
  Item(0, "Shotgun", 12.0f, 3.0f, 0.0f, 0.0f);
  // This item falls to the filter, so the log goes from ID 0 to ID 2: the ID is the item's index,
  // not its line number.
  Item(1, "Plate", 0.0f, 0.0f, 1.0f, 0.0f);
  // The comma is why names are quoted, and the quotes inside the name come out doubled.
  Item(2, "Gun, \"Big\"", 0.0f, 40.0f, 0.0f, 7.0f);
  DamageLog::Dump();
  EXPECT_EQ(testsupport::ReadFile("Out/DamageLog.csv"),
            "ID,Tech,Dmg A,Dmg B, Pro A, Pro B\n"
            "0,\"Shotgun\",12,3,0,0\n"
            "2,\"Gun, \"\"Big\"\"\",0,40,0,7\n");
  ResetTechDamage();
  for (const auto& item : mItems)
    for (float counter : item->mBattleCounters) EXPECT_EQ(counter, 0.0f) << item->mName;
  // The second dump replaces the file instead of adding to it, and with every counter at zero only
  // the header is left.
  DamageLog::Dump();
  EXPECT_EQ(testsupport::ReadFile("Out/DamageLog.csv"), "ID,Tech,Dmg A,Dmg B, Pro A, Pro B\n");
}

}  // namespace
