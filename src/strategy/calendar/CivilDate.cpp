/*
 * Converts between dates and day counts by way of years that start in March; the two functions
 * undo each other, and the reverse one calls the forward one to get the day of the year.
 */
#include "strategy/calendar/CivilDate.h"

namespace {
// Rounds down where plain division truncates: second -1 falls on day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

// Eras of 400 years (146097 days) starting on 1 March, so the leap day is
// the last day of an era year.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  const int m = month + 1;
  // January and February count as months 10 and 11 of the year before.
  year -= m <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromSeconds(int64_t seconds) {
  const int64_t z = FloorDiv(seconds, 86400) + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.mDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.mMonth = m - 1;
  date.mYear = yoe + era * 400 + (m <= 2);
  date.mYearDay = static_cast<int>(FloorDiv(seconds, 86400) - DaysFromCivil(date.mYear, 0, 1));
  return date;
}
