// The encounter trials started as the developer's debug-menu link starts
// them, in the program's own Main on the packed data: the trial fights the
// play-test save while the player's game waits in its hold file, and
// however the trial ends the player's game comes back, no save slot written
// and no trial item left in a squad that has none in stock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleStatScale.h"
#include "battle/CritterClass.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/files/FileServices.h"
#include "devtools/trials/GradientTrial.h"
#include "devtools/trials/TrialCommands.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/TrialMgr.h"
#include "hud/MainRoadFixture.h"
#include "research/TechItem.h"
#include "strategy/crew/AutoEquip.h"
#include "devtools/trials/UnitTrials.h"
#include "devtools/trials/UTrial.h"

namespace {

namespace fs = std::filesystem;

class TrialRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    StartGameFromMenus();
    ManTheSquad();
    EnableDeveloperCodes();
  }
  void TearDown() override {
    if (TrialMgr::Running()) TrialMgr::Stop();
    MainRoadTest::TearDown();
  }
  // Every file of the per-user save folder outside the trials' own folders,
  // with its time of writing; the profile (the player's statistics, which
  // every write of a game brings up to date) is no save.
  static std::map<std::string, fs::file_time_type> PlayerSaves() {
    std::map<std::string, fs::file_time_type> files;
    std::error_code error;
    const fs::path root = UserDataPath("Save");
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      const std::string relative = fs::relative(it->path(), root).string();
      if (relative.rfind("Playtest", 0) == 0 || relative.rfind("Trials", 0) == 0 || relative == "Profile.prf" ||
          !it->is_regular_file())
        continue;
      files[relative] = it->last_write_time();
    }
    return files;
  }
  // Crew member 7, off the squad, carries the mark of the game it is in.
  static CUnit& Marked() { return *CPlayer::Get().Unit(7); }
  static std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(TrialRoadTest, TheEquipmentTrialFightsThePlaytestSaveAndGivesThePlayersGameBack) {
  Marked().mWounds = 0x5;
  ASSERT_TRUE(Game::Get()->SaveLoad(PlaytestSavePath(100), false));
  Marked().mWounds = 0;
  const auto saves = PlayerSaves();
  const int fire = FindTechIndex("Fire");
  ASSERT_GE(fire, 0);

  PostUIEvent(UIEvent{UNITEQUIP_TRIALS, 0}, 1);
  ASSERT_TRUE(TrialMgr::Running());
  EXPECT_TRUE(HoldingGame());
  EXPECT_TRUE(fs::exists(UserDataPath(kHeldGamePath)));
  EXPECT_EQ(Marked().mWounds, 0x5u) << "the battle is fought from the play-test save";
  int armed = 0;
  for (CUnit* member : CPlayer::Get().mCrew)
    if (member->mDeployed) {
      EXPECT_EQ(member->SlotItem(TechAt(fire)->mSlotClass), fire);
      ++armed;
    }
  EXPECT_EQ(armed, 2);
  EXPECT_NE(RunningBattle(), nullptr);
  EXPECT_EQ(RArena::Get()->mEncounterIndex, 100);

  // A few frames of the battle as the game steps it, then the battle's end.
  Play(10);
  for (int i = 0; i < 3 && TrialMgr::Running(); ++i) TrialMgr::NextBattle();
  ASSERT_FALSE(TrialMgr::Running());

  EXPECT_FALSE(HoldingGame());
  EXPECT_EQ(Marked().mWounds, 0u) << "the player's game is back";
  EXPECT_EQ(PlayerSaves(), saves) << "no save slot written";
  if (!AutoEquipUsable(*TechAt(fire)))
    for (CUnit* member : CPlayer::Get().mCrew)
      for (int n = 0; n < kCrewSlotCount; ++n) EXPECT_NE(member->SlotItem(n), fire) << "no stock, no trial item";
  const std::vector<std::string> table = Lines("Out/UnitEquipTrials.csv");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0], "TECH,SCORE");
  EXPECT_NE(table[1].find(",Fire,"), std::string::npos) << table[1];
}

