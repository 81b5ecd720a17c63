// The progress log on its own: its turns and their stamps, counting into the
// current turn, the saved layout byte for byte (and the counts a hostile
// file gives it), and its two reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "core/files/SArc.h"
#include "devtools/progress/ProgressLog.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "support/MemoryPeak.h"
#include "support/TestFiles.h"

namespace {

// Little-endian words of a saved log, written out by hand.
struct Bytes {
  std::string data;
  Bytes& I32(int32_t v) {
    data.append(reinterpret_cast<const char*>(&v), 4);
    return *this;
  }
  Bytes& I64(int64_t v) {
    data.append(reinterpret_cast<const char*>(&v), 8);
    return *this;
  }
};

class ProgressLogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mFinished = gEncountersFinished;
    mInsight = CPlayer::Get().mInsightTotal;
  }
  void TearDown() override {
    gEncountersFinished = mFinished;
    CPlayer::Get().mInsightTotal = mInsight;
    GameCalendar::Get().Init();
    AppTest::TearDown();
  }
  // The clock, the calendar and the player's insight as a turn's stamp reads them.
  static void Stamp(double seconds, int32_t month, float insight) {
    GameClock::SetTotalRealTime(seconds);
    GameCalendar::Get().mMonthIndex = month;
    CPlayer::Get().mInsightTotal = insight;
  }
  static bool Load(ProgressLog& log, const std::string& bytes) {
    std::string copy = bytes;
    SArc arc(true, copy.data(), copy.size());
    log.Serialise(arc);
    return !arc.Failed();
  }
  static std::string Save(ProgressLog& log) {
    std::vector<char> buffer(1 << 16);
    SArc arc(false, buffer.data(), buffer.size());
    log.Serialise(arc);
    EXPECT_FALSE(arc.Failed());
    return std::string(buffer.data(), arc.Cursor());
  }

  int32_t mFinished = 0;
  float mInsight = 0.0f;
};

// Three turns of every shape: two counters (one with a sub), none, and one
// without item or sub; time stamps whose high words are set, one whose low
// word reads as -1; a negative insight.
const Bytes kThreeTurns = Bytes()
                              .I32(3)
                              .I32(2)
                              .I32(0).I32(7).I32(-1).I32(2)
                              .I32(3).I32(12).I32(2).I32(1)
                              .I64(0x0000000200000005ll).I32(4).I32(13)
                              .I32(0)
                              .I64(90061).I32(9).I32(250)
                              .I32(1)
                              .I32(5).I32(-1).I32(-1).I32(1)
                              .I64(0x00000001FFFFFFFFll).I32(11).I32(-3);

TEST_F(ProgressLogTest, ASavedLogComesBackTurnByTurnAndSavesTheSameBytes) {
  ProgressLog log;
  ASSERT_TRUE(Load(log, kThreeTurns.data));
  ASSERT_EQ(log.TurnCount(), 3);
  EXPECT_EQ(log.Turn(), 2);
  const std::vector<ProgressTurn>& turns = log.Turns();
  EXPECT_EQ(turns[0].mCounters, (std::vector<ProgressCounter>{{0, 7, -1, 2}, {3, 12, 2, 1}}));
  EXPECT_EQ(turns[0].mTimeStamp, 8589934597ll);
  EXPECT_EQ(turns[0].mMonth, 4);
  EXPECT_EQ(turns[0].mInsight, 13);
  EXPECT_TRUE(turns[1].mCounters.empty());
  EXPECT_EQ(turns[1].mTimeStamp, 90061);
  EXPECT_EQ(turns[1].mMonth, 9);
  EXPECT_EQ(turns[1].mInsight, 250);
  EXPECT_EQ(turns[2].mCounters, (std::vector<ProgressCounter>{{5, -1, -1, 1}}));
  EXPECT_EQ(turns[2].mTimeStamp, 8589934591ll);
  EXPECT_EQ(turns[2].mMonth, 11);
  EXPECT_EQ(turns[2].mInsight, -3);

  EXPECT_EQ(Save(log), kThreeTurns.data);

  // The loaded turns replace the log's own: a longer log loads as the file's.
  ProgressLog longer;
  longer.StartTurn(6);
  longer.Count(PROGRESS_BUILD, 4, 1, -1);
  ASSERT_TRUE(Load(longer, kThreeTurns.data));
  EXPECT_EQ(longer.Turns(), turns);
}

