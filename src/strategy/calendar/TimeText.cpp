#include "strategy/calendar/TimeText.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole hours of a duration; a rate of zero upstream gives an endless one,
// held at a million days so the count stays an int.
int WholeHours(float days) {
  const float d = std::isfinite(days) ? std::clamp(days, 0.0f, 1.0e6f) : (days > 0.0f ? 1.0e6f : 0.0f);
  return static_cast<int>(d * 24.0f);
}

}  // namespace

std::string TimeText(float days) {
  const int hours = WholeHours(days);
  if (hours >= 48) return std::to_string(hours / 24) + " days";
  if (hours >= 24) return "1 day";
  return hours % 24 > 1 ? std::to_string(hours % 24) + " hours" : "1 hour";
}

std::string DurationText(float days) {
  const int h = WholeHours(days);
  const int years = h / 8760;
  const int rest = h / 24 - years * 365;
  if (years >= 1) return std::to_string(years) + "Y " + std::to_string(rest) + "d";
  if (rest > 0) return std::to_string(rest) + "d " + std::to_string(h % 24) + "h";
  return std::to_string(std::max(h % 24, 1)) + "h";
}
