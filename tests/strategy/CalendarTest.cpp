// The campaign calendar: dates from the start time across month, year and
// leap-year ends, the month loop with its hooks, the season, the saved
// section, and the same answers whatever the machine's time zone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "strategy/calendar/CivilDate.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"

namespace {

// Records the monthly calls in the order they come.
class MonthRecorder : public PlayerLinks, public CampaignLinks {
 public:
  // Both link interfaces are reached through one installed pointer each, so a single recorder
  // hears the story hook and the monthly operations in one stream. The calendar has to be advanced
  // while the recorder is alive.
  MonthRecorder() {
    PlayerLinks::Install(this);
    CampaignLinks::Install(this);
  }
  // The recorder lives on a test's stack, so both pointers are taken back before it goes;
  // otherwise a later month change would call into a dead object.
  ~MonthRecorder() override {
    PlayerLinks::Install(nullptr);
    CampaignLinks::Install(nullptr);
  }
  bool IsFlag(int) const override { return false; }
  void SetFlag(int) override {}
  float ResearcherRate() const override { return 0; }
  float StoredResearch() const override { return 0; }
  void TakeStored(float) override {}
  float InsightPoints() const override { return 0; }
  void SetInsightPoints(float) override {}
  void MarkDirty() override {}
  // std::to_string writes six decimals, so a period of 22.5 becomes "22.500000" and the first four
  // characters, "22.5", are kept.
  void MonthlyOps(float period) override { mCalls.push_back("ops " + std::to_string(period).substr(0, 4)); }
  void FireTrigger(const std::string&) override {}
  void Notify(const std::string&) override {}
  // The year counts from the start year and the month from zero: "story 0,1" is February 2072 and
  // "story 1,0" is January 2073.
  void MonthlyStoryHook(int year, int month) override {
    mCalls.push_back("story " + std::to_string(year) + "," + std::to_string(month));
  }
  std::vector<std::string> mCalls;
};

class CalendarTest : public ::testing::Test {
 protected:
  // The calendar is one shared object, so each test starts by wiping what the test before it left
  // there.
  void SetUp() override { Cal().Init(); }
  static GameCalendar& Cal() { return GameCalendar::Get(); }
};

struct DateCase {
  int day;
  const char* text;
};
// Day 0 is 1 January 2072. As 2072 is a leap year, day 59 is 29 February and 2073 begins at day
// 366. The year 2100 is not one: 29 years of 365 days plus seven leap days (2072 to 2096) put 1
// January 2101 at day 10592.
const DateCase kDates[] = {
    {0, "01.JAN.2072"},   {7, "08.JAN.2072"},   {30, "31.JAN.2072"},  {31, "01.FEB.2072"},
    {59, "29.FEB.2072"},  {60, "01.MAR.2072"},  {365, "31.DEC.2072"}, {366, "01.JAN.2073"},
    {424, "28.FEB.2073"}, {425, "01.MAR.2073"}, {-1, "31.DEC.2071"},  {-37255, "01.JAN.1970"},
    {-37256, "31.DEC.1969"}, {-62822, "01.JAN.1900"}, {10592, "01.JAN.2101"}, {10250, "24.JAN.2100"},
};

// Gathers dates, months and season factors as text, so that two runs can be compared whole. It
// writes mDay directly, which runs no month hooks, and ends with Init so the next run starts from
// the same state.
std::vector<std::string> AllAnswers() {
  std::vector<std::string> out;
  GameCalendar& cal = GameCalendar::Get();
  for (const DateCase& c : kDates) out.push_back(cal.DateText(c.day) + " " + std::to_string(cal.MonthOfDay(c.day)));
  for (float day : {0.0f, 7.5f, 100.0f, 200.25f, 283.0f, 400.0f}) {
    cal.mDay = day;
    out.push_back(std::to_string(cal.SeasonFactor()));
  }
  cal.Init();
  return out;
}

}  // namespace

TEST_F(CalendarTest, ANewGameShowsTheEighthOfJanuary2072) {
  // SetUp has already run Init, so the fields are spoilt first; a field that Init forgot to reset
  // would then show.
  Cal().mDay = 99.0f;
  Cal().mMonthIndex = 5;
  Cal().mStartTime = 0;
  Cal().Init();
  EXPECT_EQ(Cal().GetDay(), 7);
  EXPECT_EQ(Cal().DateText(Cal().GetDay()), "08.JAN.2072");
  EXPECT_EQ(Cal().mMonthIndex, 0);
  EXPECT_EQ(Cal().mRunStartDay, 0.0f);
  EXPECT_TRUE(Cal().mDayChanged);
  // 1 January 2072, 12:00:00 as seconds since 1970.
  EXPECT_EQ(Cal().mStartTime, 3218875200LL);
}