// Every count is checked against its limit and the bytes left before the
// log makes anything: the file is refused and the log keeps its turns, also
// when the file fails after some turns have read.
TEST_F(ProgressLogTest, CountsTheFileCannotHoldAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string oneTurnHead = Bytes().I32(1).data;
  const Case cases[] = {
      {"more turns than bytes", Bytes().I32(100000).I64(0).I32(0).I32(0).data},
      {"a negative turn count", Bytes().I32(-1).data},
      {"turns over the limit", Bytes().I32(kMaxProgressTurns + 1).data + std::string(20 * 8, '\0')},
      {"more counters than bytes", oneTurnHead + Bytes().I32(100000).I32(0).I32(1).I32(-1).I32(1).data},
      {"the most counters a count holds", oneTurnHead + Bytes().I32(INT32_MAX).I64(0).I32(0).I32(0).data},
      {"a negative counter count", oneTurnHead + Bytes().I32(-5).I64(0).I32(0).I32(0).data},
      {"a turn cut short", oneTurnHead + Bytes().I32(0).I64(7).I32(1).data},
      {"the second turn's counters cut short",
       Bytes().I32(2).I32(0).I64(1).I32(0).I32(0).I32(3).I32(0).I32(1).I32(-1).I32(1).data},
  };
  const int64_t peak = testsupport::PeakAddressSpace();
  for (const Case& c : cases) {
    ProgressLog log;
    log.Count(PROGRESS_RES, 1, 4, -1);
    const std::vector<ProgressTurn> before = log.Turns();
    EXPECT_FALSE(Load(log, c.bytes)) << c.what;
    EXPECT_EQ(log.Turns(), before) << c.what;
  }
  // Nothing was reserved for what the counts claimed (gigabytes for the
  // largest).
  EXPECT_LT(testsupport::PeakAddressSpace() - peak, int64_t{256} << 20);
}

// A new log holds turn 0 alone; finishing encounter number 5 makes turns 1
// to 5 at once, all with the same stamp; starting a turn that exists adds
// nothing. Counts go to the last turn.
TEST_F(ProgressLogTest, StartingATurnMakesEveryTurnUpToIt) {
  Stamp(42.9, 3, 17.8f);
  ProgressLog log;
  ASSERT_EQ(log.TurnCount(), 1);
  EXPECT_TRUE(log.Turns()[0].mCounters.empty());
  EXPECT_EQ(log.Turns()[0].mTimeStamp, 42);
  EXPECT_EQ(log.Turns()[0].mMonth, 3);
  EXPECT_EQ(log.Turns()[0].mInsight, 0) << "the player making it has no insight yet";

  log.Reset();
  EXPECT_EQ(log.TurnCount(), 1);
  EXPECT_EQ(log.Turns()[0].mInsight, 17);

  Stamp(3601.5, 8, 250.9f);
  gEncountersFinished = 5;
  log.StartTurn();
  ASSERT_EQ(log.TurnCount(), 6);
  EXPECT_EQ(log.Turn(), 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(log.Turns()[i].mTimeStamp, 3601) << i;
    EXPECT_EQ(log.Turns()[i].mMonth, 8) << i;
    EXPECT_EQ(log.Turns()[i].mInsight, 250) << i;
  }
  EXPECT_EQ(log.Turns()[0].mTimeStamp, 42);

  Stamp(9000.0, 10, 1.0f);
  log.StartTurn(3);
  log.StartTurn(5);
  EXPECT_EQ(log.TurnCount(), 6);
  log.Count(PROGRESS_MODU, 1, 9, 2);
  EXPECT_EQ(log.Turns()[5].mCounters, (std::vector<ProgressCounter>{{3, 9, 2, 1}}));
  EXPECT_TRUE(log.Turns()[4].mCounters.empty());

  // Reset empties the log down to a fresh turn 0.
  log.Reset();
  ASSERT_EQ(log.TurnCount(), 1);
  EXPECT_TRUE(log.Turns()[0].mCounters.empty());
  EXPECT_EQ(log.Turns()[0].mTimeStamp, 9000);
  EXPECT_EQ(log.Turns()[0].mMonth, 10);

  // A finished count no campaign reaches (a hostile save's) makes no more
  // turns than a log may hold; the stamp of a clock past every second and
  // of an insight past every integer is held at the largest.
  Stamp(1.0e300, 2, 1.0e20f);
  gEncountersFinished = INT32_MAX;
  log.StartTurn();
  ASSERT_EQ(log.TurnCount(), kMaxProgressTurns);
  EXPECT_EQ(log.Turns().back().mTimeStamp, INT64_MAX);
  EXPECT_EQ(log.Turns().back().mInsight, INT32_MAX);
}

