// The calendar section of a saved game from arbitrary bytes: a load either
// fails and leaves the calendar as it was, or gives a calendar whose month
// loop catches up in a bounded number of steps, whose dates and season are
// in range, and which saves back to the same bytes.

#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "strategy/calendar/GameCalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Init();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  SArc in(true, bytes.data(), bytes.size());
  calendar.Serialise(in);
  if (in.Failed()) {
    FUZZ_CHECK(calendar.mDay == 7.0f && calendar.mMonthIndex == 0 && calendar.mStartTime == GameCalendar::StartTime());
    return 0;
  }
  FUZZ_CHECK(calendar.mMonthIndex >= 0 && calendar.mMonthIndex <= calendar.MonthIndex());
  const std::string date = calendar.DateText(calendar.GetDay());
  FUZZ_CHECK(date.size() >= 11 && date[2] == '.' && date[6] == '.');
  const float season = calendar.SeasonFactor();
  FUZZ_CHECK(season >= 0.0f && season <= 1.0f);

  std::string out(20, '\0');
  SArc saved(false, out.data(), out.size());
  calendar.Serialise(saved);
  FUZZ_CHECK(!saved.Failed() && std::memcmp(out.data(), bytes.data(), 20) == 0);

  // A month loop from a loaded calendar stays within the months a campaign can hold.
  const int before = calendar.mMonthIndex;
  calendar.Advance(31.0f);
  FUZZ_CHECK(calendar.mMonthIndex - before <= 4000);
  return 0;
}
