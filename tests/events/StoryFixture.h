/*
 * Gives story tests their input files and a database built on them. ArcsCsv and ContentXml make
 * the bytes of two kinds of sheet, Write puts bytes under the scratch folder's mods/Words/, and
 * Load constructs a new StoryDB for Entry to look names up in. SetUp has to enter the folder and
 * scan the directories first, and the files have to be written before Load.
 */
#pragma once
// Story sheets written under mods/Words/ of a scratch folder, then a story
// database loaded from them. The arcs sheet is given cell by cell, the
// story-text document sheet by sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/PakFile.h"
#include "events/StoryDB.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace storytest {

struct ArcCell {
  int column, row;
  std::string text;
};

// A CSV of the cells; the rest stay empty.
inline std::string ArcsCsv(const std::vector<ArcCell>& cells) {
  std::map<std::pair<int, int>, std::string> grid;
  int rows = 0, columns = 0;
  // The furthest cell sets the size: cells {2, 1} and {3, 1} give two rows of four columns, the
  // first row being three commas. A cell given twice keeps its later text. Text goes in unquoted,
  // so a comma inside it would start a new column.
  for (const ArcCell& c : cells) {
    grid[{c.row, c.column}] = c.text;
    rows = std::max(rows, c.row + 1);
    columns = std::max(columns, c.column + 1);
  }
  std::string csv;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c) csv += ",";
      auto it = grid.find({r, c});
      if (it != grid.end()) csv += it->second;
    }
    csv += "\r\n";
  }
  return csv;
}

// One table of an OpenDocument content file: rows of cells, each cell's
// lines as paragraphs.
using SheetRows = std::vector<std::vector<std::string>>;
inline std::string ContentXml(const std::vector<std::pair<std::string, SheetRows>>& sheets) {
  std::string xml = "<?xml version=\"1.0\"?><office:document-content><office:body><office:spreadsheet>";
  for (const auto& [name, rows] : sheets) {
    xml += "<table:table table:name=\"" + name + "\">";
    for (const auto& row : rows) {
      xml += "<table:table-row>";
      for (const std::string& cell : row) {
        if (cell.empty()) {
          xml += "<table:table-cell/>";
          continue;
        }
        xml += "<table:table-cell office:value-type=\"string\">";
        size_t at = 0;
        // The <= lets a cell that ends in a line break close with an empty paragraph: "a\n" gives
        // one for "a" and one for the nothing after it.
        while (at <= cell.size()) {
          size_t end = cell.find('\n', at);
          if (end == std::string::npos) end = cell.size();
          xml += "<text:p>" + cell.substr(at, end - at) + "</text:p>";
          at = end + 1;
        }
        xml += "</table:table-cell>";
      }
      xml += "</table:table-row>";
    }
    xml += "</table:table>";
  }
  return xml + "</office:spreadsheet></office:body></office:document-content>";
}

class StoryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.MakeAndEnter("story"));
    PakManager::Get().LoadDirectories();
  }
  void TearDown() override {
    mDB.reset();
    mFolder.Remove();
    PakManager::Get().LoadDirectories();
  }
  void Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(mFolder.Path() / "mods" / "Words" / name, bytes);
  }
  StoryDB& Load() {
    // Destroys the old database before the new one is constructed; entries fetched from the old
    // one are dangling from here on.
    mDB.reset();
    mDB = std::make_unique<StoryDB>();
    return *mDB;
  }
  const StoryEntry& Entry(const std::string& name) {
    static const StoryEntry kNone;
    const StoryEntry* entry = mDB ? mDB->FindEntry(name) : nullptr;
    EXPECT_NE(entry, nullptr) << name;
    return entry ? *entry : kNone;
  }

  testsupport::ScratchFolder mFolder;
  std::unique_ptr<StoryDB> mDB;
};

}  // namespace storytest
