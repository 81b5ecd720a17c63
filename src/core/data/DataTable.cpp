/*
 * Fills rows of typed cells from one text file per row and writes them back the same way. The
 * declared columns decide which cells AddRow creates. Load adds a row for each name and passes its
 * file line by line to ReadRowLine, which finds the column by the first field and parses the rest
 * by the column's kind; RowText and Save go the other way. Cells are reached by column index and a
 * checked cast, and a mismatch leads to scratch values that all rows share.
 */
#include "core/data/DataTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/data/TextNumbers.h"
#include "platform/os/OsPath.h"
#include "core/files/LineReader.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"

namespace {

// Splits at commas outside double quotes; blanks outside quotes are dropped
// at both ends of each field. The quotes themselves stay.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  size_t keep = 0;  // length of the field up to its last character that is not an outside blank
  bool quoted = false;
  auto finish = [&] {
    // Blanks are appended as they come and cut off here if nothing followed them: for "Fog , 1"
    // the field holds "Fog " with keep at 3, so "Fog" is stored. Blanks inside quotes move keep
    // along and survive.
    field.resize(keep);
    fields.push_back(field);
    field.clear();
    keep = 0;
  };
  for (char c : line) {
    if (!quoted && c == ',') {
      finish();
      continue;
    }
    const bool blank = !quoted && (c == ' ' || c == '\t');
    if (blank && field.empty()) continue;
    field += c;
    if (c == '"') quoted = !quoted;
    if (!blank) keep = field.size();
  }
  // The last field has no comma after it. An empty line also yields one empty field here, so
  // ReadRowLine can read fields[0] without a test.
  finish();
  return fields;
}

std::string WithoutQuotes(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

// Targets for reads and writes that match no cell. They are reset at each miss, so a value written
// to one is lost, and a reference to one changes with the next miss of the same kind.
ValueInt gScratchInt;
ValueVec4 gScratchVec4;
ValueString gScratchString;

template <class Value>
Value* CellOf(DataRow& row, int column) {
  if (column < 0 || column >= static_cast<int>(row.mValues.size())) return nullptr;
  return dynamic_cast<Value*>(row.mValues[column].get());
}

}  // namespace

std::unique_ptr<DataValue> DataKey::NewValue() const {
  switch (mKind) {
    case KIND_INT: return std::make_unique<ValueInt>();
    case KIND_VEC4: return std::make_unique<ValueVec4>();
    case KIND_STRING: return std::make_unique<ValueString>();
  }
  // Reached only if mKind holds a value outside the enum; an int cell is made so that a row never
  // gets a null cell.
  return std::make_unique<ValueInt>();
}

int& DataRow::IntAt(int column) {
  ValueInt* cell = CellOf<ValueInt>(*this, column);
  return cell ? cell->mValue : (gScratchInt = ValueInt()).mValue;
}

std::array<float, 4>& DataRow::Vec4At(int column) {
  ValueVec4* cell = CellOf<ValueVec4>(*this, column);
  // The assignment yields the global object, not the temporary, so the returned reference stays
  // valid. A miss reads as {1, 1, 1, 1}, the default of a fresh cell.
  return cell ? cell->mValue : (gScratchVec4 = ValueVec4()).mValue;
}

std::string& DataRow::StringAt(int column) {
  ValueString* cell = CellOf<ValueString>(*this, column);
  return cell ? cell->mValue : (gScratchString = ValueString()).mValue;
}

void DataTable::AddIntColumn(const std::string& name) {
  mColumns.push_back(std::make_unique<DataKey>(name, DataKey::KIND_INT));
}
void DataTable::AddVec4Column(const std::string& name) {
  mColumns.push_back(std::make_unique<DataKey>(name, DataKey::KIND_VEC4));
}
void DataTable::AddStringColumn(const std::string& name) {
  mColumns.push_back(std::make_unique<DataKey>(name, DataKey::KIND_STRING));
}

// The row gets cells only for the columns declared so far; one declared later falls outside it and
// reaches the scratch value. Rows are held by pointer, so the returned reference survives further
// calls, until Load clears the rows.
DataRow& DataTable::AddRow(const std::string& name) {
  auto row = std::make_unique<DataRow>(name);
  for (const auto& column : mColumns) row->mValues.push_back(column->NewValue());
  mRows.push_back(std::move(row));
  return *mRows.back();
}

