#pragma once
// A table with typed columns whose rows live in a folder, one small text
// file per row (folder + row name + ".csv"), each line a column's name
// followed by its values. The environment presets are such a table.

#include <array>
#include <memory>
#include <string>
#include <vector>

class DataValue {
 public:
  virtual ~DataValue() = default;
};

class ValueInt : public DataValue {
 public:
  int mValue = 0;
};

class ValueVec4 : public DataValue {
 public:
  std::array<float, 4> mValue = {1, 1, 1, 1};
};

class ValueString : public DataValue {
 public:
  std::string mValue;
};

class DataKey {
 public:
  enum Kind { KIND_INT = 0, KIND_VEC4 = 1, KIND_STRING = 2 };

  DataKey(std::string name, Kind kind) : mName(std::move(name)), mKind(kind) {}
  virtual ~DataKey() = default;

  // A fresh cell of the column's kind with its default value.
  std::unique_ptr<DataValue> NewValue() const;

  std::string mName;
  Kind mKind;
};

class DataRow {
 public:
  explicit DataRow(std::string name) : mName(std::move(name)) {}

  // The cell of a column, to read or change. A column index outside the
  // row, or of another kind, gives a scratch value of the asked kind.
  int& IntAt(int column);
  std::array<float, 4>& Vec4At(int column);
  std::string& StringAt(int column);

  std::string mName;
  std::vector<std::unique_ptr<DataValue>> mValues;  // one per column, in column order
};

class DataTable {
 public:
  // Columns are declared before rows are loaded.
  void AddIntColumn(const std::string& name);
  void AddVec4Column(const std::string& name);
  void AddStringColumn(const std::string& name);

  // A row with a fresh cell per column, appended.
  DataRow& AddRow(const std::string& name);

  // Drops every row, then for each name adds the row and reads its file
  // (folder + name + ".csv"). Without a list the names are those of the
  // ".csv" files in the folder on disk. The folder ends in its separator.
  void Load(const std::string& folder, const std::vector<std::string>* names = nullptr);
  // Reads one row file's lines into the row (the line reader drops comments,
  // indentation and blank lines first). A file that is there but names no
  // column is reported as unreadable.
  void ReadRowFile(DataRow& row, const std::string& path) const;
  // True when the line names a column of the table.
  bool ReadRowLine(DataRow& row, const std::string& line) const;

  // Writes every row to its file on disk (CRLF lines). Nothing is written
  // while the program reads from packages; the result is true only when
  // every row file was written.
  bool Save(const std::string& folder) const;
  // One row file's text.
  std::string RowText(const DataRow& row) const;

  int RowCount() const { return static_cast<int>(mRows.size()); }
  DataRow& Row(int index) { return *mRows[index]; }
  const DataRow& Row(int index) const { return *mRows[index]; }
  DataRow* FindRow(const std::string& name);
  int FindColumn(const std::string& name) const;
  const std::string& ColumnName(int index) const { return mColumns[index]->mName; }
  int ColumnCount() const { return static_cast<int>(mColumns.size()); }

 private:
  std::vector<std::unique_ptr<DataKey>> mColumns;
  std::vector<std::unique_ptr<DataRow>> mRows;
};

// The names (without ".csv") of the row files in a folder on disk, sorted by
// name without regard to case as the system lists them; folders are skipped.
std::vector<std::string> ListRowFiles(const std::string& folder);
