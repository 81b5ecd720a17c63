#pragma once
// The CSV tables of the data library: one file per table, named after it
// with ".csv" appended. The first line is the header (a title cell that is
// not used, then the column names); every further line is a row: its name,
// then one value per column. Cells are typed as they are read.

#include <cstdint>
#include <cstdio>
#include <string>

#include <boost/any.hpp>

class CSTable;

// Result flags of CSVReadCell.
enum : int {
  CSV_CELL = 1,      // a non-empty cell was read
  CSV_LINE_END = 2,  // the cell ended a line (the end of the file does too)
  CSV_FILE_END = 4,  // the file ended
};

// Reads one cell through PakFGetc. Commas end cells and line ends (LF, CR
// LF or a lone CR) end lines outside double quotes; a UTF-8 byte-order mark
// at the start of the file is passed over.
// Quotes stay in the text, except the outer pair of a cell that begins and
// ends with one. The text is empty when no cell was read.
int CSVReadCell(FILE* stream, std::string& text);

// A cell's value: a float when the text holds a '.' anywhere and a number
// starts it; else an int when it is only digits and '-' and a number starts
// it; else the interned name of the whole text.
boost::any CSVTypeCell(const std::string& text);

class CSVLoader {
 public:
  // Loads name + ".csv" into the table: one nested table per row name (a
  // repeated name merges into the earlier row). A missing file, or a header
  // whose first cell is empty, leaves the table unchanged; a file that is
  // there without a header is named on the standard error (once). Lines
  // after the first maxRows below the header are left out, and the loader
  // says so.
  static void Load(CSTable& table, const std::string& name, size_t maxRows = SIZE_MAX);
  enum class Result { Read, Cut, NoHeader };
  // The same on an open stream: Cut when lines were left out, NoHeader when
  // the first cell (the title) is empty or the file is.
  static Result Load(CSTable& table, FILE* stream, size_t maxRows = SIZE_MAX);
};

class CSVWriter {
 public:
  // Writes the table to name + ".csv" in the loader's format, columns and
  // rows in ascending identifier order; false when the file did not open.
  static bool Save(const CSTable& table, const std::string& name);
};
