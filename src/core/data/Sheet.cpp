/*
 * Fills grids of text cells from CSV streams or from the tables of a spreadsheet's XML, and looks
 * cells up in them. LoadText cuts the document into tables and rows by plain substring search;
 * ReadRow then cleans each cell with SheetCellText and expands column repeats. Both routes end in
 * SetCell, the one place where the grid grows and its byte limit is kept. Loading adds to what is
 * already there, so a Sheet reused for unrelated data needs Clear first, while a SheetDocument
 * gathers the tables of several files.
 */
#include "core/data/Sheet.h"

#include <algorithm>

#include "core/data/CsvTable.h"
#include "core/data/TextNumbers.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"

namespace {

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(text, at, found - at);
    out.append(to);
  }
  // Still 0 only when nothing matched, since a match moves it past a non-empty search text; the
  // string is then left as it is.
  if (at == 0) return;
  out.append(text, at, std::string::npos);
  text = std::move(out);
}

constexpr std::string_view kTableStart = "<table:table";
constexpr std::string_view kTableEnd = "</table:table>";
constexpr std::string_view kRowStart = "<table:table-row";
constexpr std::string_view kRowEnd = "</table:table-row>";
constexpr std::string_view kDocumentEnd = "</office:document-content>";
constexpr std::string_view kCellStart = "<table:table-cell";
constexpr std::string_view kCellEnd = "</table:table-cell>";
constexpr std::string_view kSheetName = "table:name=";
constexpr std::string_view kRepeat = "table:number-columns-repeated=";

