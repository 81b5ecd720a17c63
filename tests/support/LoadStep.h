#pragma once
// What loading a saved game does to the state it has read: the calendar,
// the lander and the player state take one smallest step of campaign time.
// A test that checks a load against the game it was saved from applies the
// same step to that game before it takes the bytes to compare with. The
// calendar's carry below a float's precision is not part of the file, so
// the step starts from the saved day alone, as it does after a load.

#include "events/scheduler/EventScheduler.h"
#include "strategy/calendar/GameCalendar.h"

namespace testsupport {

inline void StepAsALoadDoes() {
  GameCalendar::Get().mCarry = 0.0;
  RefreshGameTime();
}

// The day a load leaves of a saved day.
inline float DayAfterLoad(float savedDay) {
  return static_cast<float>(static_cast<double>(savedDay) + static_cast<double>(kRefreshStepDays));
}

}  // namespace testsupport
