// The achievements: each row's condition, the local store's file and its
// answers, and a store that fails being tried again every frame.

#include "app/stats/StatsAndAchievements.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "AppFixture.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/RuleWorld.h"
#include "app/stats/AchievementProvider.h"
#include "core/files/FileServices.h"
#include "strategy/links/AchievementLinks.h"

namespace {

// Checks how game reports become achieved rows and how those rows travel to and from the store's
// file. A report sets rows on a CStatsAndAchievements straight away; RunFrame then asks the store
// for its stats and writes what is pending, and the store's RunCallbacks delivers the answers back
// to the object. The condition tests need only the first step and go through RowsAfter, while the
// storage tests drive the frames and callbacks by hand, in that order.
class StatsTest : public AppTest {
 protected:
  // The path is the same for the whole test, so a second store made in it reads what the first one
  // wrote.
  std::string StorePath() const { return (mScratch.Path() / "achievements.txt").string(); }
  // The rows set after the report, on a fresh object.
  std::vector<int> RowsAfter(const std::function<void(CStatsAndAchievements&)>& report) {
    // Store and stats are made anew and no frame is run, so the rows come from this report alone
    // and nothing carries over between two calls in one test.
    AchievementStore store(StorePath());
    CStatsAndAchievements stats(&store);
    report(stats);
    std::vector<int> rows;
    // Rows are gathered in ascending order and the vectors compare element by element, so expected
    // lists must be ascending too.
    for (int i = 0; i < kAchievementCount; ++i)
      if (stats.Row(i).achieved) rows.push_back(i);
    return rows;
  }
};

using Rows = std::vector<int>;

}  // namespace

TEST_F(StatsTest, EveryConditionUnlocksItsOwnRows) {
  struct Case {
    const char* what;
    std::function<void(CStatsAndAchievements&)> report;
    Rows rows;
  };
  // Limits are tested from both sides. Travel upgrade n sets row n + 1 for n from 1 to 6, so 1 and
  // 6 give rows 2 and 7, while 0 and 7 must not spill into the neighbouring rows 1 and 8. The last
  // argument of OnMissionComplete tells whether the crew was ever augmented; it matters for O30,
  // where false adds row 24.
  const std::vector<Case> cases = {
      {"first victory, one encounter finished", [](auto& s) { s.OnBattleEnd(1, 1); }, {0}},
      {"victory after two encounters", [](auto& s) { s.OnBattleEnd(1, 2); }, {}},
      {"a defeat early on", [](auto& s) { s.OnBattleEnd(2, 0); }, {}},
      {"O3", [](auto& s) { s.OnMissionComplete("O3", 1, true); }, {1}},
      {"o3 is another mission", [](auto& s) { s.OnMissionComplete("o3", 1, true); }, {}},
      {"O3 and more is another mission", [](auto& s) { s.OnMissionComplete("O30x", 1, false); }, {}},
      {"travel upgrades 1 and 6", [](auto& s) { s.UnlockRange(1), s.UnlockRange(6); }, {2, 7}},
      {"travel upgrades 0 and 7", [](auto& s) { s.UnlockRange(0), s.UnlockRange(7); }, {}},
      {"V10", [](auto& s) { s.OnMissionComplete("V10", 1, true); }, {8}},
      {"M10", [](auto& s) { s.OnMissionComplete("M10", 1, true); }, {9}},
      {"D10", [](auto& s) { s.OnMissionComplete("D10", 1, true); }, {10}},
      {"O30 never augmented", [](auto& s) { s.OnMissionComplete("O30", 1, false); }, {11, 24}},
      {"O30 after an augmentation", [](auto& s) { s.OnMissionComplete("O30", 1, true); }, {11}},
      {"endings 1 and 2", [](auto& s) { s.OnEnding(1), s.OnEnding(2); }, {12, 13}},
      {"ending 3", [](auto& s) { s.OnEnding(3); }, {}},
      {"X3 at difficulty 2", [](auto& s) { s.OnMissionComplete("X3", 2, true); }, {14}},
      {"X3 at difficulty 3", [](auto& s) { s.OnMissionComplete("X3", 3, true); }, {14, 15}},
      {"79 awake", [](auto& s) { s.OnCrewAwakened(79); }, {}},
      {"80 awake", [](auto& s) { s.OnCrewAwakened(80); }, {16}},
      {"99 awake", [](auto& s) { s.OnCrewAwakened(99); }, {16}},
      {"100 awake", [](auto& s) { s.OnCrewAwakened(100); }, {16, 17}},
      {"one against ten", [](auto& s) { s.OnBattleGraded(1, 10); }, {20}},
      {"one against nine", [](auto& s) { s.OnBattleGraded(1, 9); }, {}},
      {"two against twelve", [](auto& s) { s.OnBattleGraded(2, 12); }, {}},
      {"level 8", [](auto& s) { s.OnLevel(8); }, {}},
      {"level 9, twice", [](auto& s) { s.OnLevel(9), s.OnLevel(9); }, {21}},
  };
  for (const Case& c : cases) EXPECT_EQ(RowsAfter(c.report), c.rows) << c.what;
}

