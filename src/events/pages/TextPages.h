#pragma once
// A message's body a page at a time for the message page: at most four
// display lines a page. The writers' marker lines (starting "#") are
// dropped, each paragraph is wrapped to the page's width and kept on one
// page where it fits, and a paragraph of more than four lines is split once,
// at the full stop nearest its middle; a half that still wraps past four
// lines keeps only its first four.
//
// The wrapping itself belongs to the text rendering above this layer: the
// shell installs the message page's wrapper (font 9 at size 20, 743 pixels
// wide) at start-up; until then every paragraph is one line.

#include <cstddef>
#include <string>
#include <vector>

using TextPage = std::vector<std::string>;
using TextPageList = std::vector<TextPage>;

inline constexpr size_t kLinesPerPage = 4;

// Wraps one paragraph into display lines.
using ParagraphWrapper = std::vector<std::string> (*)(const std::string& paragraph);
void SetParagraphWrapper(ParagraphWrapper wrapper);
std::vector<std::string> WrapParagraph(const std::string& paragraph);

// The pages replaced by the pages of the text.
void SplitTextPages(TextPageList& pages, const std::string& text);
// One wrapped paragraph appended: a new page when the last would reach five
// lines; an empty line is not put at the top of a page.
void AddLinesToPages(TextPageList& pages, const std::vector<std::string>& lines);
// After the "." nearest half the text's length (the first of equal
// distances); without one, the first character and the rest.
void SplitAtMiddleStop(const std::string& text, std::string& first, std::string& second);
// 4 minus the page's lines.
size_t LinesLeftOnPage(const TextPage& page);

// Asks the large text style's font for the glyph of every character of the
// text (but line breaks and "#"). Our fonts are baked whole at build time,
// so this only looks each one up; the style in force is restored.
void PreloadTextGlyphs(const std::string& text);
