#pragma once
// The plain form of the data-file line reader, for the source preprocessor:
// indentation skipped, '#' comments (outside double quotes) cut together with
// the spaces before them, blank and comment-only lines dropped; line ends are
// LF, CR and the end of the text.

#include <functional>
#include <string>
#include <string_view>

void ForEachDataLine(std::string_view text, const std::function<void(const std::string&)>& line);