TEST_F(TrialRoadTest, AGradientTrialStoppedByItsCodeGivesThePlayersGameBack) {
  const auto saves = PlayerSaves();
  const uint32_t wounds = Marked().mWounds;
  PostUIEvent(UIEvent{GRADIENT_TRIALS, 0}, 1);
  ASSERT_TRUE(TrialMgr::Running());
  ASSERT_TRUE(HoldingGame());
  Play(20);
  EXPECT_TRUE(TrialMgr::Running()) << "the trial's battle runs";
  // What the trial does to the game in memory goes with it.
  Marked().mWounds = wounds ^ 0x3u;
  PostUIEvent(UIEvent{GRADIENT_TRIALS, 0}, 1);
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_FALSE(HoldingGame());
  EXPECT_EQ(Marked().mWounds, wounds);
  EXPECT_EQ(PlayerSaves(), saves);
  // And the stopped trial scales no battle of the game's.
  EXPECT_FLOAT_EQ(ScaleBattleStat(120.0f, BSS_HP, 2), 120.0f);
}

TEST_F(TrialRoadTest, ATrialItemTheBaseHasNoneOfLeavesTheSquad) {
  const int fire = FindTechIndex("Fire");
  ASSERT_GE(fire, 0);
  ASSERT_FALSE(AutoEquipUsable(*TechAt(fire))) << "a new campaign has no Fire in stock";
  UnitEquip::EquipTrialItem(fire);
  std::vector<CUnit*> squad;
  for (CUnit* member : CPlayer::Get().mCrew)
    if (member->mDeployed) squad.push_back(member);
  ASSERT_EQ(squad.size(), 2u);
  for (CUnit* member : squad) {
    EXPECT_EQ(member->SlotItem(TechAt(fire)->mSlotClass), fire);
    EXPECT_FALSE(member->mAutoEquip) << "no re-equip takes the item back during the trial";
  }
  EXPECT_EQ(UnitEquip::TakeBackTrialItems({-1, fire}), 2);
  for (CUnit* member : squad) {
    for (int n = 0; n < kCrewSlotCount; ++n) EXPECT_NE(member->SlotItem(n), fire);
    EXPECT_TRUE(member->mAutoEquip);
  }
  EXPECT_EQ(UnitEquip::TakeBackTrialItems({fire}), 0) << "nothing left to take";
}

