// The battle score (side strength and balance) and the aspect trackers.

#include <gtest/gtest.h>

#include <string>

#include "battle/BattleFixture.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/BattleScore.h"
#include "research/TechItem.h"
#include "support/RuleWorld.h"

namespace {

using battletest::BattleTest;
using testsupport::TechListBuilder;

class Score : public BattleTest {};

TEST_F(Score, SideStrengthFallsFasterWhenArmourGoesToo) {
  // Side 1: H 200, A 100; the living unit keeps h 50 and a 25:
  // 50 x (25 + 50) / (200 x 300) = 0.0625.
  RActor* hurt = Add(1, Vec3(1, 1, 0), 50.0f);
  hurt->mArmourDurabilityMax = 50.0f;
  hurt->mArmourDurability = 25.0f;
  RActor* dead = Add(1, Vec3(2, 1, 0), 0.0f);
  dead->mArmourDurabilityMax = 50.0f;
  dead->mArmourDurability = 40.0f;
  dead->mAlive = false;
  // Side 2 untouched: 80 of 80 with 30 of 30 armour.
  RActor* whole = Add(2, Vec3(9, 9, 0), 80.0f);
  whole->mHealthMax = 80.0f;
  whole->mArmourDurabilityMax = whole->mArmourDurability = 30.0f;
  EXPECT_FLOAT_EQ(BattleScore::SideStrength(1), 0.0625f);
  EXPECT_FLOAT_EQ(BattleScore::SideStrength(2), 1.0f);
  EXPECT_FLOAT_EQ(BattleScore::Balance(), 0.0625f);
  // Half the health and no armour lost on side 2: 40 x 70 / (80 x 110).
  whole->mHealth = 40.0f;
  EXPECT_NEAR(BattleScore::SideStrength(2), 40.0f * 70.0f / (80.0f * 110.0f), 1e-6f);
}

TEST_F(Score, EmptySidesHaveNoStrengthAndUntouchedSidesAreEven) {
  EXPECT_FLOAT_EQ(BattleScore::SideStrength(1), 0.0f) << "no units";
  RActor* ghost = Add(1, Vec3(1, 1, 0), 0.0f);
  ghost->mHealthMax = 0.0f;
  EXPECT_FLOAT_EQ(BattleScore::SideStrength(1), 0.0f) << "maximum health 0";
  Field().ClearActors();
  Add(1, Vec3(1, 1, 0));
  Add(2, Vec3(9, 9, 0));
  EXPECT_FLOAT_EQ(BattleScore::Balance(), 1.0f);
}

TEST_F(Score, SideStrengthCountsLeadersAndSingleUnitsNotTheFirstFollower) {
  // Side 1: a whole leader (100 of 100), its first follower fallen, which
  // does not count, and a second follower at 50 of 100, which does:
  // h 150, H 200, no armour: 150 x 150 / (200 x 200) = 0.5625.
  Add(1, Vec3(1, 1, 0), 100.0f, 0);
  RActor* first = Add(1, Vec3(2, 1, 0), 0.0f, 1);
  first->mAlive = false;
  Add(1, Vec3(3, 1, 0), 50.0f, 2);
  // Side 2: one single unit at 30 of 100 with armour 10 of 40:
  // 30 x 40 / (100 x 140).
  RActor* single = Add(2, Vec3(9, 9, 0), 30.0f, 0);
  single->mArmourDurabilityMax = 40.0f;
  single->mArmourDurability = 10.0f;
  EXPECT_FLOAT_EQ(BattleScore::SideStrength(1), 0.5625f);
  EXPECT_NEAR(BattleScore::SideStrength(2), 1200.0f / 14000.0f, 1e-6f);
  EXPECT_NEAR(BattleScore::Balance(), 0.5625f + 1.0f - 1200.0f / 14000.0f, 1e-6f);
}

TEST(AspectBands, ThreatBandsAndCsvFields) {
  const struct {
    float threat;
    int band;
  } cases[] = {{0.0f, 0}, {299.0f, 0}, {300.0f, 1}, {2950.0f, 9}, {3500.0f, 9}, {-5.0f, 0}, {1e30f, 9}};
  for (const auto& c : cases) EXPECT_EQ(ThreatBand(c.threat), c.band) << c.threat;
  EXPECT_EQ(CsvField("Volgar,140"), "\"Volgar,140\"");
  EXPECT_EQ(CsvField("the \"Warden\""), "\"the \"\"Warden\"\"\"");
}

TEST_F(Score, TheTrackersCreditTheBattleToWhatTookPart) {
  TechListBuilder techs;
  const int rifle = techs.Add("Rifle", TT_WEAPON).mIndex;
  techs.Add("Relic", TT_RESOURCE).mSlotClass = 25;
  techs.Add("Nothing", TT_RESOURCE);
  GetTechList()[size_t(rifle)]->mSlotClass = 3;
  // A crew member with the rifle in two slots; an enemy of class 5 and a
  // player unit of class 5 (not crew).
  RActor* crew = Add(1, Vec3(1, 1, 0), 100.0f, 0, true);
  crew->mCrew->mSlots[0].mContent = rifle;
  crew->mCrew->mSlots[1].mContent = rifle;
  RActor* enemy = Add(2, Vec3(9, 9, 0), 50.0f);
  enemy->mClassIndex = 5;
  RActor* ally = Add(1, Vec3(2, 1, 0));
  ally->mClassIndex = 5;
  // The set lives as long as the program: a test run before in this process
  // leaves its sums, so they start from zero here.
  for (const auto& tracker : AspectTracker::Set()) tracker->mStats.assign(tracker->mStats.size(), AspectStat{});
  AspectTracker::Record(nullptr);
  const auto& set = AspectTracker::Set();
  ASSERT_EQ(set.size(), 7u);
  const char* names[7] = {"TechPlayer", "TechEnemy", "Unit", "SubClass", "Threat", "Faction", "Enc"};
  for (size_t i = 0; i < 7; ++i) EXPECT_STREQ(set[i]->mName, names[i]);
  // Balance: side 1 whole (1) + 1 - side 2 at half health (0.25) = 1.75.
  const AspectStat& rifleStat = set[0]->mStats[size_t(rifle)];
  EXPECT_FLOAT_EQ(rifleStat.present, 1.0f);
  EXPECT_FLOAT_EQ(rifleStat.usage, 2.0f);
  EXPECT_FLOAT_EQ(rifleStat.score, 1.75f);
  EXPECT_FLOAT_EQ(rifleStat.usageScore, 1.75f);
  EXPECT_FLOAT_EQ(set[1]->mStats[size_t(rifle)].present, 0.0f) << "the enemy carries none";
  EXPECT_FLOAT_EQ(set[2]->mStats[5].usage, 1.0f) << "the enemy of class 5 only";
  EXPECT_FLOAT_EQ(set[2]->mStats[33].usage, 1.0f) << "crew count";
  // A second battle at balance 1: the means move half way.
  enemy->mHealth = 100.0f;
  enemy->mHealthMax = 100.0f;
  AspectTracker::Record(nullptr);
  EXPECT_FLOAT_EQ(rifleStat.present, 2.0f);
  EXPECT_FLOAT_EQ(rifleStat.score, 1.375f);
  EXPECT_FLOAT_EQ(rifleStat.usage, 4.0f);
  // The report lists the rifle, not the items of class 25 or none that
  // never took part; names are quoted.
  const std::string report = AspectTracker::ReportText();
  EXPECT_EQ(report.rfind("ASPECT,UID,NAME,USAGE_SCORE,USAGE_COUNT,SCORE,PRESENT,\n", 0), 0u);
  EXPECT_NE(report.find("TechPlayer,0,\"Rifle\", 1.375,4, 1.375,2\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("Relic"), std::string::npos);
  EXPECT_EQ(report.find("Nothing"), std::string::npos);
  EXPECT_NE(report.find("Threat,9,\"2700\""), std::string::npos);
}

}  // namespace
