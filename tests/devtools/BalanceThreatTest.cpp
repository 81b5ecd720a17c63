// The threat balance trial: the group counts that even out two threats, the
// time texts, and a run over class and subclass sheets written by the test:
// its four files, the battles it fills and the ratings it records, a second
// pass, and its stop and restart by the developer command.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/data/DebugOpts.h"
#include "devtools/trials/BalanceThreat.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/RankRating.h"
#include "devtools/trials/TrialCommands.h"
#include "devtools/trials/TrialMgr.h"
#include "events/EventCodes.h"
#include "research/ResearchDataFixture.h"
#include "support/ClearPlayer.h"

namespace {

TEST(ThreatGroups, BothSidesCarryAboutTheSameThreat) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float ta, tb;
    int g1, g2;
    const char* why;
  } cases[] = {
      {100.0f, 300.0f, 15, 5, "15 x 100 = 5 x 300"},
      {300.0f, 100.0f, 5, 15, "the sides swapped"},
      {100.0f, 3000.0f, 30, 1, "19 and 0 corrected to 30 and 1"},
      {3000.0f, 100.0f, 1, 30, "1 and 30 from the first correction"},
      {200.0f, 200.0f, 10, 10, "equal threats"},
      {7.5f, 7.5f, 10, 10, "equal small threats"},
      {40.0f, 60.0f, 12, 8, "m 50: 12 and 8"},
      // A threat of nothing, or no number, has nothing to balance by.
      {0.0f, 0.0f, 10, 10, "both 0"},
      {0.0f, 50.0f, 10, 10, "side 1 at 0"},
      {50.0f, -3.0f, 10, 10, "side 2 below 0"},
      {nan, 50.0f, 10, 10, "no number"},
      // A threat a million times the other is held at the most groups an
      // encounter may field.
      {0.001f, 3000.0f, 64, 1, "held at 64"},
  };
  for (const auto& c : cases) {
    int g1 = -1, g2 = -1;
    BalanceThreat::GroupCounts(c.ta, c.tb, g1, g2);
    EXPECT_EQ(g1, c.g1) << c.why;
    EXPECT_EQ(g2, c.g2) << c.why;
  }
}

TEST(ThreatTimes, HoursMinutesAndSecondsWithoutLeadingZeros) {
  const struct {
    float ms;
    const char* text;
  } cases[] = {{0.0f, "0h0m0s"}, {999.0f, "0h0m0s"}, {59999.0f, "0h0m59s"}, {61000.0f, "0h1m1s"},
               {3723000.0f, "1h2m3s"}, {90061000.0f, "25h1m1s"}};
  for (const auto& c : cases) {
    std::string out = "old";
    BalanceThreat::TimeText(out, c.ms);
    EXPECT_EQ(out, c.text) << c.ms;
  }
}

