// The site data files: "Words/CellOrder.csv" (the encounter cells),
// "Words/LocGen.csv" (location seeds) and "Words/Groundsites.csv".

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "core/data/CsvTable.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
// Leading blanks, an optional sign, digits up to the first other character;
// no digits give 0. Values beyond 32 bits stop at the limit.
int32_t CellNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

// What ReadRows found: whether the file opened, the rows handed on, and
// whether rows past the limit were left out.
struct RowsRead {
  bool opened = false;
  size_t rows = 0;
  bool cut = false;
};

// Reads the rows after the header; each row's cells as numbers, an empty
// cell as no value (but it still takes its column). At most maxRows rows,
// and at most kMaxCells cells of a row (the files have three columns).
constexpr size_t kMaxCells = 16;
template <class RowFn> RowsRead ReadRows(const std::string& path, size_t maxRows, RowFn&& onRow) {
  RowsRead read;
  FILE* f = PakFOpen(path.c_str(), "rb");
  if (!f) return read;
  read.opened = true;
  std::vector<std::pair<bool, int32_t>> row;
  bool header = true;
  std::string text;
  for (;;) {
    const int result = CSVReadCell(f, text);
    if (row.size() < kMaxCells) row.emplace_back((result & CSV_CELL) != 0 && !text.empty(), CellNumber(text));
    if (result & (CSV_LINE_END | CSV_FILE_END)) {
      if (!header && !(row.size() == 1 && !row[0].first)) {
        if (read.rows >= maxRows) {
          read.cut = true;
          break;
        }
        ++read.rows;
        onRow(row);
      }
      header = false;
      row.clear();
    }
    if (result & CSV_FILE_END) break;
  }
  PakFClose(f);
  if (read.cut)
    ReportUnreadableFile(path, "more than " + std::to_string(maxRows) + " rows; the rows after them are left out");
  return read;
}

FILE* OpenOutput(const std::string& path) {
  CreatePathFolders(path);
  return std::fopen(path.c_str(), "wb");
}
}  // namespace

int32_t CellOrderToGrid(int32_t stored) {
  const int64_t cell = stored % kCellOrderWidth + kBorderColumns + int64_t{kGridWidth} * (stored / kCellOrderWidth + kBorderRows);
  return cell >= 0 && cell < kGridCells ? static_cast<int32_t>(cell) : -1;
}

int32_t GridToCellOrder(int32_t cell) {
  return (cell / kGridWidth - kBorderRows) * kCellOrderWidth + cell % kGridWidth - kBorderColumns;
}

size_t CellOrderLimit() {
  const int32_t encounters = EncounterCount();
  return static_cast<size_t>(encounters > 0 ? std::min(encounters, kMaxEncounterCells) : kMaxEncounterCells);
}

std::vector<int32_t> ReadCellOrder(const std::string& path) {
  std::vector<int32_t> cells;
  size_t offMap = 0;
  std::string firstOff;
  const RowsRead read = ReadRows(path, CellOrderLimit(), [&](const std::vector<std::pair<bool, int32_t>>& row) {
    const int32_t stored = row[0].first ? row[0].second : 0;
    const int32_t cell = stored < 0 ? -1 : CellOrderToGrid(stored);
    if (cell < 0 && offMap++ == 0) firstOff = std::to_string(stored);
    cells.push_back(cell);
  });
  if (!read.opened) return cells;
  // Without a single site on the map no encounter can be reached.
  if (offMap == cells.size())
    ReportGameDataFault(path, cells.empty() ? "no encounter cell row in it" : "no encounter cell on the map");
  else if (offMap > 0)
    ReportUnreadableFile(path, std::to_string(offMap) + " encounter cells lie off the map (the first is " + firstOff +
                                   "); their encounters have no site");
  return cells;
}

void ReadLocGen(const std::string& path) {
  std::vector<Site>& sites = SiteList();
  for (Site& site : sites) site.mSeed = -1;
  size_t refused = 0;
  ReadRows(path, sites.size(), [&](const std::vector<std::pair<bool, int32_t>>& row) {
    const int32_t e = row[0].first ? row[0].second : -1;
    if (row.size() < 2 || !row[1].first || e < 0 || e >= static_cast<int32_t>(sites.size())) {
      ++refused;
      return;
    }
    sites[static_cast<size_t>(e)].SetSeed(row[1].second);
  });
  if (refused > 0)
    ReportUnreadableFile(path, std::to_string(refused) + " rows name no site and seed; they are passed over");
}

void ReadGroundsites(const std::string& path) {
  for (Site& site : SiteList()) site.mGroundsite = -1;
  size_t refused = 0;
  ReadRows(path, SiteList().size(), [&](const std::vector<std::pair<bool, int32_t>>& row) {
    Site* site = row[0].first ? GetSiteOfCell(row[0].second) : nullptr;
    if (!site) {
      ++refused;
      return;
    }
    if (row.size() > 1 && row[1].first) site->mFlags = row[1].second;
    for (size_t c = 2; c < row.size(); ++c) {
      if (row[c].first) site->mGroundsite = row[c].second;
    }
  });
  if (refused > 0)
    ReportUnreadableFile(path, std::to_string(refused) + " rows name no site's cell; they are passed over");
}

bool WriteGroundsites(const std::string& path) {
  FILE* f = OpenOutput(path);
  if (!f) return false;
  std::fputs("Cell,Flags,Site\n", f);
  for (const Site& site : SiteList()) {
    if (site.mGroundsite >= 0) std::fprintf(f, "%d,%d,%d\n", site.mCell, site.mFlags, site.mGroundsite);
  }
  return std::fclose(f) == 0;
}

bool WriteLocGen(const std::string& path) {
  FILE* f = OpenOutput(path);
  if (!f) return false;
  std::fputs("Enc,Gen\n", f);
  for (const Site& site : SiteList()) std::fprintf(f, "%d,%d\n", site.mIndex, site.mSeed);
  return std::fclose(f) == 0;
}
