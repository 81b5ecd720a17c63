#pragma once
// The last-write time of a file, in the local time zone.

#include <string_view>

namespace os {

struct LocalTime {
  int year, month, day, hour, minute, second;  // month 1..12, day 1..31
  // The write time itself, nanoseconds since 1970: orders files written
  // within the same second.
  long long stamp = 0;
};

// False when the file is missing or its time cannot be read.
bool GetFileLocalTime(std::string_view gamePath, LocalTime& out);

}  // namespace os
