// The forecast and the nemesis level: battle and fragment deltas with their
// notifications, the single failure card, the report's two forms, the
// bands, the weighted mean with its target and step, the saved forms and
// the two developer CSVs under Out/.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "strategy/base/Forecast.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "support/RuleWorld.h"
#include "support/ScratchFolder.h"

namespace {

class World : public CampaignLinks, public ForecastLinks {
 public:
  World() {
    CampaignLinks::Install(this);
    ForecastLinks::Install(this);
  }
  ~World() override {
    // The links hold a pointer to an object on the test's stack, so it has to be withdrawn before
    // that object goes.
    CampaignLinks::Install(nullptr);
    ForecastLinks::Install(nullptr);
    // The nemesis target depends on this count; a leftover 300 would shift the expected figures of
    // later tests.
    gEncountersFinished = 0;
  }
  void FireTrigger(const std::string&) override {}
  void Notify(const std::string& text) override { mNotes.push_back(text); }
  void MonthlyStoryHook(int, int) override {}
  double RealTime() const override { return mTime; }
  int DiscoveredPercent() const override { return 37; }
  void QueueCard(const std::string& title, const std::string& body, int region) override {
    mCards.push_back(title + "|" + body + "|" + std::to_string(region));
  }
  float BalanceScore() const override { return mScore; }
  std::string GradeText() const override { return "Decisive Victory"; }