// The identifier is the key written on a line of the store's file, so changing one would cut
// players off from the rows they have already saved.
TEST_F(StatsTest, TheIdentifiersAreThoseTheStoreKeeps) {
  AchievementStore store(StorePath());
  CStatsAndAchievements stats(&store);
  EXPECT_STREQ(stats.Row(0).identifier, "ACH_BLOOD");
  EXPECT_STREQ(stats.Row(15).identifier, "ACH_EXTREME");
  EXPECT_STREQ(stats.Row(24).identifier, "ACH_ANTIAUG");
  EXPECT_EQ(stats.Row(24).index, 24);
}

TEST_F(StatsTest, AnUnlockIsStoredInTheNextFrameAndReadBackByANewRun) {
  {
    AchievementStore store(StorePath());
    CStatsAndAchievements stats(&store);
    // An unlock before the answer counts at once.
    stats.OnMissionComplete("O30", 1, false);
    // The unlock only raises this flag; the next RunFrame does the writing and lowers it again.
    EXPECT_TRUE(stats.StoreNeeded());
    stats.RunFrame();
    EXPECT_TRUE(stats.StatsRequested());
    EXPECT_FALSE(stats.StoreNeeded());
    store.RunCallbacks();
    EXPECT_TRUE(stats.StatsReceived());
    // The answer to the stats request arrives after the unlock and must not reset it.
    EXPECT_TRUE(stats.Row(11).achieved);
    // Only achieved rows are written, and not in row order: ACH_ANTIAUG is row 24 and ACH_ORDER is
    // row 11.
    EXPECT_EQ(testsupport::ReadFile(StorePath()), "ACH_ANTIAUG 1\nACH_ORDER 1\n");
    // A row already achieved changes nothing and asks for no store.
    stats.Unlock(11);
    EXPECT_FALSE(stats.StoreNeeded());
  }
  // A new store and a new object on the same path stand for the next run of the game.
  AchievementStore store(StorePath());
  CStatsAndAchievements stats(&store);
  stats.RunFrame();
  EXPECT_FALSE(stats.Row(11).achieved);  // the answer has not come yet
  store.RunCallbacks();
  EXPECT_TRUE(stats.Row(11).achieved);
  EXPECT_TRUE(stats.Row(24).achieved);
  EXPECT_FALSE(stats.Row(1).achieved);
  EXPECT_EQ(stats.LastMessage(), "Received stats and achievements from the store\n");
}

TEST_F(StatsTest, ARefusedStoreIsTriedAgainEveryFrameUntilItSucceeds) {
  // A file where the store's folder should be: nothing can be written.
  const std::filesystem::path folder = mScratch.Path() / "blocked";
  testsupport::WriteFile(folder.string(), "not a folder");
  const std::string path = (folder / "achievements.txt").string();
  AchievementStore store(path);
  CStatsAndAchievements stats(&store);
  stats.RunFrame();
  store.RunCallbacks();
  stats.OnLevel(9);
  // The flag has to stay up after a failed write, since it alone makes the following frame try
  // again.
  for (int frame = 0; frame < 3; ++frame) {
    stats.RunFrame();
    EXPECT_TRUE(stats.StoreNeeded()) << frame;
  }
  store.RunCallbacks();
  EXPECT_NE(stats.LastMessage(), "StoreStats - success\n");
  // The blocking file must go first, because a directory cannot be created over an existing file.
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  stats.RunFrame();
  EXPECT_FALSE(stats.StoreNeeded());
  EXPECT_EQ(testsupport::ReadFile(path), "ACH_TOPTIER 1\n");
  store.RunCallbacks();
  // The unlock's own answer comes after the store's.
  EXPECT_EQ(stats.LastMessage(), "Achievement 'ACH_TOPTIER' unlocked!");
}