class ThreatTrial : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    WriteData("SortedTech.csv", "UID,Name,Type,Flags\n0,Claw,Weapon,KINETIC\n");
    // Three classes of threat 100, 300 and 50; the last has two subclasses,
    // whose powers are 0.8 and 1.2 of the class's: 40 and 60.
    WriteData("Units.csv",
              "UID,Name,Index,Faction,Flags,ARMOR,Threat\n"
              "HOUND,Hound,0,CREATURE,TURRET,1,100\n"
              "BRUTE,Brute,1,CREATURE,TURRET,1,300\n"
              "MITE,Mite,2,CREATURE,TURRET,1,50\n");
    WriteData("UnitSubClass.csv",
              "UID,Name,Critter,Rank,Threat\n"
              "0,Whelp,HOUND,1,5\n"
              "1,Brute \"Big\",BRUTE,2,5\n"
              "2,Mite,MITE,1,5\n"
              "3,Mite Queen,MITE,4,5\n");
    Load();
    testing::internal::CaptureStderr();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    testing::internal::GetCapturedStderr();
    testsupport::ClearPlayer();
    RArena::SetCurrent(0);
    RArena& arena = *RArena::Get();
    arena.mTerrainFlag = 0;
    arena.mMap.Resize(GridSize{0, 0});
    mSavedLive = arena.mLiveFlag;
    arena.mLiveFlag = 1;
    arena.mPlayerMain = Vec3(10, 10, 0);
    arena.mEnemyMain = Vec3(60, 10, 0);
    arena.mPlayerSpawns = {Vec3(10, 10, 0)};
    arena.mEnemySpawns = {Vec3(60, 10, 0)};
    mSavedKeys = DebugOptValue(DBG_ENABLE_DEBUG_KEYS);
    EnableDeveloperCodes();
    BalanceThreat::CreateTrial();
  }
  void TearDown() override {
    TrialMgr::Stop();
    BalanceThreat::DeleteTrial();
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mSavedKeys);
    RArena::Get()->mLiveFlag = mSavedLive;
    RArena::Get()->mSimulationFlag = 0;
    RBattlefield::Get()->ClearActors();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ResearchDataFixture::TearDown();
  }
  // Every unit of the side keeps 1 - r of its health: the side's damage ratio is r.
  static void Damage(int side, float r) {
    for (RActor* unit : RBattlefield::Get()->List(side)) {
      unit->mHealthMax = 100.0f;
      unit->mHealth = 100.0f * (1.0f - r);
      unit->mAlive = true;
    }
  }
  static int Units(int side, int classIndex) {
    int n = 0;
    for (RActor* unit : RBattlefield::Get()->List(side)) n += unit->mClassIndex == classIndex;
    return n;
  }
  uint8_t mSavedLive = 0;
  int32_t mSavedKeys = 1;
};

TEST_F(ThreatTrial, TheSlotOfASubclassInItsClass) {
  EXPECT_EQ(BalanceThreat::SubClassSlot(0, 0), 0);
  EXPECT_EQ(BalanceThreat::SubClassSlot(2, 3), 1) << "the queen is the mite's second";
  EXPECT_EQ(BalanceThreat::SubClassSlot(2, 0), -1) << "the whelp is no mite";
  EXPECT_EQ(BalanceThreat::SubClassSlot(7, 0), -1) << "no class";
  std::string label;
  BalanceThreat::Label(label, 3);
  EXPECT_EQ(label, "Mite:Mite Queen");
}

