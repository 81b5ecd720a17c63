#pragma once
// Durations in days as the player reads them: in words ("3 days", "1 day",
// "12 hours", "1 hour") and short ("1Y 35d", "1d 12h", "5h").

#include <string>

std::string TimeText(float days);
// Whole hours, at least 1h; years of 365 days.
std::string DurationText(float days);