void DataTable::Load(const std::string& folder, const std::vector<std::string>* names) {
  mRows.clear();
  const std::vector<std::string> found = names ? std::vector<std::string>() : ListRowFiles(folder);
  for (const std::string& name : names ? *names : found) {
    DataRow& row = AddRow(name);
    ReadRowFile(row, folder + name + ".csv");
  }
}

void DataTable::ReadRowFile(DataRow& row, const std::string& path) const {
  int named = 0;
  const bool opened =
      ReadDataLines(path.c_str(), [&](const std::string& line) { named += ReadRowLine(row, line) ? 1 : 0; });
  // The row keeps its defaults; a file that sets none of them is named.
  if (opened && named == 0 && !mColumns.empty()) ReportUnreadableFile(path, "no line names a column of the table");
}

bool DataTable::ReadRowLine(DataRow& row, const std::string& line) const {
  const std::vector<std::string> fields = SplitFields(line);
  const int column = FindColumn(fields[0]);
  if (column < 0) return false;
  switch (mColumns[column]->mKind) {
    case DataKey::KIND_VEC4: {
      std::array<float, 4>& value = row.Vec4At(column);
      // Components the line leaves out keep their value: on a fresh row "Tint,0.5,0.2" gives {0.5,
      // 0.2, 1, 1}. Fields after the fourth value are ignored.
      for (size_t i = 1; i < fields.size() && i <= 4; ++i)
        value[i - 1] = static_cast<float>(AtofC(fields[i].c_str()));
      break;
    }
    case DataKey::KIND_INT:
      // Each further field overwrites the one before, so "Count,3,7" leaves 7, and a name alone
      // leaves the cell as it was.
      for (size_t i = 1; i < fields.size(); ++i) row.IntAt(column) = AtoiC(fields[i].c_str());
      break;
    case DataKey::KIND_STRING:
      // Quotes are removed only after the split, so a comma within them stays in the value.
      for (size_t i = 1; i < fields.size(); ++i) row.StringAt(column) = WithoutQuotes(fields[i]);
      break;
  }
  return true;
}

std::string DataTable::RowText(const DataRow& row) const {
  std::string out;
  for (size_t c = 0; c < mColumns.size(); ++c) {
    out += mColumns[c]->mName;
    out += ',';
    // A row with fewer cells than there are columns gets just the name and the comma for the
    // missing ones.
    const DataValue* cell = c < row.mValues.size() ? row.mValues[c].get() : nullptr;
    if (auto* i = dynamic_cast<const ValueInt*>(cell)) {
      out += std::to_string(i->mValue);
    } else if (auto* v = dynamic_cast<const ValueVec4*>(cell)) {
      for (int k = 0; k < 4; ++k) {
        if (k) out += ',';
        out += GcvtText(v->mValue[k], 3);
      }
    } else if (auto* s = dynamic_cast<const ValueString*>(cell)) {
      // The quotes keep commas and outer blanks of the text intact when SplitFields reads the line
      // again.
      out += '"' + s->mValue + '"';
    }
    out += "\r\n";
  }
  return out;
}

bool DataTable::Save(const std::string& folder) const {
  if (PakManager::sPackageMode) return false;
  bool ok = true;
  for (const auto& row : mRows) {
    // Binary mode keeps the CR LF that RowText writes from being translated a second time.
    FILE* file = PakFOpen((folder + row->mName + ".csv").c_str(), "wb");
    if (!file) {
      ok = false;
      continue;
    }
    const std::string text = RowText(*row);
    // The old result stands last in both conditions, so the write and the close run for every
    // opened file even after an earlier row has failed.
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && ok;
    ok = PakFClose(file) == 0 && ok;
  }
  return ok;
}

DataRow* DataTable::FindRow(const std::string& name) {
  for (auto& row : mRows)
    if (row->mName == name) return row.get();
  return nullptr;
}

int DataTable::FindColumn(const std::string& name) const {
  for (size_t i = 0; i < mColumns.size(); ++i)
    if (mColumns[i]->mName == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> ListRowFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const os::DirEntry& entry : os::ListFolder(folder, "*.csv")) {
    // The size test keeps the subtraction below from wrapping around on a name shorter than the
    // extension.
    if (entry.isFolder || entry.name.size() < 4) continue;
    names.push_back(entry.name.substr(0, entry.name.size() - 4));
  }
  return names;
}
