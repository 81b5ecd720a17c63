/*
 * Reads comma-separated text into a two-level table and writes such a table back. CSVReadCell
 * gives one cell and its flags per call, and the loader's loops run on those flags: the header
 * first, then each row's name and values, with CSVTypeCell choosing the type of each value. Row
 * and column names are identifiers from the shared name pool. The writer takes the union of the
 * rows' keys as its columns, builds the whole text in memory and writes it in one call.
 */
#include "core/data/CsvTable.h"

#include <charconv>
#include <set>
#include <vector>

#include "core/data/CSTable.h"
#include "core/data/NamePool.h"
#include "core/data/TextNumbers.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"

int CSVReadCell(FILE* stream, std::string& text) {
  text.clear();
  // A UTF-8 byte-order mark (as text editors save it) is no part of the
  // first cell.
  if (PakFTell(stream) == 0) {
    // Each byte is read only if the one before it matched, and c stays EOF otherwise, so the
    // single test of c covers all three. A file that starts with "UID" fails at its first byte and
    // is read again from position 0.
    const int a = PakFGetc(stream), b = a == 0xEF ? PakFGetc(stream) : EOF, c = b == 0xBB ? PakFGetc(stream) : EOF;
    if (c != 0xBF) PakFSeek(stream, 0, SEEK_SET);
  }
  int flags = 0;
  bool quoted = false;
  for (;;) {
    const int c = PakFGetc(stream);
    if (c == EOF) {
      flags = CSV_LINE_END | CSV_FILE_END;
      break;
    }
    if (!quoted) {
      if (c == '\r') {
        // CR LF and a lone CR both end the line.
        const int next = PakFGetc(stream);
        if (next == EOF) flags = CSV_LINE_END | CSV_FILE_END;
        else flags = CSV_LINE_END;
        // The next line's first byte goes back: a package entry moves its
        // position, a plain file takes it back without a seek.
        if (next != EOF && next != '\n') {
          if (PakFile::FindHandle(stream)) PakFSeek(stream, -1, SEEK_CUR);
          else std::ungetc(next, stream);
        }
        break;
      }
      if (c == '\n') {
        flags = CSV_LINE_END;
        break;
      }
      if (c == ',') break;
    }
    text += static_cast<char>(c);
    // A doubled quote flips the state twice and both characters stay: "a""b" in the file becomes
    // a""b once the outer pair is removed.
    if (c == '"') quoted = !quoted;
  }
  // The size test keeps a lone quote from counting as both ends. A cell of just two quotes becomes
  // empty here and so gets no CSV_CELL, the same as a cell with nothing in it.
  if (text.size() > 1 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  if (!text.empty()) flags |= CSV_CELL;
  return flags;
}

boost::any CSVTypeCell(const std::string& text) {
  // A text with a '.' that does not scan as a float cannot become an int, because the digit test
  // below refuses the '.', so it ends as a name. So does "1e5", which has no '.' and holds a
  // letter.
  if (text.find('.') != std::string::npos) {
    float value = 0;
    if (ScanFloatC(text.c_str(), value)) return value;
  }
  bool digitsOrMinus = !text.empty();
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '-')) {
      digitsOrMinus = false;
      break;
    }
  }
  if (digitsOrMinus) {
    int value = 0;
    if (ScanIntC(text.c_str(), value)) return value;
  }
  return static_cast<unsigned int>(NamePool::Get().Intern(text));
}

void CSVLoader::Load(CSTable& table, const std::string& name, size_t maxRows) {
  FILE* stream = PakFOpen((name + ".csv").c_str(), "r");
  if (!stream) return;
  const Result result = Load(table, stream, maxRows);
  if (result == Result::Cut)
    std::fprintf(stderr, "%s.csv: more than %zu rows; the rows after them are left out\n", name.c_str(), maxRows);
  if (result == Result::NoHeader) ReportUnreadableFile(name + ".csv", "no header line with a title cell");
  PakFClose(stream);
}