std::string SheetNameOf(std::string_view table) {
  size_t at = table.find(kSheetName);
  if (at == std::string_view::npos) return {};
  at += kSheetName.size() + 1;  // past the opening quote
  if (at > table.size()) return {};
  const size_t end = table.find('"', at);
  return std::string(table.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

// Walks the cells from left to right with column as the next free position. A cell "A" repeated 3
// times at column 2 fills columns 2 to 4, and the next cell starts at 5. An empty cell that takes
// columns is written as an empty text, so HasCell is true for it, unlike an empty CSV cell.
void ReadRow(Sheet& sheet, std::string_view row, int rowIndex) {
  int column = 0;
  size_t at = 0;
  for (;;) {
    const size_t start = row.find(kCellStart, at);
    if (start == std::string_view::npos) return;
    // Self-closing when the start tag's own end is "/>"; looking no further
    // than that end keeps a long row linear.
    const size_t tagEnd = row.find('>', start);
    std::string text;
    bool empty;
    if (tagEnd != std::string_view::npos && row[tagEnd - 1] == '/') {
      empty = true;
      at = tagEnd + 1;
    } else {
      const size_t end = row.find(kCellEnd, start);
      if (end == std::string_view::npos) return;
      if (tagEnd + 1 < end) text = SheetCellText(row.substr(tagEnd + 1, end - tagEnd - 1));
      empty = text.empty();
      at = end + kCellEnd.size();
    }
    // The repeat attribute belongs to the start tag.
    const std::string_view startTag = row.substr(start, std::min(tagEnd, row.size()) - start);
    int count = 1;
    bool repeated = false;
    const size_t attribute = startTag.find(kRepeat);
    if (attribute != std::string_view::npos) {
      repeated = true;
      const size_t digits = attribute + kRepeat.size() + 1;  // past the opening quote
      // AtoiC stops at the closing quote, so 16 characters are enough for the number without
      // copying the rest of the tag. A tag that ends before the value counts as 0.
      count = digits < startTag.size() ? AtoiC(std::string(startTag.substr(digits, 16)).c_str()) : 0;
    }
    // Trailing empty cells repeated to the sheet's edge take no columns.
    if (empty && repeated && row.find(kCellStart, at) == std::string_view::npos) count = 0;
    // column never passes kMaxColumns, so the upper bound stays at 0 or more, as std::clamp
    // requires. At column 16380 a repeat of 100 writes 4 cells; a negative repeat writes none.
    count = std::clamp(count, 0, Sheet::kMaxColumns - column);
    for (int k = 0; k < count; ++k) sheet.SetCell(column + k, rowIndex, text);
    column += count;
  }
}

}  // namespace

// Two paragraphs "a" and "b" become "a\nb\n", and the last line feed is then dropped, giving
// "a\nb".
std::string SheetCellText(std::string_view content) {
  std::string text(content);
  ReplaceAll(text, "\xE2\x80\x94", "-");
  ReplaceAll(text, "</text:p>", "\n");
  ReplaceAll(text, "<text:p/>", "\n");
  ReplaceAll(text, "<text:p>", "");
  ReplaceAll(text, "<text:s/>", " ");
  ReplaceAll(text, "&apos;", "'");
  ReplaceAll(text, "&quot;", "\"");
  // Comes after the other entities so that nothing is decoded twice: "&amp;quot;" ends as the
  // literal "&quot;", not as a quote mark.
  ReplaceAll(text, "&amp;", "&");
  ReplaceAll(text, "\xE2\x80\x99", "'");
  ReplaceAll(text, "\xE2\x80\x98", "'");
  ReplaceAll(text, "\xE2\x80\xA6", "...");
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void Sheet::SetCell(int column, int row, const std::string& text) {
  if (column < 0 || row < 0) return;
  using Row = std::vector<std::unique_ptr<std::string>>;
  const size_t rows = std::max(mRows.size(), size_t(row) + 1);
  const size_t cells = row < static_cast<int>(mRows.size()) ? mRows[row].size() : 0;
  // For a row not there yet cells is 0, so the first test already holds and mRows[row] is not
  // indexed. A null slot is one that was skipped over and never written.
  const bool fresh = size_t(column) >= cells || !mRows[row][column];
  if (fresh) {
    // Counted as the allocator will: every row and slot added, the cell and its text.
    const int64_t added = int64_t(rows - mRows.size()) * int64_t(sizeof(Row)) +
                          int64_t(std::max(cells, size_t(column) + 1) - cells) * int64_t(sizeof(Row::value_type)) +
                          int64_t(sizeof(std::string)) + int64_t(text.size());
    // Checked before anything changes, so a refused write leaves the grid and both counts as they
    // were. Writing column 5 in a row of 2 slots is charged for 4 slots, the string object and its
    // text.
    if (mBytes + added > kMaxBytes) return;
    mBytes += added;
  }
  mColumnCount = std::max(mColumnCount, column + 1);
  mRowCount = std::max(mRowCount, row + 1);
  if (mRows.size() < rows) mRows.resize(rows);
  auto& line = mRows[row];
  if (line.size() <= size_t(column)) line.resize(size_t(column) + 1);
  // An existing cell is changed in place, and cells live outside the row vectors, so a reference
  // from CellText survives growth of the grid but sees later writes.
  if (line[column])
    *line[column] = text;
  else
    line[column] = std::make_unique<std::string>(text);
}

bool Sheet::HasCell(int column, int row) const {
  return row >= 0 && row < static_cast<int>(mRows.size()) && column >= 0 &&
         column < static_cast<int>(mRows[row].size()) && mRows[row][column];
}

const std::string& Sheet::CellText(int column, int row) const {
  return HasCell(column, row) ? *mRows[row][column] : EmptyText();
}

int Sheet::RowLength(int row) const {
  if (row < 0 || row >= static_cast<int>(mRows.size())) return 0;
  return static_cast<int>(mRows[row].size());
}

int Sheet::FindRow(const std::string& text, int n) const {
  for (int row = 0; row < static_cast<int>(mRows.size()); ++row) {
    // n goes down only on a matching row, because the comparison comes first: with n = 1 the first
    // match is passed over and the second returned. Row 0 takes part in the search, so a result of
    // 0 can also be a real match there.
    if (HasCell(0, row) && *mRows[row][0] == text && n-- == 0) return row;
  }
  return 0;
}

int Sheet::FindColumn(int row, const std::string& text) const {
  for (int column = 0; column < RowLength(row); ++column) {
    if (HasCell(column, row) && *mRows[row][column] == text) return column;
  }
  return 0;
}

void Sheet::Clear() {
  mRows.clear();
  mColumnCount = 0;
  mRowCount = 0;
  mBytes = 0;
}

namespace {
void ReportSheetFault(const char* path, const std::string& why, bool needed) {
  if (needed) ReportGameDataFault(path, why);
  else ReportUnreadableFile(path, why);
}
}  // namespace

bool Sheet::LoadCSV(const char* path, bool needed) {
  FILE* stream = PakFOpen(path, "r");
  if (!stream) return false;
  LoadCSV(stream);
  PakFClose(stream);
  // Tests the whole sheet, so cells from an earlier load also prevent the report.
  if (mRowCount == 0) ReportSheetFault(path, "no cell in it", needed);
  return true;
}

void Sheet::LoadCSV(FILE* stream) {
  std::string text;
  int row = 0, column = 0;
  for (;;) {
    const int flags = CSVReadCell(stream, text);
    // The column moves on even when the read gave no cell, so an empty cell between two filled
    // ones leaves column 1 unwritten between 0 and 2.
    if ((flags & CSV_CELL) && column < kMaxColumns) SetCell(column, row, text);
    // Held at kMaxColumns so that an overlong line cannot run the counter up; the rest of that
    // line is read but not stored.
    column = std::min(column + 1, kMaxColumns);
    if (flags & CSV_FILE_END) return;
    if (flags & CSV_LINE_END) {
      ++row;
      column = 0;
    }
  }
}

bool SheetDocument::Load(const char* path, bool needed) {
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadFileWhole(path, &size);
  if (!text) return false;
  // Sheets from earlier loads may be present; only the difference tells what this file gave.
  const size_t before = mSheets.size();
  const std::string_view document(text.get(), size);
  const bool whole = LoadText(document);
  const size_t read = mSheets.size() - before;
  if (read == 0)
    ReportSheetFault(path, "no whole spreadsheet table in it", needed);
  else if (!whole || document.find(kDocumentEnd) == std::string_view::npos)
    ReportSheetFault(path, "cut short after " + std::to_string(read) + (read == 1 ? " whole table" : " whole tables"),
                     needed);
  return true;
}

bool SheetDocument::LoadText(std::string_view document) {
  size_t at = 0;
  for (;;) {
    const size_t start = document.find(kTableStart, at);
    if (start == std::string_view::npos) return true;
    const size_t end = document.find(kTableEnd, start);
    if (end == std::string_view::npos) return false;
    const std::string_view table = document.substr(start, end + kTableEnd.size() - start);
    // Going on behind the end tag matters, as kTableStart is also the beginning of the row and
    // cell tags inside a table.
    at = end + kTableEnd.size();

    auto sheet = std::make_unique<Sheet>(SheetNameOf(table));
    size_t rowAt = 0;
    for (int rowIndex = 0;; ++rowIndex) {
      const size_t rowStart = table.find(kRowStart, rowAt);
      const size_t rowEnd = table.find(kRowEnd, rowAt);
      // Also stops at an end tag that comes before the next start tag, which would otherwise make
      // the length passed to substr wrap around.
      if (rowStart == std::string_view::npos || rowEnd == std::string_view::npos || rowEnd < rowStart) break;
      ReadRow(*sheet, table.substr(rowStart, rowEnd - rowStart), rowIndex);
      rowAt = rowEnd + kRowEnd.size();
    }
    mSheets.push_back(std::move(sheet));
  }
}

const Sheet* SheetDocument::Find(const std::string& name) const {
  for (const auto& sheet : mSheets)
    if (sheet->Name() == name) return sheet.get();
  return nullptr;
}
