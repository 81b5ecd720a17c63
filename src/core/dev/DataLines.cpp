/*
 * Scans the text once, tracking where the current line begins and where it is to be cut, and
 * passes each remaining piece to the callback.
 */
#include "core/dev/DataLines.h"

void ForEachDataLine(std::string_view text, const std::function<void(const std::string&)>& line) {
  bool quoted = false;  // one state for the whole text, not reset at line ends
  size_t begin = std::string_view::npos, cut = std::string_view::npos,
         spaces = std::string_view::npos;
  bool comment = false;
  const size_t n = text.size();
  for (size_t i = 0; i <= n; ++i) {
    // The zero added past the end flushes a last line that has no line feed.
    const char ch = i < n ? text[i] : '\0';
    if (ch == '\n' || ch == '\r' || ch == '\0') {
      if (begin != std::string_view::npos) {
        const size_t end = cut != std::string_view::npos ? cut : i;
        if (end > begin) line(std::string(text.substr(begin, end - begin)));
      }
      begin = cut = spaces = std::string_view::npos;
      comment = false;
      // A zero inside the text ends the reading there.
      if (i < n && ch == '\0') break;
      continue;
    }
    if (comment) continue;
    if (ch == '"') quoted = !quoted;
    if (begin == std::string_view::npos && (ch == ' ' || ch == '\t')) continue;
    if (ch == '#' && !quoted) {
      if (begin == std::string_view::npos) begin = i;
      // In "ab  # x" the run of spaces began at 2, so the cut gives "ab". For a comment-only line
      // begin and cut coincide, and nothing is passed on.
      if (cut == std::string_view::npos) cut = spaces != std::string_view::npos ? spaces : i;
      comment = true;
      continue;
    }
    if (cut == std::string_view::npos) {
      if (ch == ' ') {
        if (spaces == std::string_view::npos) spaces = i;
      } else {
        spaces = std::string_view::npos;
      }
    }
    if (begin == std::string_view::npos) begin = i;
  }
}
