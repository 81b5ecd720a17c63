#include "strategy/calendar/TimeText.h"

std::string TimeText(float days) {
  const int hours = static_cast<int>(days * 24.0f);
  if (hours >= 48) return std::to_string(hours / 24) + " days";
  if (hours >= 24) return "1 day";
  return hours % 24 > 1 ? std::to_string(hours % 24) + " hours" : "1 hour";
}
