/*
 * Turns a text into pages of at most four lines. The text is cut into paragraphs, each is wrapped
 * by the installed wrapper, and the lines are added to the last page or to a new one. A paragraph
 * too long for one page is halved first, and each half is wrapped afresh.
 */
#include "events/pages/TextPages.h"

#include <cstdint>

namespace {
ParagraphWrapper gWrapper = nullptr;

// Pieces between "\n", empty ones kept (an empty text and a final empty
// piece give none).
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // "a\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

void SetParagraphWrapper(ParagraphWrapper wrapper) { gWrapper = wrapper; }

std::vector<std::string> WrapParagraph(const std::string& paragraph) {
  if (gWrapper) return gWrapper(paragraph);
  return {paragraph};
}

size_t LinesLeftOnPage(const TextPage& page) {
  // Sizes are unsigned, so a page over the limit must be caught before the subtraction.
  return page.size() >= kLinesPerPage ? 0 : kLinesPerPage - page.size();
}

void AddLinesToPages(TextPageList& pages, const std::vector<std::string>& lines) {
  // Lines added together stay together: a page of 3 lines offered 2 more would reach 5, so both go
  // to a new page.
  if (pages.empty() || pages.back().size() + lines.size() > kLinesPerPage) pages.emplace_back();
  TextPage& page = pages.back();
  for (const std::string& line : lines) {
    // A blank at the very start leaves an empty page, which the next paragraph then fills.
    if (line.empty() && page.empty()) continue;
    page.push_back(line);
  }
  if (page.size() > kLinesPerPage) page.resize(kLinesPerPage);
}

void SplitAtMiddleStop(const std::string& text, std::string& first, std::string& second) {
  const int64_t half = static_cast<int64_t>(text.size() / 2);
  size_t best = std::string::npos;
  int64_t bestDistance = 0;
  for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1)) {
    const int64_t distance = static_cast<int64_t>(at) > half ? static_cast<int64_t>(at) - half
                                                              : half - static_cast<int64_t>(at);
    // For "Aa. Bb. Cc." half is 5 and the stops at 2, 6 and 10 lie 3, 1 and 5 away. The cut falls
    // after the second, giving "Aa. Bb." and " Cc.", with the leading space kept.
    if (best == std::string::npos || distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
  }
  const size_t cut = best == std::string::npos ? 1 : best + 1;
  first = text.substr(0, cut);
  second = cut < text.size() ? text.substr(cut) : std::string();
}

void SplitTextPages(TextPageList& pages, const std::string& text) {
  pages.clear();
  for (const std::string& paragraph : Paragraphs(text)) {
    if (!paragraph.empty() && paragraph[0] == '#') continue;
    const std::vector<std::string> lines = WrapParagraph(paragraph);
    if (lines.size() <= kLinesPerPage) {
      AddLinesToPages(pages, lines);
      continue;
    }
    // Split once; a half that still wraps past four lines keeps its first
    // four on its page.
    std::string first, second;
    SplitAtMiddleStop(paragraph, first, second);
    AddLinesToPages(pages, WrapParagraph(first));
    AddLinesToPages(pages, WrapParagraph(second));
  }
}