TEST_F(ThreatTrial, TheCommandRunsTheGridWritesItsFilesAndPassesAgain) {
  ASSERT_EQ(CritterUnit::Count(), 4);
  ASSERT_TRUE(TrialCommand(BALANCE_THREAT));
  BalanceThreat::BalanceTrial* trial = BalanceThreat::Trial();
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(CurrentTrial, trial);
  EXPECT_TRUE(RArena::Get()->mSimulationFlag);
  EXPECT_EQ(TrialTotal, 16);
  EXPECT_EQ(trial->mEncounter, -1) << "no encounter to fight on: the arena's own map";

  // Threats: the class's threat at the subclass's slot; names quoted.
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Threats.csv"),
            "\"Whelp\",100\n\"Brute \"\"Big\"\"\",300\n\"Mite\",40.\n\"Mite Queen\",60.\n");
  // Expected strengths: tj x g2 / g1. Whelp against Brute 300 x 5 / 15,
  // against Mite 40 x 14 / 5, against the Queen 60 x 12 / 7; Brute against
  // the Whelp 100 x 15 / 5, against the Mite 40 x 17 / 2 (m 170), against
  // the Queen 60 x 16 / 3 (m 180). Three significant digits.
  const std::string battles = ReadDisk("Out/BalanceThreat/Battles.csv");
  EXPECT_EQ(battles.rfind(",\"Whelp\",\"Brute \"\"Big\"\"\",\"Mite\",\"Mite Queen\"\n\"Whelp\",100,100,112,103\n"
                          "\"Brute \"\"Big\"\"\",300,300,340,320\n",
                          0),
            0u)
      << battles;
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Balance.csv"),
            "MOBS,\"Hound:Whelp\",\"Brute:Brute \"\"Big\"\"\",\"Mite:Mite\",\"Mite:Mite Queen\"\n");
  const std::string powerHeader =
      "MOBS,\"Hound:Whelp\",\"Brute:Brute \"\"Big\"\"\",\"Mite:Mite\",\"Mite:Mite Queen\"\nSID,0,1,2,3\n"
      "SUBS,\"Whelp\",\"Brute \"\"Big\"\"\",\"Mite\",\"Mite Queen\"\n";
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Power.csv"), powerHeader);

  // Battle 0 is the whelps against themselves: 10 groups of three a side.
  EXPECT_EQ(Units(1, 0), 30);
  EXPECT_EQ(Units(2, 0), 30);
  // Every battle: side 1 loses 0.15 x a, side 2 0.15 x b, so the rating is
  // 0.5 + 0.1 x (b - a).
  for (int battle = 0; battle < 16; ++battle) {
    const int a = battle / 4, b = battle % 4;
    if (battle == 1) {
      // Whelps (100) against the Brute (300): 15 groups against 5.
      EXPECT_EQ(Units(1, 0), 45);
      EXPECT_EQ(Units(2, 1), 15);
      EXPECT_EQ(Units(2, 0), 0);
    }
    if (battle == 2) {
      // Whelps (100) against the Mite (40): m 70, 5 groups against 14.
      EXPECT_EQ(Units(1, 0), 15);
      EXPECT_EQ(Units(2, 2), 42);
    }
    Damage(1, 0.15f * float(a));
    Damage(2, 0.15f * float(b));
    TrialMgr::NextBattle();
  }
  // The grid ended and a second pass began on it.
  EXPECT_TRUE(TrialMgr::Running());
  EXPECT_EQ(trial->mPasses, 1);
  EXPECT_EQ(TrialIndex, 0);
  EXPECT_NEAR(trial->mBalance[1], 0.6f, 1e-5f);
  EXPECT_NEAR(trial->mBalance[4], 0.4f, 1e-5f);
  const std::string lines =
      "\"Hound:Whelp\", 0.50, 0.60, 0.70, 0.80, \n"
      "\"Brute:Brute \"\"Big\"\"\", 0.40, 0.50, 0.60, 0.70, \n"
      "\"Mite:Mite\", 0.30, 0.40, 0.50, 0.60, \n"
      "\"Mite:Mite Queen\", 0.20, 0.30, 0.40, 0.50, \n";
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Balance.csv"),
            "MOBS,\"Hound:Whelp\",\"Brute:Brute \"\"Big\"\"\",\"Mite:Mite\",\"Mite:Mite Queen\"\n" + lines);
  // The pass's powers: the mean of a subclass's ratings as side 1 and of
  // one minus its ratings as side 2, 0.5 + 0.1 x (1.5 - i). The header is
  // not repeated.
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Power.csv"), powerHeader + "1,0.650,0.550,0.450,0.350\n");

  // The second pass appends its lines: after two passes the header and 2 x n lines.
  for (int battle = 0; battle < 16; ++battle) {
    Damage(1, 0.15f * float(battle / 4));
    Damage(2, 0.15f * float(battle % 4));
    TrialMgr::NextBattle();
  }
  EXPECT_EQ(trial->mPasses, 2);
  const std::string balance = ReadDisk("Out/BalanceThreat/Balance.csv");
  EXPECT_EQ(balance, "MOBS,\"Hound:Whelp\",\"Brute:Brute \"\"Big\"\"\",\"Mite:Mite\",\"Mite:Mite Queen\"\n" + lines +
                         lines);

  // Given again while it runs, the command stops the trial.
  EXPECT_TRUE(TrialCommand(BALANCE_THREAT));
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_FALSE(RArena::Get()->mSimulationFlag);
  // A second run empties its own files but adds no header to the power
  // file, which is never emptied.
  const int experiments = trial->mExperiments;
  ASSERT_TRUE(TrialCommand(BALANCE_THREAT));
  EXPECT_EQ(trial->mExperiments, experiments + 1);
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Power.csv"),
            powerHeader + "1,0.650,0.550,0.450,0.350\n" + "2,0.650,0.550,0.450,0.350\n");
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Balance.csv"),
            "MOBS,\"Hound:Whelp\",\"Brute:Brute \"\"Big\"\"\",\"Mite:Mite\",\"Mite:Mite Queen\"\n");
}

