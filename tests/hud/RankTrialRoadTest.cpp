// The rank trial through the program's own Main: its command, given in a
// running campaign, loads the chapter saves in turn, fights every chapter
// against the encounter, writes its table and the damage log, and gives the
// player's own game back at its end; no save of the player's is written.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "MainRoadFixture.h"
#include "app/saves/SaveSlotNames.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "devtools/trials/RankTrial.h"
#include "devtools/trials/TrialCommands.h"
#include "devtools/trials/TrialMgr.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class RankTrialRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    mDebugKeys = DebugOptValue(DBG_ENABLE_DEBUG_KEYS);
  }
  void TearDown() override {
    if (Rank::RankTrial* rank = Rank::Get()) rank->mRowLimit = 0;
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mDebugKeys);
    MainRoadTest::TearDown();
  }
  // A running campaign with its squad; the player's campaign in slot 1 and
  // eight chapter saves told apart from it by their play time (777 against
  // the player's 1234). The slot's bytes in mMine.
  void PrepareChapters() {
    StartCampaignWithoutTutorial();
    ASSERT_FALSE(HasFatalFailure());
    MakeWeaponEffects();
    ManTheSquad();
    Game& game = *Game::Get();
    game.mPlaySeconds = 1234;
    ASSERT_TRUE(game.SaveSlot(1, "Mine"));
    mSlot = UserDataPath(SaveSlotName(1));
    mMine = testsupport::ReadFile(mSlot);
    ASSERT_FALSE(mMine.empty());
    game.mPlaySeconds = 777;
    for (int chapter = 0; chapter < Rank::RankTrial::kChapters; ++chapter) {
      CreatePathFolders(UserDataPath(Rank::RankTrial::ChapterPath(chapter)));
      ASSERT_TRUE(game.SaveLoad(Rank::RankTrial::ChapterPath(chapter), false));
    }
    game.mPlaySeconds = 1234;
  }
  std::string mSlot, mMine;
  int32_t mDebugKeys = 1;
  // The weapon-effect manager, which the game makes at its graphics start
  // (the null device has none): it holds the weapons' ranges and bursts.
};

TEST_F(RankTrialRoadTest, ChaptersAreFoughtAndThePlayersGameComesBackUntouched) {
  PrepareChapters();
  ASSERT_FALSE(HasFatalFailure());
  EnableDeveloperCodes();
  Rank::Get()->mRowLimit = 1;
  PostUIEvent(UIEvent{TEST_RANK, 0}, 1);
  ASSERT_TRUE(TrialMgr::Running());
  EXPECT_EQ(Game::Get()->mPlaySeconds, 777) << "chapter 0 was loaded";
  for (int frame = 0; frame < 20000 && TrialMgr::Running(); ++frame) {
    Play(1);
    // Each battle is the encounter's against the loaded chapter's crew.
    if (frame == 0) {
      EXPECT_GT(BattleSideCountActive(1), 0);
      EXPECT_GT(BattleSideCountActive(2), 0);
    }
  }
  ASSERT_FALSE(TrialMgr::Running()) << "the trial ends by itself";

  EXPECT_EQ(Game::Get()->mPlaySeconds, 1234) << "the player's own game is back";
  EXPECT_EQ(testsupport::ReadFile(mSlot), mMine) << "the player's slot is untouched";
  // Beside the chapters and slot 1 the per-user folder holds no save.
  int saves = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(UserDataPath("Save")).parent_path()))
    if (entry.path().extension() == ".sav") ++saves;
  EXPECT_EQ(saves, Rank::RankTrial::kChapters + 1);

  const std::string table = testsupport::ReadFile("RankTrial/out/RankTrials.csv");
  const size_t end = table.find('\n');
  ASSERT_NE(end, std::string::npos) << table;
  const std::string line = table.substr(0, end);
  // "0, " then eight ratings of two decimals, each followed by ", ", then
  // the faction's quoted name; then seven commas and the run time.
  EXPECT_EQ(line.rfind("0, ", 0), 0u) << line;
  int ratings = 0;
  for (size_t at = 3; at + 6 <= line.size() && line[at + 1] == '.' && line.compare(at + 4, 2, ", ") == 0; at += 6) {
    const float rating = std::stof(line.substr(at, 4));
    EXPECT_GE(rating, 0.0f);
    EXPECT_LE(rating, 1.0f);
    ++ratings;
  }
  EXPECT_EQ(ratings, 8) << line;
  EXPECT_EQ(line.back(), '"') << line;
  EXPECT_EQ(table.substr(end + 1, 7), ",,,,,,,");
  EXPECT_EQ(testsupport::ReadFile("Out/DamageLog.csv").rfind("ID,Tech,Dmg A,Dmg B, Pro A, Pro B\n", 0), 0u);
  EXPECT_FALSE(RArena::Get()->mSimulationFlag);
}

TEST_F(RankTrialRoadTest, AStoppedTrialGivesThePlayersGameBackToo) {
  PrepareChapters();
  ASSERT_FALSE(HasFatalFailure());
  EnableDeveloperCodes();
  // Stopped by another trial's code, and by its own code, which also writes
  // the damage log.
  for (int stop : {GRADIENT_TRIALS, TEST_RANK}) {
    PostUIEvent(UIEvent{TEST_RANK, 0}, 1);
    ASSERT_TRUE(TrialMgr::Running());
    Play(3);
    EXPECT_EQ(Game::Get()->mPlaySeconds, 777) << "a chapter is fought";
    std::remove("Out/DamageLog.csv");
    PostUIEvent(UIEvent{stop, 0}, 1);
    EXPECT_FALSE(TrialMgr::Running());
    EXPECT_EQ(Game::Get()->mPlaySeconds, 1234) << "the player's game is back after code " << stop;
    EXPECT_EQ(testsupport::ReadFile(mSlot), mMine);
    EXPECT_EQ(std::filesystem::exists("Out/DamageLog.csv"), stop == TEST_RANK);
  }
}

}  // namespace