  std::vector<std::string> mNotes, mCards;
  double mTime = 0;
  float mScore = 0;
  testsupport::FakeWorld mBattle;  // the player side's damage ratio
};

std::string ReadAll(const char* path) {
  // Binary mode keeps line ends as written, so the comparison is byte for byte. A file that cannot
  // be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Forecast, BattleDeltasFollowTheDamageTable) {
  World world;
  struct Case {
    int kind;
    // Rows of kind 1 and 4 take their delta from the damage ratio, falling from +4 at 0 to -5 at
    // 1. In the rows with a penalty the delta is ten times the penalty, although a damage of 0
    // would otherwise earn +4.
    float penalty, damage, delta;
  } cases[] = {{1, 0, 0.0f, 4}, {1, 0, 0.2f, 2}, {4, 0, 0.4f, 1}, {1, 0, 0.7f, -2},
               {1, 0, 1.0f, -5}, {2, -1, 0.0f, -10}, {3, -0.5f, 0.0f, -5}};
  for (const Case& c : cases) {
    FateRecord fate;
    fate.Reset();
    world.mBattle.mPlayerDamage = c.damage;
    fate.BattleResult(c.kind, c.penalty);
    EXPECT_FLOAT_EQ(fate.mFate, 50.0f + c.delta) << c.kind << " " << c.damage;
    ASSERT_EQ(fate.mLog.size(), 1u);
    EXPECT_EQ(fate.mLog[0].mReason, c.kind);
  }
  // Each battle sends one notification, so the index into mNotes is the row of the case table: 5
  // is the -10 row and 6 the -5 row.
  EXPECT_EQ(world.mNotes[5], "Decisive Victory." + FateDeltaText(-10));
  EXPECT_NE(world.mNotes[6].find(" -5"), std::string::npos);
  EXPECT_EQ(FateDeltaText(0), "");
  EXPECT_EQ(FateDeltaText(3).substr(0, 2), "  ");
  EXPECT_EQ(FateDeltaText(3).substr(FateDeltaText(3).size() - 3), " +3");
}

TEST(Forecast, FragmentsRestoreAShareOfTheDistance) {
  World world;
  FateRecord fate;
  fate.Reset();
  fate.AddVaultFragments(1);
  // One fragment restores 5% of the distance to 100: (100 - 50) x 0.05 = 2.5. The notification
  // shows this as a whole 2.
  EXPECT_FLOAT_EQ(fate.mFate, 52.5f);
  EXPECT_EQ(world.mNotes.back(), "Vault: 1 Fragment added." + FateDeltaText(2));
  fate.mFate = 90.0f;
  fate.AddVaultFragments(3);  // 0.5 each: the minimum of 1 applies
  EXPECT_FLOAT_EQ(fate.mFate, 93.0f);
  EXPECT_EQ(world.mNotes.back(), "Vault: 3 Fragments added." + FateDeltaText(3));
  EXPECT_EQ(fate.mLog.back().mReason, -1);
}

TEST(Forecast, FirstFallToZeroQueuesOneCard) {
  World world;
  GameCalendar::Get().mDay = 412.0f;
  FateRecord fate;
  fate.Reset();
  fate.Change(-50.0f, 2);  // exactly 0 fails
  // The day is kept as a whole number and marks the first failure; the deeper fall on day 500
  // below must not overwrite it.
  EXPECT_EQ(fate.mFailDay, 412);
  ASSERT_EQ(world.mCards.size(), 1u);
  EXPECT_EQ(world.mCards[0],
            "GAME OVER|Your F.A.T.E. has run out and your Campaign has failed at 37% complete.\n\nYou may "
            "continue to explore, but you will not get the best ending.|12");
  // Still the normal report: the forecast has not gone below 0.
  EXPECT_NE(fate.ReportText().find("Fate Rank:"), std::string::npos);

  GameCalendar::Get().mDay = 500.0f;
  fate.Change(-180.0f, 2);
  // The forecast stops at -100, but the lowest value is taken before that limit: 0 - 180 = -180.
  EXPECT_FLOAT_EQ(fate.mFate, -100.0f);
  EXPECT_FLOAT_EQ(fate.mLowestFate, -180.0f);
  EXPECT_EQ(fate.mFailDay, 412);
  EXPECT_EQ(world.mCards.size(), 1u);
  const std::string report = fate.ReportText();
  EXPECT_NE(report.find(" Your luck has run out!<#>"), std::string::npos);
  EXPECT_EQ(report.find("Fate Rank:"), std::string::npos);
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Forecast, BandsRanksAndPulse) {
  World world;
  struct Band {
    int n, band;
    const char* rank;
  } bands[] = {{100, 9, "Perfect"}, {99, 8, "Excellent"}, {33, 2, "Bad"}, {34, 3, "Poor"},
               {0, 0, "Terrible"},  {-40, 0, "Terrible"},  {150, 8, "Excellent"}};
  for (const Band& b : bands) {
    EXPECT_EQ(FateBand(b.n), b.band) << b.n;
    EXPECT_STREQ(FateRankName(b.n), b.rank) << b.n;
  }
  world.mTime = 0.0;  // sin 0: 70 %
  // The opacity is the top byte of the colour. 0.7 x 255 = 178.5 is no whole number, so the
  // tolerance of 1 accepts either neighbour.
  EXPECT_NEAR(static_cast<double>(FateColour() >> 24), 0.7 * 255, 1.0);
  world.mTime = 3.14159265 / 4.0;  // sin(3 pi / 2): 40 %
  EXPECT_NEAR(static_cast<double>(FateColour() >> 24), 0.4 * 255, 1.0);
  // The clock stands still between the two calls, so the pulsing colour can be compared exactly.
  // 33 still pulses, 34 has a colour of its own.
  EXPECT_EQ(FateColourFor(33), FateColour());
  EXPECT_NE(FateColourFor(34), FateColour());

  FateRecord fate;
  fate.Reset();
  const std::string report = fate.ReportText();
  EXPECT_NE(report.find("Forecasted Advance of Terran Expedition<#>\n\n"), std::string::npos);
  EXPECT_NE(report.find("Fair<#>\r\n"), std::string::npos);
  EXPECT_NE(report.find("50%<#>\r\n"), std::string::npos);
  EXPECT_NE(report.find("Normal<#>"), std::string::npos);
}

TEST(Forecast, NemesisFollowsTheWeightedScore) {
  World world;
  NemesisRecord nemesis;
  nemesis.Reset();
  // Normal: target 1.7 at the start; a single battle's score is the mean.
  world.mScore = 1.75f;
  nemesis.RecordBattle(1, 8);
  EXPECT_NEAR(nemesis.mDelta, 0.05f, 1e-5f);
  // The level moves by 0.4 of the delta from its start at 1: 1 + 0.4 x 0.05 = 1.02.
  EXPECT_NEAR(nemesis.mLevel, 1.02f, 1e-5f);
  ASSERT_EQ(nemesis.mBattles.size(), 1u);
  EXPECT_EQ(nemesis.mBattles[0].mEncounter, 8);
  EXPECT_NEAR(nemesis.mBattles[0].mLevel, 1.02f, 1e-5f);

  // The newest weighs 1, the one before (1 - 1/23)^3.
  world.mScore = 0.5f;
  nemesis.RecordBattle(2, 9);
  const float w = std::pow(22.0f / 23.0f, 3.0f);
  // The mean is about 1.083, so the delta is about -0.617. 0.4 of that is -0.247, more than the
  // largest step of 0.2; 1.02 - 0.2 = 0.82 then rises to the bound 0.9.
  EXPECT_NEAR(nemesis.mDelta, (0.5f + w * 1.75f) / (1.0f + w) - 1.7f, 1e-5f);
  EXPECT_NEAR(nemesis.mLevel, 0.9f, 1e-5f);  // a full step of 0.2, stopped at Normal's lower bound

  // Past 200 finished encounters the target moves beyond its end value.
  gEncountersFinished = 300;
  nemesis.Reset();
  world.mScore = 1.0f;
  nemesis.RecordBattle(1, 300);
  // 300 / 200 = 1.5 is not capped at 1, so the target runs on past 1.3: -0.85 + 1.95 = 1.1.
  EXPECT_NEAR(nemesis.mDelta, 1.0f - (-0.5f * 1.7f + 1.5f * 1.3f), 1e-5f);  // -0.1
  EXPECT_NEAR(nemesis.mLevel, 1.0f - 0.04f, 1e-5f);
  EXPECT_EQ(nemesis.mBattles[0].mFinished, 300);
}

TEST(Forecast, NemesisMeanReadsOnlyTheNewestTwentyFour) {
  World world;
  NemesisRecord nemesis;
  nemesis.Reset();
  // The score is this large so that a leak shows. By the same weight formula a 25th battle would
  // weigh (-1/23)^3, about -0.00008, and still shift the mean by about 0.0013, well over the
  // tolerance.
  world.mScore = 100.0f;  // pushed out of the window by the 24 after it
  nemesis.RecordBattle(1, 0);
  world.mScore = 1.7f;
  for (int i = 0; i < 24; ++i) nemesis.RecordBattle(1, i + 1);
  EXPECT_NEAR(nemesis.mDelta, 0.0f, 1e-4f);
}

TEST(Forecast, SavedRecordsRoundTripAndOldVersionsKeepDefaults) {
  World world;
  GameCalendar::Get().mDay = 30.0f;
  FateRecord fate;
  fate.Reset();
  fate.Change(-60.0f, 2);
  fate.Change(5.0f, -1);
  NemesisRecord nemesis;
  nemesis.Reset();
  world.mScore = 2.0f;
  nemesis.RecordBattle(4, 17);
  std::vector<uint8_t> buffer(512);
  SArc save(false, buffer.data(), buffer.size());
  nemesis.Serialise(save);
  fate.Serialise(save);
  ASSERT_FALSE(save.Failed());
  // The nemesis record takes 36 bytes, three words and one battle of 24; the fate record takes 48,
  // four words and two log entries of 16. The archive has no gaps, so loading must follow the same
  // order.
  EXPECT_EQ(save.Cursor(), (4u + 4u + 4u + 24u) + (4u + 4u + 4u + 4u + 2u * 16u));

  NemesisRecord n2;
  FateRecord f2;
  SArc load(true, buffer.data(), save.Cursor());
  n2.Serialise(load);
  f2.Serialise(load);
  ASSERT_FALSE(load.Failed());
  EXPECT_FLOAT_EQ(n2.mLevel, nemesis.mLevel);
  EXPECT_FLOAT_EQ(n2.mDelta, nemesis.mDelta);
  ASSERT_EQ(n2.mBattles.size(), 1u);
  EXPECT_EQ(n2.mBattles[0].mEncounter, 17);
  EXPECT_FLOAT_EQ(n2.mBattles[0].mResult, 4.0f);
  EXPECT_FLOAT_EQ(f2.mFate, -5.0f);
  EXPECT_FLOAT_EQ(f2.mLowestFate, -10.0f);
  EXPECT_EQ(f2.mFailDay, 30);
  ASSERT_EQ(f2.mLog.size(), 2u);
  EXPECT_FLOAT_EQ(f2.mLog[1].mDelta, 5.0f);

  // Version 120 has neither the lowest value nor the fail day.
  const int version = SaveVersion;
  SaveVersion = 120;
  std::vector<uint8_t> old(64, 0);
  SArc write(false, old.data(), old.size());
  float value = 12.0f;
  int32_t count = 0;
  write.SerialiseFloat(value);
  write.SerialiseInt(count);
  FateRecord f3;
  f3.Reset();
  f3.mFailDay = 77;
  SArc read(true, old.data(), write.Cursor());
  f3.Serialise(read);
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and would
  // leave version 120 set for later tests.
  SaveVersion = version;
  ASSERT_FALSE(read.Failed());
  EXPECT_FLOAT_EQ(f3.mFate, 12.0f);
  // The lowest value stays at the 50 of Reset; it is not drawn down to the 12 just loaded.
  EXPECT_FLOAT_EQ(f3.mLowestFate, 50.0f);
  EXPECT_EQ(f3.mFailDay, 77);

  // A count the archive cannot hold is refused.
  int32_t huge[3] = {0, 0, 1 << 28};
  SArc bad(true, huge, sizeof huge);
  NemesisRecord n3;
  n3.Serialise(bad);
  EXPECT_TRUE(bad.Failed());
  EXPECT_TRUE(n3.mBattles.empty());

  // Numbers that are not finite, or a result that is no result kind, are refused.
  const float nan = std::nanf("");
  struct Bad {
    float level, score, result;
  } bads[] = {{nan, 1.0f, 1.0f}, {1.0f, nan, 1.0f}, {1.0f, 1.0f, 3e5f}, {50.0f, 1.0f, 1.0f}};
  for (const Bad& b : bads) {
    float words[9] = {b.level, 0.0f, 0.0f, b.score, b.result, 0.0f, 0.0f, 0.0f, 1.0f};
    const int32_t one = 1;
    // The count is an integer among floats, so its bits are copied in; assigning 1.0f would read
    // as a huge count. The nine words hold exactly one battle, which leaves the bad value as the
    // reason for the failure.
    std::memcpy(&words[2], &one, 4);
    SArc in(true, words, sizeof words);
    NemesisRecord n4;
    n4.Serialise(in);
    EXPECT_TRUE(in.Failed()) << b.level << " " << b.score << " " << b.result;
  }
  // 102 is finite, so this row needs an upper limit on the forecast and not just a check for
  // infinity.
  for (float saved : {std::numeric_limits<float>::infinity(), 102.0f}) {
    float fateWords[4] = {saved, 50.0f, 0.0f, 0.0f};
    SArc fateIn(true, fateWords, sizeof fateWords);
    FateRecord f4;
    f4.Serialise(fateIn);
    EXPECT_TRUE(fateIn.Failed()) << saved;
  }
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Forecast, CsvsGoUnderOutWithNamedColumns) {
  World world;
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("forecast"));
  GameCalendar::Get().mDay = 40.0f;
  NemesisRecord nemesis;
  nemesis.Reset();
  world.mScore = 1.75f;
  nemesis.RecordBattle(3, 6);
  FateRecord fate;
  fate.Reset();
  fate.Change(-2.5f, 3);
  ASSERT_TRUE(nemesis.WriteCsv());
  ASSERT_TRUE(fate.WriteSimCsv());
  EXPECT_EQ(ReadAll("Out/Balance/Nemesis.csv"),
            "Enc,Result,Score,WeightedScore,RawPower\n6,3,1.75,5.e-002,1.02\n");
  EXPECT_EQ(ReadAll("Out/Balance/FateSim.csv"), "Day,Reason,Delta,Fate\n40,3,-2.5,47.5\n");
  GameCalendar::Get().mDay = 7.0f;
}

}  // namespace

