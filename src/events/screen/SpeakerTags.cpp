/*
 * Turns speaker rows into tags and back through one shared table, and splits a line into its
 * leading number and the text after it. A row outside the table gives "ANON", which turns back
 * into -1.
 */
#include "events/screen/SpeakerTags.h"

#include <cstdint>

namespace {
constexpr const char* kTags[kSpeakerRows] = {"AI",  "AICORRUPT", "MED", "MIL", "PROD", "RES",   "SCAV",
                                             "VOL", "MECH",      "DOM", "ORD", "ARC",  "DEFEAT"};
bool Blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

const char* SpeakerTag(int32_t row) { return row >= 0 && row < kSpeakerRows ? kTags[row] : "ANON"; }

int32_t SpeakerRowOfTag(const std::string& tag) {
  for (int32_t row = 0; row < kSpeakerRows; ++row)
    if (tag == kTags[row]) return row;
  return -1;
}

bool ParseNumberedLine(const std::string& line, int32_t& number, std::string& text) {
  size_t at = 0;
  while (at < line.size() && Blank(line[at])) ++at;
  const size_t digits = at;
  int64_t value = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    value = value * 10 + (line[at] - '0');
    // Tested after every digit, so the 64-bit value itself cannot overflow: 2147483648 fails at
    // its tenth digit.
    if (value > INT32_MAX) return false;
    ++at;
  }
  if (at == digits) return false;
  while (at < line.size() && Blank(line[at])) ++at;
  // The outputs are written only on success: "  12 Hello" gives 12 and "Hello".
  number = static_cast<int32_t>(value);
  text = line.substr(at);
  return true;
}