TEST_F(StatsTest, AnswersForAnotherGameAreIgnoredAndAFailedValidationReadsEveryRowAgain) {
  // A value of 0 must read as not achieved, which row 0 (ACH_BLOOD) checks below.
  testsupport::WriteFile(StorePath(), "ACH_SOLO 1\nACH_WHEEL 1\nACH_BROKEN\nACH_BLOOD 0\n");
  AchievementStore store(StorePath());
  CStatsAndAchievements stats(&store);
  stats.RunFrame();
  // Adding 1 << 32 leaves the low 32 bits equal to the game's own id, so a comparison cut down to
  // 32 bits would wrongly accept this answer.
  stats.OnUserStatsReceived({kStatsGameId + (uint64_t(1) << 32), STATS_OK});
  EXPECT_FALSE(stats.Row(20).achieved);
  EXPECT_FALSE(stats.StatsReceived());
  // The invalid-parameter result makes the object read the rows again within this call, with no
  // RunCallbacks in between; hence the "Received" message below.
  stats.OnUserStatsStored({kStatsGameId, STATS_INVALID_PARAM});
  EXPECT_TRUE(stats.Row(18).achieved);
  EXPECT_TRUE(stats.Row(20).achieved);
  EXPECT_FALSE(stats.Row(0).achieved);
  EXPECT_EQ(stats.LastMessage(), "Received stats and achievements from the store\n");
  // Any other failure, here 2, is only reported with its number.
  stats.OnUserStatsStored({kStatsGameId, 2});
  EXPECT_EQ(stats.LastMessage(), "StoreStats - failed, 2\n");
  stats.OnAchievementStored({kStatsGameId, "ACH_SOLO", 3, 10});
  EXPECT_EQ(stats.LastMessage(), "Achievement 'ACH_SOLO' progress callback, (3,10)\n");
}

// With a null store the request still counts as made, and an unlock sets its row without asking
// for a store that could never happen.
TEST_F(StatsTest, WithoutAUserOnlyTheFlagsChange) {
  CStatsAndAchievements stats(nullptr);
  stats.RunFrame();
  EXPECT_TRUE(stats.StatsRequested());
  stats.OnEnding(2);
  EXPECT_TRUE(stats.Row(13).achieved);
  EXPECT_FALSE(stats.StoreNeeded());
}

TEST_F(StatsTest, TheGamesReportsReachItsAchievementsOnceTheLinksAreInstalled) {
  // The achievements of this test's per-user folder, made as the game
  // makes its own, with no links that an earlier start-up installed.
  AchievementStore store(UserDataPath("achievements.txt"));
  CStatsAndAchievements stats(&store);
  // Puts the global links and the shared object back even if the test leaves early. It is declared
  // after stats and so destroyed before it, which keeps the shared pointer from outliving its
  // object.
  struct Own {
    // This initializer runs before the constructor's body, so it catches the old links before they
    // are replaced by null.
    AchievementLinks* before = AchievementLinks::Get();
    explicit Own(CStatsAndAchievements& stats) {
      AchievementLinks::Install(nullptr);
      CStatsAndAchievements::SetShared(&stats);
    }
    ~Own() {
      CStatsAndAchievements::SetShared(nullptr);
      AchievementLinks::Install(before);
    }
  } own(stats);
  // With no links installed the report is dropped, not kept: row ACH_TOPTIER is still unset after
  // the links are installed and level 8 is reported.
  ReportLevel(9);
  EXPECT_FALSE(CStatsAndAchievements::Get().Row(ACH_TOPTIER).achieved);
  InstallAchievementLinks();
  ReportLevel(8);
  EXPECT_FALSE(CStatsAndAchievements::Get().Row(ACH_TOPTIER).achieved);
  ReportLevel(9);
  EXPECT_TRUE(stats.Row(ACH_TOPTIER).achieved);
  // The frame stores it in the per-user folder.
  CStatsAndAchievements::Get().RunFrame();
  EXPECT_EQ(testsupport::ReadFile(UserPath("achievements.txt")), "ACH_TOPTIER 1\n");
  RemoveAchievementLinks();
  EXPECT_EQ(AchievementLinks::Get(), nullptr);
}

// The conditions that read the base, the crew and the research.
class StatsWorldTest : public StatsTest {
 protected:
  // The player and the tech list are shared by all tests, so what a test put there is undone here.
  // The crew pointers are owned by mCrew and must be deleted before it is cleared.
  void TearDown() override {
    CPlayer& p = CPlayer::Get();
    for (CUnit* unit : p.mCrew) delete unit;
    p.mCrew.clear();
    for (RModule& m : p.mModules) m.Reset();
    testsupport::TechListBuilder::Clear();
    StatsTest::TearDown();
  }
  // The new unit belongs to the player's crew and the reference holds until TearDown. The first
  // constructor argument grows with the crew, 0, 3, 6 and so on, so no two units get the same one.
  static CUnit& Crew(int state) {
    CPlayer& p = CPlayer::Get();
    auto* unit = new CUnit(static_cast<int>(p.mCrew.size()) * 3, -1);
    unit->SetState(state, true);
    p.mCrew.push_back(unit);
    return *unit;
  }
  testsupport::TechListBuilder mTech;
};