namespace {

// The history keeps one battle a day over a campaign's ten years: a file of
// that many loads, one more is refused, and a full record lets its oldest go.
TEST(Forecast, TheBattleHistoryHoldsTenYearsOfDailyBattles) {
  World world;
  for (const int32_t battles : {3650, 3651}) {
    NemesisRecord nemesis;
    nemesis.Reset();
    // The entries hold values the loader accepts, so the count alone decides whether the file is
    // refused.
    nemesis.mBattles.assign(static_cast<size_t>(battles), NemesisEntry{1.5f, 1.0f, 7, 2, 0.0f, 1.0f});
    std::vector<uint8_t> buffer(12 + 24 * static_cast<size_t>(battles));
    SArc save(false, buffer.data(), buffer.size());
    nemesis.Serialise(save);
    // Saving has no such limit: 3651 battles are written without failure and refused on loading.
    ASSERT_FALSE(save.Failed());
    NemesisRecord loaded;
    SArc load(true, buffer.data(), save.Cursor());
    loaded.Serialise(load);
    EXPECT_EQ(!load.Failed(), battles == 3650) << battles;
  }
  NemesisRecord nemesis;
  nemesis.Reset();
  for (int i = 0; i < 3652; ++i) nemesis.RecordBattle(1, i);
  ASSERT_EQ(nemesis.mBattles.size(), 3650u);
  // 3652 battles are two too many, so encounters 0 and 1 are gone and 2 is the oldest left.
  EXPECT_EQ(nemesis.mBattles.front().mEncounter, 2);
  EXPECT_EQ(nemesis.mBattles.back().mEncounter, 3651);
}

}  // namespace
