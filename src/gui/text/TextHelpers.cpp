/*
 * Cuts texts at single delimiter characters and joins pieces into rows and links; the other
 * splitting and joining of rows builds on SplitKeepEmpty.
 */
#include "gui/text/TextHelpers.h"

std::vector<std::string> SplitKeepEmpty(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> out;
  size_t start = 0;
  // Stops at the end of the text, so "a\n" gives just "a", while "a\n\nb" gives "a", "" and "b".
  while (start < text.size()) {
    const size_t at = text.find_first_of(delimiters, start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return out;
}

std::vector<std::string> SplitTokens(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> out;
  for (std::string& piece : SplitKeepEmpty(text, delimiters))
    if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

std::string ZipColumns(const std::string& left, const std::string& right) {
  const std::vector<std::string> l = SplitKeepEmpty(left), r = SplitKeepEmpty(right);
  std::string out;
  // Runs to the longer side: "a\nb" with "x" gives "a\tx\nb\t\n".
  for (size_t i = 0; i < l.size() || i < r.size(); ++i) {
    out += i < l.size() ? l[i] : "\t";
    out += '\t';
    if (i < r.size()) out += r[i];
    out += '\n';
  }
  return out;
}

std::string MakeTextLink(int code, int argument, const std::string& label) {
  // Code 3, argument 7 and label "Go" give "</3,7>Go<!>". The label goes in unescaped, so tags
  // inside it stay tags.
  return "</" + std::to_string(code) + "," + std::to_string(argument) + ">" + label + "<!>";
}
