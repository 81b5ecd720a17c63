#include "strategy/calendar/GameCalendar.h"

#include <cmath>
#include <cstdio>

#include "core/files/SArc.h"
#include "strategy/calendar/CivilDate.h"
#include "strategy/links/CampaignLinks.h"

namespace {
const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// A loaded day is a whole day the game can count in an int: the first float
// that is not, 2^31, is refused. Below it every day is one the calendar can
// have reached, however long the campaign ran.
constexpr float kDayLimit = 2147483648.0f;
}  // namespace

GameCalendar& GameCalendar::Get() {
  static GameCalendar calendar;
  return calendar;
}

int64_t GameCalendar::StartTime() { return DaysFromCivil(2072, 0, 1) * 86400 + 12 * 3600; }

void GameCalendar::Init() {
  mDay = 7.0f;
  mRunStartDay = 0.0f;
  mMonthIndex = 0;
  mDayChanged = true;
  mCarry = 0.0;
  mCarryDay = mDay;
  mStartTime = StartTime();
}

int GameCalendar::MonthOfDay(int day) const {
  const CivilDate date = CivilFromSeconds(mStartTime + static_cast<int64_t>(day) * 86400);
  return static_cast<int>((date.mYear - 2072) * 12 + date.mMonth);
}

void GameCalendar::Advance(float days) {
  const float old = mDay;
  const double exact = static_cast<double>(old) + (mCarryDay == old ? mCarry : 0.0) + static_cast<double>(days);
  mDay = static_cast<float>(exact);
  mCarry = exact - static_cast<double>(mDay);
  mCarryDay = mDay;
  mDayChanged = static_cast<int>(old) != static_cast<int>(mDay);
  mMonthChanged = false;
  const int target = MonthIndex();
  while (mMonthIndex < target) {
    ++mMonthIndex;
    mMonthChanged = true;
    if (CampaignLinks* campaign = CampaignLinks::Get()) campaign->MonthlyStoryHook(mMonthIndex / 12, mMonthIndex % 12);
    if (PlayerLinks* player = PlayerLinks::Get()) player->MonthlyOps(kMonthlyPeriod);
  }
}

std::string GameCalendar::DateText(int day) const {
  const CivilDate date = CivilFromSeconds(mStartTime + static_cast<int64_t>(day) * 86400);
  char text[48];
  std::snprintf(text, sizeof text, "%02d.%s.%lld", date.mDay, kMonthNames[date.mMonth],
                static_cast<long long>(date.mYear));
  return text;
}

float GameCalendar::SeasonFactor() const {
  const int64_t t = mStartTime + static_cast<int64_t>(static_cast<double>(mDay) * 86400.0);
  const int yd = CivilFromSeconds(t).mYearDay;
  const float x = static_cast<float>(2 * yd) * 3.1415927f / 365.0f - 0.15707964f;
  const float f = 0.5f + 0.6f * std::sin(x);
  return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}

void GameCalendar::Serialise(SArc& arc) {
  float day = mDay, runStart = mRunStartDay;
  int64_t start = mStartTime;
  int32_t month = mMonthIndex;
  arc.SerialiseFloat(day);
  arc.SerialiseFloat(runStart);
  arc.SerialiseInt64(start);
  arc.SerialiseInt(month);
  if (arc.IsSaving() || arc.Failed()) return;
  // A calendar that cannot be a campaign's is refused: its whole day would
  // not fit an int, or its month loop would run for ever.
  // The start is noon of 1 January 2072 wherever the save was made: a zone's
  // local noon lies within a day of ours. Compared without a subtraction that
  // could overflow.
  constexpr int64_t kSpan = 2 * 86400LL;
  const bool sane = std::isfinite(day) && day >= 0.0f && day < kDayLimit && std::isfinite(runStart) &&
                    start > StartTime() - kSpan && start < StartTime() + kSpan;
  const int64_t saved = mStartTime;
  mStartTime = start;
  // Every step leaves the month index at its day's month; one month behind
  // is allowed (a day that rounded into the next month when it was saved),
  // so the next step runs the months' work at most once. No month comes
  // before the campaign's first.
  const int dayMonth = sane ? MonthOfDay(static_cast<int>(day)) : 0;
  if (!sane || month < 0 || month < dayMonth - 1 || month > dayMonth) {
    mStartTime = saved;
    std::fprintf(stderr, "Calendar: saved day %g, month %d and start %lld are no campaign's; the save is refused\n",
                 static_cast<double>(day), month, static_cast<long long>(start));
    arc.Reject();
    return;
  }
  mDay = day;
  mRunStartDay = runStart;
  mMonthIndex = month;
}
