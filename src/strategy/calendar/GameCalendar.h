#pragma once
// The campaign's clock in days since 1 January 2072, 12:00. Dates come from
// the stored start time by civil-date arithmetic, so every machine shows
// the same date whatever its time zone.

#include <cstdint>
#include <string>

class SArc;

class GameCalendar {
 public:
  // The one calendar, initialised on first use.
  static GameCalendar& Get();

  // A new game: day 7, run-start day 0, month index 0.
  void Init();
  // The whole day number.
  int GetDay() const { return static_cast<int>(mDay); }
  // The campaign step: a new month runs the story hook, then the base's
  // monthly operations over 22.5 days, once per month crossed. The part of
  // a step that the float day cannot hold is carried to the next step, so a
  // late day still moves at a thousand frames a second.
  void Advance(float days);
  // Months since January 2072 of the current whole day.
  int MonthIndex() const { return MonthOfDay(GetDay()); }
  // "08.JAN.2072" for day 7.
  std::string DateText(int day) const;
  // 0..1, highest in spring, lowest in autumn.
  float SeasonFactor() const;
  // The calendar section of a saved game.
  void Serialise(SArc& arc);

  int MonthOfDay(int day) const;

  float mDay = 7.0f;
  float mRunStartDay = 0.0f;
  int32_t mMonthIndex = 0;
  int64_t mStartTime = 0;  // seconds since 1970 of the campaign's start
  bool mDayChanged = true;
  bool mMonthChanged = false;
  // What the float day could not take of the steps so far, valid while the
  // day is still mCarryDay (a load or a new game drops it).
  double mCarry = 0.0;
  float mCarryDay = 7.0f;

  // 1 January 2072, 12:00:00.
  static int64_t StartTime();
  static constexpr float kMonthlyPeriod = 22.5f;

 private:
  GameCalendar() { Init(); }
};
