// What the encounter trials share: their lists of encounters, the silenced
// campaign, the battle request of a trial encounter; and the utility trial's
// grids, rating and end test.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TrialGridFixture.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "devtools/trials/RankRating.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/UTrial.h"
#include "events/TriggerRegistry.h"

namespace {

using trialtest::EncounterTrialTest;

std::vector<int32_t> Range(int n) {
  // Values start at 100 so that a picked entry can't be mistaken for its position in the list.
  std::vector<int32_t> list;
  for (int i = 0; i < n; ++i) list.push_back(100 + i);
  return list;
}

TEST(TrialEncounterLists, ALongListKeepsEvenlySpreadEntriesAndItsLast) {
  // With 12 entries and 5 picks the step is 2.4, giving positions 0, 2, 4 and 7; the fifth pick is
  // the last entry, 11, instead of 9. A list no longer than n is kept whole, a single pick is the
  // last entry, and n = 0 gives an empty list.
  const struct {
    int k, n;
    std::vector<int32_t> kept;
  } cases[] = {
      {12, 5, {100, 102, 104, 107, 111}},
      {4, 5, {100, 101, 102, 103}},
      {5, 5, {100, 101, 102, 103, 104}},
      {25, 4, {100, 106, 112, 124}},
      {3, 1, {102}},
      {3, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SpreadPicks(Range(c.k), c.n), c.kept) << c.k << " entries, " << c.n;
}

TEST(TrialEncounterLists, EveryEncounterIndexUpTo202) {
  const std::vector<int32_t> all = AllEncounterIndices();
  ASSERT_EQ(all.size(), 203u);
  EXPECT_EQ(all.front(), 0);
  EXPECT_EQ(all[101], 101);
  EXPECT_EQ(all.back(), 202);
}

TEST(TrialSaves, ThePlaytestAndChapterSavesByNumber) {
  EXPECT_EQ(PlaytestSavePath(17), "Save\\Playtest\\Enc17.sav");
  EXPECT_EQ(PlaytestSavePath(100), "Save\\Playtest\\Enc100.sav");
  EXPECT_EQ(TestChapterPath(2), "Save\\TestChapters2\\Chapter2.sav");
  EXPECT_EQ(TestChapterPath(6), "Save\\TestChapters2\\Chapter6.sav");
}

class TrialEncounterSet : public EncounterTrialTest {};

TEST_F(TrialEncounterSet, TheSampleTakesAtMostNOfFactionsOneToFiveInThatOrder) {
  const EncTable& table = EncTable::Get();
  const std::vector<int32_t> sample = TrialEncounterSample(5);
  EXPECT_LE(sample.size(), 25u);
  EXPECT_GE(sample.size(), 5u);
  // Faction ids that never fall from one entry to the next show that each faction's encounters
  // stand together, in rising order.
  int last = 0;
  int perFaction[10] = {};
  for (const int32_t id : sample) {
    const EncImp* e = table.At(id);
    ASSERT_NE(e, nullptr);
    const int f = e->GetFactionId();
    EXPECT_GE(f, last) << "faction order";
    EXPECT_GE(f, 1);
    EXPECT_LE(f, 5);
    last = f;
    ++perFaction[f];
  }
  for (int f = 1; f <= 5; ++f) {
    EXPECT_LE(perFaction[f], 5) << "faction " << f;
    // The last encounter of each faction in the table closes its part.
    std::vector<int32_t> all;
    // The faction's full list is rebuilt here in table order, independently of the picker, so that
    // both its last entry and its size can be compared. A faction with fewer than five encounters
    // must give all it has.
    for (int i = 0; i < table.Size(); ++i)
      if (table.At(i)->GetFactionId() == f) all.push_back(table.At(i)->mEncID);
    const std::vector<int32_t> part = EncountersOfFaction(f, 5);
    if (!all.empty()) EXPECT_EQ(part.back(), all.back()) << "faction " << f;
    EXPECT_EQ(part.size(), std::min<size_t>(all.size(), 5));
  }
}

TEST_F(TrialEncounterSet, TheCampaignIsSilencedAndBattlesFillFromTheirEncounter) {
  TriggerRegistry registry;
  // The hook is set by hand first; otherwise the null check below would also pass if
  // TrialTriggersOff left the hook alone.
  PopulateHook() = &TrialMgr::PopulateSides;
  TrialTriggersOff();
  EXPECT_TRUE(GetTriggerRegistry()->mMuted);
  EXPECT_EQ(PopulateHook(), nullptr);
  TrialTriggersOn();
  EXPECT_FALSE(GetTriggerRegistry()->mMuted);
}

TEST_F(TrialEncounterSet, ATrialEncounterIsTheArenasRunningBattle) {
  EncImp* e = EncTable::Get().At(42);
  // A cell number set just for this test shows that the request takes its cell from the
  // encounter's entry.
  e->mCell = 777;
  PrepareTrialEncounter(42);
  RBattle* battle = RunningBattle();
  ASSERT_NE(battle, nullptr);
  // Addresses are compared: the running battle must be the arena's own request object, not a copy
  // with equal fields.
  EXPECT_EQ(battle, &RArena::Get()->mRequest);
  EXPECT_EQ(battle->mEncounter, e->mEncID);
  EXPECT_EQ(battle->mCell, 777);
  EXPECT_EQ(battle->mFlags, 0u);
  EXPECT_EQ(battle->mResult, BR_NONE);
}

// ---- the utility trial

TEST(UtilityTrialRows, TwentyOneEncountersSpreadOverTheTable) {
  // The picks follow size * (row + 1) / (rows + 1), cut to an integer: row 0 of 21 over 200
  // entries is 200 / 22 = 9, and row 20 is 4200 / 22 = 190. The very start and end of the table
  // are thus left out.
  const struct {
    int row, encounter;
  } cases[] = {{0, 9}, {1, 18}, {2, 27}, {3, 36}, {10, 100}, {19, 181}, {20, 190}};
  for (const auto& c : cases) EXPECT_EQ(SpreadEncounter(200, c.row, 21), c.encounter) << "row " << c.row;
  EXPECT_EQ(SpreadEncounter(212, 20, 21), 202);
  EXPECT_EQ(SpreadEncounter(0, 5, 21), 0) << "an empty table";
}

TEST(UtilityTrialRating, AnEvenExchangeIsAHalfAndAClearWinIsOne) {
  // r1 and r2 are the shares of health each side has lost. The expected ratings fit 0.5 + (r2 -
  // r1) / 1.5, held to 0..1: losses of 0.6 and 0.3 give 0.5 - 0.2 = 0.3, and 0 against 1 would be
  // 1.17 but stops at 1.
  const struct {
    float r1, r2, rating;
  } cases[] = {{0.0f, 0.0f, 0.5f},  {0.3f, 0.3f, 0.5f}, {0.0f, 0.75f, 1.0f}, {0.75f, 0.0f, 0.0f},
               {0.0f, 0.375f, 0.75f}, {0.6f, 0.3f, 0.3f}, {0.0f, 1.0f, 1.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(RankBattleRating(c.r1, c.r2), c.rating, 1e-6f) << c.r1 << " against " << c.r2;
}

class UtilityTrial : public EncounterTrialTest {
 protected:
  // The trial keeps a pointer to the test's local result, which is gone once the test body
  // returns, so it is cleared here along with restoring the mode.
  void TearDown() override {
    UTrialMode = mSavedMode;
    UTrial::Get().mResult = nullptr;
    EncounterTrialTest::TearDown();
  }
  // Initialised when the fixture is built, before a test body changes the mode.
  int32_t mSavedMode = UTrialMode;
};

TEST_F(UtilityTrial, ABattleEndsWhenASideHasLostThreeQuartersOfItsHealth) {
  UTrial& trial = UTrial::Get();
  // Well under the 90 second limit, so only health can end the battles in the table. The boundary
  // counts as over: 25 of 100 left ends it, 26 does not.
  BattleClock::sElapsed = 10.0f;
  const struct {
    float h1, h2;
    bool over;
  } cases[] = {{100, 100, false}, {26, 100, false}, {25, 100, true}, {100, 25, true}, {60, 30, false}};
  for (const auto& c : cases) {
    Sides(c.h1, c.h2);
    EXPECT_EQ(trial.IsBattleOver(), c.over) << c.h1 << " against " << c.h2;
  }
  Sides(100, 100);
  // Both sides are at full health here, so only the clock can end the battle.
  BattleClock::sElapsed = 90.5f;
  EXPECT_TRUE(trial.IsBattleOver()) << "past 90 seconds";
  // The clock is static and would carry over into later tests.
  BattleClock::sElapsed = 0.0f;
}

TEST_F(UtilityTrial, ChapterModeFightsFiftyBattlesAndGivesFiveValues) {
  UTrialMode = 2;
  // A start value of -1 shows that starting the trial itself resets the result to 0.
  float result = -1.0f;
  BeginUniversalTrial(&result);
  ASSERT_TRUE(TrialMgr::Running());
  EXPECT_EQ(result, 0.0f);
  // Side 2 has lost 37.5 of 100 health, side 1 nothing: each battle rates 0.75.
  const int battles = RunGrid([&](int, int, int, int) { Sides(100.0f, 62.5f); });
  // Five chapter rows of ten repeats each.
  EXPECT_EQ(battles, 50);
  // One value per chapter, the mean rating in hundredths, each followed by a comma, the last one
  // too.
  EXPECT_EQ(UTrial::Get().mColumnText, "75,75,75,75,75,");
  EXPECT_NEAR(result, 7500.0f, 0.05f) << "the mean rating x 10000";
}

TEST_F(UtilityTrial, SpreadModeFightsTwentyOneEncountersOnce) {
  UTrialMode = 0;
  float result = 0.0f;
  BeginUniversalTrial(&result);
  std::vector<int> encounters;
  const int battles = RunGrid([&](int row, int, int, int) {
    // The index is read inside the callback, while the arena still holds the encounter of the
    // current row.
    encounters.push_back(RArena::Get()->mEncounterIndex);
    Sides(row % 2 ? 62.5f : 100.0f, 100.0f);  // odd rows rate 0.25, even ones 0.5
  });
  EXPECT_EQ(battles, 21);
  ASSERT_EQ(encounters.size(), 21u);
  // The same spread as above, over a table of 212 entries: 9 for the first row and 202 for the
  // last.
  EXPECT_EQ(encounters[0], 212 / 22);
  EXPECT_EQ(encounters[20], 212 * 21 / 22);
  EXPECT_EQ(UTrial::Get().mColumnText.substr(0, 9), "50,25,50,");
  // Rows 0 to 20 hold 11 even and 10 odd ones, so the ratings sum to 5.5 + 2.5 = 8, and 8 / 21 *
  // 10000 is about 3809.5.
  EXPECT_NEAR(result, (11 * 0.5f + 10 * 0.25f) * 10000 / 21, 0.05f);
}

}  // namespace
