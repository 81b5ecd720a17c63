#pragma once
// Story data kept in spreadsheets: a Sheet is a grid of text cells, a
// SheetDocument the named sheets of an OpenDocument "content.xml". The
// document reader is a plain search for the few elements it needs.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Sheet {
 public:
  // Repeated cells beyond this column are dropped, so a repeat count read
  // from a file cannot size the grid (the largest sheet the spreadsheet
  // application itself makes has this many columns).
  static constexpr int kMaxColumns = 16384;
  // The bytes of cells, texts and rows a sheet may hold. Repeats multiply
  // what a file says, so past this a write is dropped; story sheets take a
  // small fraction of it.
  static constexpr int64_t kMaxBytes = int64_t{32} << 20;

  Sheet() = default;
  explicit Sheet(std::string name) : mName(std::move(name)) {}

  // One row per line (the header is row 0) and one column per cell; an
  // empty cell is not written but still takes its column, and cells past
  // kMaxColumns are dropped. A missing file leaves the sheet empty; one that
  // leaves it without a cell is reported as unreadable, and when the game
  // needs the sheet, as a game data fault. True when the file opened.
  bool LoadCSV(const char* path, bool needed = false);
  void LoadCSV(FILE* stream);

  // A null text, or a negative position, does nothing, and so does a new
  // cell past kMaxBytes. Otherwise the counts grow to include the cell,
  // missing rows are added, the row is lengthened to hold the cell and the
  // text is set. Each row keeps only its own width, so one wide row does not
  // widen every other.
  void SetCell(int column, int row, const char* text) {
    if (text) SetCell(column, row, std::string(text));
  }
  void SetCell(int column, int row, const std::string& text);
  // Empty when the cell is absent or out of range.
  const std::string& CellText(int column, int row) const;
  bool HasCell(int column, int row) const;

  // The n-th row (from 0) whose column 0 is the text; 0 when there is none
  // (row 0 is the header).
  int FindRow(const std::string& text, int n = 0) const;
  // The first column whose cell in the row is the text; 0 when there is none
  // (column 0 holds the row's name).
  int FindColumn(int row, const std::string& text) const;

  void Clear();

  int ColumnCount() const { return mColumnCount; }
  int RowCount() const { return mRowCount; }
  // The cells kept for a row: one past its last written cell.
  int RowLength(int row) const;
  const std::string& Name() const { return mName; }

 private:
  int32_t mColumnCount = 0;
  int32_t mRowCount = 0;
  int64_t mBytes = 0;  // what the cells, texts and rows hold, for kMaxBytes
  std::string mName;
  std::vector<std::vector<std::unique_ptr<std::string>>> mRows;
};

class SheetDocument {
 public:
  // Reads the whole file through PakFOpen and appends one sheet per table
  // found. A missing file adds none; one that is there and adds none, or is
  // cut short (a table without its end, or no end of the document), is
  // reported as unreadable, and when the game needs the document, as a game
  // data fault. True when the file opened.
  bool Load(const char* path, bool needed = false);
  // The same over the file's text; false when a table has no end (the
  // tables before it are kept).
  bool LoadText(std::string_view text);

  int Count() const { return static_cast<int>(mSheets.size()); }
  Sheet& At(int index) { return *mSheets[index]; }
  const Sheet& At(int index) const { return *mSheets[index]; }
  // The first sheet of that name; null when none.
  const Sheet* Find(const std::string& name) const;

 private:
  std::vector<std::unique_ptr<Sheet>> mSheets;
};

// A cell's content as plain text: paragraphs become lines, the few entities
// and typographic characters the story files use are replaced, and one
// trailing line feed is removed; other markup stays.
std::string SheetCellText(std::string_view content);