TEST_F(CalendarTest, DateTextsAcrossMonthYearAndLeapYearEnds) {
  for (const DateCase& c : kDates) EXPECT_EQ(Cal().DateText(c.day), c.text) << c.day;
}

TEST_F(CalendarTest, CivilDatesBeforeAndAfterTheEpoch) {
  // Months count from 0 and days of the month from 1, so (1970, 0, 1) is the epoch itself.
  EXPECT_EQ(DaysFromCivil(1970, 0, 1), 0);
  EXPECT_EQ(DaysFromCivil(1969, 11, 31), -1);
  EXPECT_EQ(DaysFromCivil(2000, 2, 1), 11017);  // past 29 February 2000
  const CivilDate leap = CivilFromSeconds(DaysFromCivil(2072, 11, 31) * 86400 + 43200);
  EXPECT_EQ(leap.mYearDay, 365);
  // One second before the epoch must round down to day -1; division that truncates towards zero
  // would give 1 January 1970.
  const CivilDate before = CivilFromSeconds(-1);  // 31 December 1969, 23:59:59
  EXPECT_EQ(before.mYear, 1969);
  EXPECT_EQ(before.mMonth, 11);
  EXPECT_EQ(before.mDay, 31);
  EXPECT_EQ(before.mYearDay, 364);
}

TEST_F(CalendarTest, AdvanceMarksNewDaysAndRunsEachNewMonthInOrder) {
  MonthRecorder months;
  Cal().mDay = 30.5f;
  // 30.5 + 0.4 stays within day 30, so neither flag may be set and no hook may run.
  Cal().Advance(0.4f);
  EXPECT_FALSE(Cal().mDayChanged);
  EXPECT_FALSE(Cal().mMonthChanged);
  EXPECT_TRUE(months.mCalls.empty());

  Cal().mDay = 30.9f;
  Cal().Advance(0.2f);  // day 31: 1 February
  EXPECT_TRUE(Cal().mDayChanged);
  EXPECT_TRUE(Cal().mMonthChanged);
  EXPECT_EQ(Cal().mMonthIndex, 1);
  // The story hook comes before the operations, and it is given the month just entered, not the
  // one that ended.
  EXPECT_EQ(months.mCalls, (std::vector<std::string>{"story 0,1", "ops 22.5"}));

  Cal().Init();
  months.mCalls.clear();
  // From day 7 one step crosses 1 February (day 31) and 1 March (day 60). Each month entered gets
  // its own pair of calls, however long the step.
  Cal().Advance(70.0f);  // day 77: 18 March
  EXPECT_EQ(Cal().mMonthIndex, 2);
  EXPECT_EQ(months.mCalls, (std::vector<std::string>{"story 0,1", "ops 22.5", "story 0,2", "ops 22.5"}));
  months.mCalls.clear();
  // Day 77.5 is in the same month, so the flag raised by the step before must drop again.
  Cal().Advance(0.5f);
  EXPECT_FALSE(Cal().mMonthChanged);
  EXPECT_TRUE(months.mCalls.empty());
}

TEST_F(CalendarTest, TheMonthLoopCrossesTheYearEndIntoMonthZero) {
  MonthRecorder months;
  Cal().mDay = 334.0f;  // 30 November 2072
  // The index is set to match the day by hand. Left at 0, Advance would also run the hooks for the
  // months from February to November.
  Cal().mMonthIndex = 10;
  Cal().Advance(33.0f);  // day 367: 2 January 2073
  // The index keeps counting past the year end, while the hook gets it split: 12 is year 1, month
  // 0.
  EXPECT_EQ(Cal().mMonthIndex, 12);
  EXPECT_EQ(months.mCalls, (std::vector<std::string>{"story 0,11", "ops 22.5", "story 1,0", "ops 22.5"}));
  EXPECT_EQ(Cal().MonthIndex(), 12);
}

TEST_F(CalendarTest, SeasonFollowsTheYearAndStaysInsideZeroToOne) {
  const struct {
    float day;
    float factor;
  } kSeason[] = {{0.0f, 0.40614f}, {0.4f, 0.40614f}, {0.6f, 0.41635f}, {66.0f, 0.99798f}, {67.0f, 1.0f}, {100.0f, 1.0f}, {134.0f, 1.0f},
                 {135.0f, 0.99654f}, {248.0f, 0.00492f}, {249.0f, 0.0f}, {283.0f, 0.0f}, {366.0f, 0.40614f}};
  // Day 0.4 gives the value of day 0 but 0.6 does not, so the factor goes by the nearest whole
  // day. It rests at 1 from day 67 to 134 and at 0 from 249 to 283, and day 366 repeats day 0.
  for (const auto& c : kSeason) {
    Cal().mDay = c.day;
    EXPECT_NEAR(Cal().SeasonFactor(), c.factor, 2e-4f) << c.day;
  }
  // Steps of 0.75 are exact in a float and run past the end of the second year at day 731, so both
  // a leap and a common year are covered.
  for (float day = 0.0f; day < 800.0f; day += 0.75f) {
    Cal().mDay = day;
    const float f = Cal().SeasonFactor();
    ASSERT_GE(f, 0.0f) << day;
    ASSERT_LE(f, 1.0f) << day;
  }
}

