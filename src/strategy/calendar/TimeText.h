#pragma once
// Durations in days as the player reads them: "3 days", "1 day", "12 hours",
// "1 hour".

#include <string>

std::string TimeText(float days);
