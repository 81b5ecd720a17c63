#pragma once
// Proleptic Gregorian dates from a count of seconds since 1 January 1970,
// by plain arithmetic: no time zone, no daylight saving, and valid before
// 1970 and far past 2038.

#include <cstdint>

struct CivilDate {
  int64_t mYear;  // e.g. 2072
  int mMonth;     // 0..11
  int mDay;       // 1..31
  int mYearDay;   // 0..365
};

// Days since 1 January 1970 of a date (month 0..11).
int64_t DaysFromCivil(int64_t year, int month, int day);
// The date of a time in seconds (negative before 1970).
CivilDate CivilFromSeconds(int64_t seconds);