TEST_F(ThreatTrial, ABattleIsOverAtHalfTheHealthOfEitherSideOrAfter90Seconds) {
  ASSERT_TRUE(TrialCommand(BALANCE_THREAT));
  BalanceThreat::BalanceTrial* trial = BalanceThreat::Trial();
  BattleClock::sElapsed = 10.0f;
  Damage(1, 0.4f);
  Damage(2, 0.49f);
  EXPECT_FALSE(trial->IsBattleOver());
  Damage(2, 0.5f);
  EXPECT_TRUE(trial->IsBattleOver());
  Damage(2, 0.0f);
  Damage(1, 0.6f);
  EXPECT_TRUE(trial->IsBattleOver());
  Damage(1, 0.0f);
  BattleClock::sElapsed = 90.01f;
  EXPECT_TRUE(trial->IsBattleOver());
}

TEST_F(ThreatTrial, TheRankRatingOfADamageExchange) {
  // r1 and r2 the damage ratios of sides 1 and 2.
  const struct {
    float r1, r2, rating;
  } cases[] = {{0.1f, 0.6f, 0.8333333f}, {0.9f, 0.0f, 0.0f}, {0.0f, 0.9f, 1.0f}, {0.3f, 0.3f, 0.5f},
               {0.45f, 0.15f, 0.3f}};
  RBattlefield::Get()->ClearActors();
  for (int side = 1; side <= 2; ++side)
    for (int i = 0; i < 2; ++i) {
      RActor* unit = new RActor(0, nullptr);
      unit->mEnemy = side != 1;
      unit->CreateMotor(AMK_TURRET);
      RBattlefield::Get()->AddActor(unit);
    }
  for (const auto& c : cases) {
    Damage(1, c.r1);
    Damage(2, c.r2);
    EXPECT_NEAR(RankBattleRating(), c.rating, 1e-5f) << c.r1 << " " << c.r2;
  }
}

TEST_F(ThreatTrial, WithoutSubclassesTheTrialEndsAtOnce) {
  CritterUnit::FreeAll();
  EXPECT_FALSE(TrialCommand(BALANCE_THREAT)) << "an empty grid finishes at its first battle";
  EXPECT_FALSE(TrialMgr::Running());
  BalanceThreat::BalanceTrial* trial = BalanceThreat::Trial();
  EXPECT_EQ(trial->mPasses, 0) << "an empty grid is not fought again";
  EXPECT_EQ(ReadDisk("Out/BalanceThreat/Balance.csv"), "MOBS\n");
  std::string progress = "x";
  BalanceThreat::ProgressText(progress);
  EXPECT_EQ(progress, "x") << "no trial runs";
}

TEST_F(ThreatTrial, TheProgressTextWhileItRuns) {
  ASSERT_TRUE(TrialCommand(BALANCE_THREAT));
  // Battle 9: a 2, b 1.
  for (int i = 0; i < 9; ++i) TrialMgr::NextBattle();
  std::string text;
  BalanceThreat::ProgressText(text);
  EXPECT_EQ(text.rfind("\n\nExperiment: ", 0), 0u) << text;
  EXPECT_NE(text.find("\n\nTrial Row: 2/4\nTrial Col: 1/4\n\nDuration: 0h0m"), std::string::npos) << text;
  EXPECT_NE(text.find("ms/subrow: "), std::string::npos) << text;
  EXPECT_NE(text.find("\n\n\nETA: 0h0m"), std::string::npos) << text;
}

}  // namespace