CSVLoader::Result CSVLoader::Load(CSTable& table, FILE* stream, size_t maxRows) {
  NamePool& names = NamePool::Get();
  std::string text;

  int flags = CSVReadCell(stream, text);
  // This test comes before the one for the end of the file, so an empty file counts as having no
  // header, while a title with nothing after it is a readable table without rows.
  if (!(flags & CSV_CELL)) return Result::NoHeader;
  if (flags & CSV_FILE_END) return Result::Read;
  // One identifier per header cell after the title; 0 (the empty name,
  // whatever text produced it) marks a column whose values are not stored.
  std::vector<uint32_t> columns;
  // An empty header cell still takes a place, so that positions match the values in the rows:
  // "UID,Cost,,Size" gives three columns, the middle one marked 0.
  while (!(flags & CSV_LINE_END)) {
    flags = CSVReadCell(stream, text);
    columns.push_back(names.Intern(text));
  }
  if (flags & CSV_FILE_END) return Result::Read;

  for (size_t rows = 0; !(flags & CSV_FILE_END); ++rows) {
    // The limit counts lines, blank ones included, since the continue below also advances the
    // counter. With maxRows 2 and two lines that each end in a line feed, this third read finds
    // only the end of the file and the result is Read.
    if (rows == maxRows) {
      // Anything but an empty last line is a row too many.
      flags = CSVReadCell(stream, text);
      return (flags & CSV_FILE_END) && !(flags & CSV_CELL) ? Result::Read : Result::Cut;
    }
    flags = CSVReadCell(stream, text);
    if (flags & CSV_LINE_END) {
      // A row name alone on its line still makes the (empty) row.
      if (flags & CSV_CELL) table.MakeTable(names.Intern(text));
      continue;
    }
    // A row without a name has no table, yet its cells must still be read to reach the end of the
    // line. For a repeated name MakeTable returns the existing table, so later values replace
    // earlier ones and cells left empty keep the earlier value.
    CSTable* row = (flags & CSV_CELL) ? table.MakeTable(names.Intern(text)) : nullptr;
    for (size_t n = 0; !(flags & CSV_LINE_END); ++n) {
      flags = CSVReadCell(stream, text);
      // Empty cells are not stored, so Get later returns the shared empty cell for them. Values
      // beyond the last header column are dropped.
      if (row && (flags & CSV_CELL) && n < columns.size() && columns[n] != 0)
        (*row)[columns[n]] = CSVTypeCell(text);
    }
  }
  return Result::Read;
}

namespace {

void AppendFixed(std::string& out, double value) {
  // The longest double in this format has a sign, 309 digits, a point and 6 decimals, which fits.
  // The point is always written, so 2 becomes "2.000000" and is loaded as a float again, not as an
  // int.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

void AppendRowCells(std::string& out, const CSTable& row, const std::vector<uint32_t>& columns);

void AppendCell(std::string& out, const boost::any& cell) {
  // The comma comes first and is written even for an empty cell, which keeps the following values
  // under their columns.
  out += ',';
  if (const int* i = boost::any_cast<int>(&cell)) {
    out += std::to_string(*i);
  } else if (const float* f = boost::any_cast<float>(&cell)) {
    AppendFixed(out, *f);
  } else if (const unsigned int* id = boost::any_cast<unsigned int>(&cell)) {
    const std::string& name = NamePool::Get().Name(*id);
    if (name.find(',') != std::string::npos)
      out += '"' + name + '"';
    else
      out += name;
  } else if (CSTable* const* nested = boost::any_cast<CSTable*>(&cell)) {
    // The loader cannot read these back; they are written for people to read.
    std::vector<uint32_t> keys;
    for (const auto& entry : **nested) keys.push_back(entry.first);
    out += "\"{";
    AppendRowCells(out, **nested, keys);
    out += "}\"";
  }
}

void AppendRowCells(std::string& out, const CSTable& row, const std::vector<uint32_t>& columns) {
  for (uint32_t column : columns) AppendCell(out, row.Get(column));
}

}  // namespace

bool CSVWriter::Save(const CSTable& table, const std::string& name) {
  NamePool& names = NamePool::Get();
  // Rows may hold different keys; the set merges them without duplicates and in ascending order,
  // and a row lacking one of them gets an empty cell there.
  std::set<uint32_t> columnSet;
  for (const auto& [key, cell] : table) {
    if (CSTable* const* row = boost::any_cast<CSTable*>(&cell))
      for (const auto& entry : **row) columnSet.insert(entry.first);
  }
  const std::vector<uint32_t> columns(columnSet.begin(), columnSet.end());

  FILE* stream = PakFOpen((name + ".csv").c_str(), "w");
  if (!stream) return false;
  std::string out = "UID";
  for (uint32_t column : columns) out += ',' + names.Name(column);
  out += '\n';
  for (const auto& [key, cell] : table) {
    CSTable* const* row = boost::any_cast<CSTable*>(&cell);
    if (!row) continue;
    out += names.Name(key);
    AppendRowCells(out, **row, columns);
    out += '\n';
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), stream) == out.size();
  // The close stands first in the condition so that it runs even after a short write; buffered
  // data may fail only at this point, hence its result counts too.
  return PakFClose(stream) == 0 && written;
}