TEST_F(TrialRoadTest, TheImpactTrialAddsOneGroupOfEachUnitToEveryEncounterOfItsSample) {
  PostUIEvent(UIEvent{UNITIMPACT_TRIALS, 0}, 1);
  ASSERT_TRUE(TrialMgr::Running());
  const UnitImpact::UnitImpactTrial& trial = UnitImpact::Get();
  const std::vector<int32_t> sample = TrialEncounterSample(4);
  ASSERT_FALSE(sample.empty());
  EXPECT_LE(sample.size(), 20u);
  ASSERT_GT(trial.mUnits.size(), 1u);
  EXPECT_EQ(trial.mUnits[0], -1) << "the baseline first";
  EXPECT_EQ(TrialRows, static_cast<int>(sample.size()));
  EXPECT_EQ(TrialVariantsB, static_cast<int>(trial.mUnits.size()));
  // The enemy side of the first row without a unit added, and with the first
  // unit's group (a leader and two followers, or one structure).
  auto enemies = [] { return static_cast<int>(RBattlefield::Get()->List(2).size()); };
  const int baseline = enemies();
  TrialMgr::NextBattle();
  const CritterUnit* first = CritterUnit::Get(trial.mUnits[1]);
  ASSERT_NE(first, nullptr);
  const int group = first->mCritter == CritterClass::kCityTurret || first->mCritter == CritterClass::kFortification ? 1 : 3;
  EXPECT_EQ(enemies(), baseline + group);
  int battles = 1;  // the battles ended: each NextBattle ends one
  for (; TrialMgr::Running() && battles < 5000; ++battles) TrialMgr::NextBattle();
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_EQ(battles, static_cast<int>(sample.size() * trial.mUnits.size()));
  const std::vector<std::string> table = Lines("Out/UnitImpactTrials.csv");
  ASSERT_EQ(table.size(), 2 + trial.mUnits.size() + UnitImpact::kClasses);
  EXPECT_EQ(table[0], "UNIT,SCORE");
  EXPECT_EQ(table[1].rfind("NULL:NULL,", 0), 0u) << table[1];
  EXPECT_EQ(table[1 + trial.mUnits.size()], "");
  // Every battle is scored as it starts, both sides whole: a balance of 1,
  // so 100 for every unit, and for a class the mean over its units.
  for (size_t i = 1; i <= trial.mUnits.size(); ++i) EXPECT_EQ(table[i].substr(table[i].find(',')), ",100.000");
  int classesWithUnits = 0;
  for (int j = 0; j < UnitImpact::kClasses; ++j) {
    const std::string& line = table[size_t(2 + trial.mUnits.size() + size_t(j))];
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    const CritterClass* c = CritterClass::Get(j);
    if (!c) continue;
    int listed = 0;
    for (int32_t u : trial.mUnits)
      if (const CritterUnit* row = CritterUnit::Get(u); row && row->mCritter == j) ++listed;
    if (c->UnitCount() == 0) {
      EXPECT_EQ(line, c->mName + ":,0.000," + std::to_string(static_cast<int>(c->mThreat)));
    } else if (listed == c->UnitCount()) {
      EXPECT_EQ(line, c->mName + ":,100.000," + std::to_string(static_cast<int>(c->mThreat)));
      ++classesWithUnits;
    }
  }
  EXPECT_GT(classesWithUnits, 0);
}

TEST_F(TrialRoadTest, TheChapterGridFightsTheTestsEncounterInEachChapterSave) {
  // Chapter saves 2 to 6, each marked with its number.
  const uint32_t wounds = Marked().mWounds;
  for (int chapter = 2; chapter <= 6; ++chapter) {
    Marked().mWounds = 0x100u * uint32_t(chapter);
    ASSERT_TRUE(Game::Get()->SaveLoad(TestChapterPath(chapter), false));
  }
  Marked().mWounds = wounds;
  StartEncounterAtSite(57);
  ASSERT_EQ(RArena::Get()->mEncounterIndex, 57);
  const int32_t savedMode = UTrialMode;
  UTrialMode = 2;
  float result = -1.0f;
  BeginUniversalTrial(&result);
  ASSERT_TRUE(TrialMgr::Running());
  EXPECT_EQ(TrialRows, 5);
  EXPECT_EQ(TrialRepeats, 10);
  std::vector<uint32_t> marks;
  int battles = 1;  // the battles ended: each NextBattle ends one
  for (; TrialMgr::Running() && battles <= 60; ++battles) {
    int row, a, b, repeat;
    TrialMgr::CellOf(row, a, b, repeat);
    if (repeat == 0) {
      marks.push_back(Marked().mWounds);
      EXPECT_EQ(RArena::Get()->mEncounterIndex, 57) << "chapter " << row + 2;
      EXPECT_FALSE(RBattlefield::Get()->List(2).empty()) << "the encounter's units, chapter " << row + 2;
    }
    TrialMgr::NextBattle();
  }
  UTrialMode = savedMode;
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_EQ(battles - 1, 50);
  EXPECT_EQ(marks, (std::vector<uint32_t>{0x200u, 0x300u, 0x400u, 0x500u, 0x600u}));
  int values = 0;
  for (char c : UTrial::Get().mColumnText) values += c == ',';
  EXPECT_EQ(values, 5);
  EXPECT_EQ(Marked().mWounds, wounds) << "the player's game is back";
  UTrial::Get().mResult = nullptr;
}

}  // namespace
