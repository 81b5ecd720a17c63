#pragma once
// The speaker rows of the event cards by their tags (the rows index the
// speaker-portrait list and the cards' portrait crops), and the numbered
// lines of the writers' text files. Nothing in the game calls these yet.

#include <cstdint>
#include <string>

inline constexpr int32_t kSpeakerRows = 13;
// Rows 0..12: "AI", "AICORRUPT", "MED", "MIL", "PROD", "RES", "SCAV", "VOL",
// "MECH", "DOM", "ORD", "ARC", "DEFEAT"; any other row "ANON".
const char* SpeakerTag(int32_t row);
// The row of a tag, -1 for a tag not in the list.
int32_t SpeakerRowOfTag(const std::string& tag);
// A line "  12\tText": blanks and tabs, decimal digits (false without any),
// blanks again, then the rest of the line as the text. A number past the
// int's range is refused too.
bool ParseNumberedLine(const std::string& line, int32_t& number, std::string& text);