TEST_F(CalendarTest, TheSameAnswersInEveryTimeZone) {
  const char* old = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer from getenv; afterwards the
  // pointer only tells whether TZ was set at all.
  const std::string saved = old ? old : "";
  std::vector<std::vector<std::string>> answers;
  for (const char* zone : {"UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Australia/Lord_Howe"}) {
    setenv("TZ", zone, 1);
    // Makes the C library read the changed TZ again.
    tzset();
    answers.push_back(AllAnswers());
  }
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
  // Compared only after the old zone is back; the UTC answers are the reference.
  for (size_t i = 1; i < answers.size(); ++i) EXPECT_EQ(answers[i], answers[0]) << i;
}

TEST_F(CalendarTest, TheSectionRoundTripsItsFourFieldsAndNoHookRunsOnLoad) {
  // Day 95 is 5 April 2072, which agrees with month index 3; a section whose day and month
  // disagree is refused on load.
  Cal().mDay = 95.25f;
  Cal().mRunStartDay = 80.0f;
  Cal().mMonthIndex = 3;
  Cal().mStartTime = GameCalendar::StartTime() + 3600;
  std::string buffer(64, '\0');
  SArc out(false, buffer.data(), buffer.size());
  Cal().Serialise(out);
  // Day at byte 0, run start at 4, start time at 8 and month index at 16 make 4 + 4 + 8 + 4 = 20
  // bytes.
  ASSERT_EQ(out.Cursor(), 20u);
  int64_t rawStart = 0;
  std::memcpy(&rawStart, buffer.data() + 8, 8);
  EXPECT_EQ(rawStart, GameCalendar::StartTime() + 3600);  // the 8 raw bytes as kept

  Cal().Init();
  // Installed before the load, so a hook run by Serialise would be recorded too.
  MonthRecorder months;
  SArc in(true, buffer.data(), out.Cursor());
  Cal().Serialise(in);
  ASSERT_FALSE(in.Failed());
  EXPECT_EQ(Cal().mDay, 95.25f);
  EXPECT_EQ(Cal().mRunStartDay, 80.0f);
  EXPECT_EQ(Cal().mMonthIndex, 3);
  EXPECT_EQ(Cal().mStartTime, GameCalendar::StartTime() + 3600);
  // Had the month index not been restored, this step would run the hooks for February to April.
  Cal().Advance(1.0f);  // still April
  EXPECT_TRUE(months.mCalls.empty());
}

TEST_F(CalendarTest, ASectionNoCampaignCouldWriteIsRefusedAndChangesNothing) {
  struct Bad {
    float day;
    int32_t month;
  } kBad[] = {{-3.0f, 0}, {1e30f, 0}, {40.0f, 2}, {40.0f, -1}, {500000.0f, 0}};
  // Day 40 is 10 February, month index 1, so both 2 and -1 contradict it. Day 500000 lies over
  // 1300 years on, yet claims month 0.
  for (const Bad& bad : kBad) {
    std::string buffer(20, '\0');
    const int64_t start = GameCalendar::StartTime();
    std::memcpy(buffer.data(), &bad.day, 4);
    std::memcpy(buffer.data() + 8, &start, 8);
    std::memcpy(buffer.data() + 16, &bad.month, 4);
    // Gives known values, day 7 and month 0, against which a half-applied load would show.
    Cal().Init();
    SArc in(true, buffer.data(), buffer.size());
    Cal().Serialise(in);
    EXPECT_TRUE(in.Failed()) << bad.day << " " << bad.month;
    EXPECT_EQ(Cal().mDay, 7.0f);
    EXPECT_EQ(Cal().mMonthIndex, 0);
    EXPECT_EQ(Cal().mStartTime, start);
  }
  // Start times that are not noon of 1 January 2072 in any zone, up to the
  // far end of the 64-bit range.
  for (const int64_t start : {int64_t{INT64_MIN + 5}, int64_t{INT64_MAX - 5}, int64_t{GameCalendar::StartTime() + 86400LL * 365 * 900}}) {
    std::string buffer(20, '\0');
    // Day 10 fits the zero month index in the buffer, so only the start time can cause the
    // refusal.
    const float day = 10.0f;
    std::memcpy(buffer.data(), &day, 4);
    std::memcpy(buffer.data() + 8, &start, 8);
    SArc in(true, buffer.data(), buffer.size());
    Cal().Serialise(in);
    EXPECT_TRUE(in.Failed()) << start;
    EXPECT_EQ(Cal().mStartTime, GameCalendar::StartTime());
  }
}