// A counter is one (type, item, sub): the same three add up, any one of
// them different makes a counter of its own, in the order first counted.
TEST_F(ProgressLogTest, CountsOfTheSameTypeItemAndSubAddUp) {
  ProgressLog log;
  log.Count(PROGRESS_RES, 1, 7, -1);
  log.Count(PROGRESS_RES, 1, 7, -1);   // the same research completed again
  log.Count(PROGRESS_MODU, 1, 7, -1);  // another type
  log.Count(PROGRESS_RES, 1, 7, 2);    // another sub
  log.Count(PROGRESS_RES, 3, 8, -1);   // another item, by three
  log.Count(PROGRESS_MODU, 2, 7, -1);
  EXPECT_EQ(log.Turns().back().mCounters,
            (std::vector<ProgressCounter>{{0, 7, -1, 2}, {3, 7, -1, 3}, {0, 7, 2, 1}, {0, 8, -1, 3}}));

  // A loaded count at the end of its range stays there.
  ASSERT_TRUE(Load(log, Bytes().I32(1).I32(1).I32(2).I32(6).I32(-1).I32(INT32_MAX - 1).I64(0).I32(0).I32(0).data));
  log.Count(PROGRESS_BUILD, 3, 6, -1);
  EXPECT_EQ(log.Turns()[0].mCounters, (std::vector<ProgressCounter>{{2, 6, -1, INT32_MAX}}));

  // A loaded log of no turns counts into a new turn 0.
  ASSERT_TRUE(Load(log, Bytes().I32(0).data));
  EXPECT_EQ(log.TurnCount(), 0);
  log.Count(PROGRESS_CRYO, 1, -1, -1);
  ASSERT_EQ(log.TurnCount(), 1);
  EXPECT_EQ(log.Turns()[0].mCounters, (std::vector<ProgressCounter>{{4, -1, -1, 1}}));
}

// The reports: every counter of every turn (no item and no sub as empty
// fields), then every turn's month, the low 32 bits of its stamp and its
// insight.
TEST_F(ProgressLogTest, TheReportsListEveryCounterAndEveryTurn) {
  const std::string bytes = Bytes()
                                .I32(2)
                                .I32(2)
                                .I32(4).I32(-1).I32(-1).I32(3)
                                .I32(1).I32(-1).I32(0).I32(2)
                                .I64(0x0000000200000005ll).I32(4).I32(13)
                                .I32(2)
                                .I32(5).I32(-1).I32(-1).I32(1)
                                .I32(3).I32(-1).I32(2).I32(6)
                                .I64(0x00000001FFFFFFFFll).I32(11).I32(-3)
                                .data;
  ProgressLog log;
  ASSERT_TRUE(Load(log, bytes));
  log.Dump();
  EXPECT_EQ(testsupport::ReadFile("Out/ProgressScriptEnc.csv"),
            "Enc,PAction,Type,Count,Sub\n"
            "0,CRYO,,3,\n"
            "0,RESU,,2,0\n"
            "1,RESUS,,1,\n"
            "1,MODU,,6,2\n");
  EXPECT_EQ(testsupport::ReadFile("Out/ProgressScriptTurn.csv"),
            "Enc,Month,TimeStamp,Insight\n"
            "0,4,5,13\n"
            "1,11,-1,-3\n");

  const char* const names[] = {"RES", "RESU", "BUILD", "MODU", "CRYO", "RESUS"};
  for (int32_t type = 0; type < 6; ++type) EXPECT_STREQ(ProgressLog::ActionName(type), names[type]);
  EXPECT_STREQ(ProgressLog::ActionName(6), "");
  EXPECT_STREQ(ProgressLog::ActionName(-1), "");
}

}  // namespace