TEST_F(StatsWorldTest, AwakeCrewAreCountedByTheirState) {
  for (int i = 0; i < 79; ++i) Crew(CS_AWAKE);
  // Adds 15 in cryo and 15 dead: 109 crew in all, yet the count must stay at 79, one short of row
  // 16.
  for (int i = 0; i < 30; ++i) Crew(i % 2 ? CS_CRYO : CS_DEAD);
  EXPECT_EQ(AwakeCrewCount(CPlayer::Get()), 79);
  EXPECT_EQ(RowsAfter([](auto& s) { s.OnCrewAwakened(CPlayer::Get()); }), Rows{});
  Crew(CS_AWAKE);
  EXPECT_EQ(RowsAfter([](auto& s) { s.OnCrewAwakened(CPlayer::Get()); }), Rows{16});
  for (int i = 0; i < 20; ++i) Crew(CS_AWAKE);
  EXPECT_EQ(RowsAfter([](auto& s) { s.OnCrewAwakened(CPlayer::Get()); }), (Rows{16, 17}));
}

TEST_F(StatsWorldTest, TheWheelNeedsEveryRingModuleFrom21To38Working) {
  CPlayer& p = CPlayer::Get();
  const TechItem& module = mTech.Add("Hab Ring", TT_MODULE);
  auto complete = [](auto& s) { s.OnModulesComplete(CPlayer::Get()); };
  // Fills the 18 modules from 21 to 38, both ends included; a module counts only when it is done
  // and also has a target.
  for (int id = 21; id <= 38; ++id) p.mModules[id].mTarget = module.mIndex, p.mModules[id].mDone = true;
  p.mModules[38].mDone = false;  // the last still building
  EXPECT_EQ(RowsAfter(complete), Rows{});
  p.mModules[38].mDone = true;
  p.mModules[20].mDone = false;  // outside the ring: no matter
  EXPECT_EQ(RowsAfter(complete), Rows{18});
  p.mModules[21].mTarget = -1;  // done, but holding nothing
  EXPECT_EQ(RowsAfter(complete), Rows{});
}

TEST_F(StatsWorldTest, TheSummitNeedsEveryItemResearchedOrNeverResearchable) {
  TechItem& a = mTech.Add("Alloys", TT_MODULE);
  // This item is never researched in the test; its TF_NORES flag alone must excuse it, or row 19
  // could not be reached.
  mTech.Add("Relic", TT_MODULE, testsupport::Bit(TF_NORES));
  TechItem& c = mTech.Add("Optics", TT_MODULE);
  a.mResearched = true;
  auto done = [](auto& s) { s.OnResearchComplete(); };
  EXPECT_EQ(RowsAfter(done), Rows{});
  c.mResearched = true;
  EXPECT_EQ(RowsAfter(done), Rows{19});
}

TEST_F(StatsWorldTest, AugmentationsCountOnlyWhenAllFiveLimbsShareTheType) {
  // The second argument is the item's type: 6 counts towards row 22 and 7 towards row 23, while 5
  // counts towards neither.
  const int robot = mTech.Add("Servo Arm", 6).mIndex;
  const int synth = mTech.Add("Grown Arm", 7).mIndex;
  const int other = mTech.Add("Brace", 5).mIndex;
  CUnit& unit = Crew(CS_AWAKE);
  // Sets slot 15 apart from slots 16 to 19, so that a single odd limb can be tried. Every call
  // overwrites all five.
  auto fit = [&](int first, int rest) {
    unit.mSlots[15].mContent = first;
    for (int slot = 16; slot <= 19; ++slot) unit.mSlots[slot].mContent = rest;
    return RowsAfter([&](auto& s) { s.OnAugmentation(unit); });
  };
  EXPECT_EQ(fit(robot, robot), Rows{22});
  EXPECT_EQ(fit(synth, synth), Rows{23});
  EXPECT_EQ(fit(robot, synth), Rows{});
  EXPECT_EQ(fit(other, robot), Rows{});
  // An empty first limb, -1, spoils the set even though the other four match.
  EXPECT_EQ(fit(-1, synth), Rows{});
  unit.mSlots[14].mContent = other;  // a slot below the limbs is not a limb
  EXPECT_EQ(fit(synth, synth), Rows{23});
}

TEST_F(StatsWorldTest, TheStoryReportReadsThePlayersAugmentationFlag) {
  // This form takes only the mission's name and looks up the augmentation flag, player flag 21, by
  // itself.
  auto o30 = [](auto& s) { s.OnMissionComplete("O30"); };
  EXPECT_EQ(RowsAfter(o30), (Rows{11, 24}));
  CPlayer::Get().SetFlag(21);
  EXPECT_EQ(RowsAfter(o30), Rows{11});
  // TearDown does not reset the player's flags, so the flag is cleared here to keep it from later
  // tests.
  CPlayer::Get().ClearFlag(21);
}
