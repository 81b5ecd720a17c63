// The encounter table's files: the developer export of every field
// ("Words\\Encs.csv"), the cell and faction orders, and the unit lists of
// "SyncEncs.csv".

#include <climits>
#include <cstdio>
#include <deque>

#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncFields.h"
#include "battle/encounters/EncTable.h"
#include "core/data/TextNumbers.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"

namespace {
std::vector<EncImp*> Records(const EncTable& table) {
  std::vector<EncImp*> out;
  for (int i = 0; i < table.Size(); ++i) out.push_back(table.At(i));
  return out;
}

// Cells beyond this are no world-map cells; the conversions leave them alone
// rather than overflow.
constexpr int64_t kCellLimit = int64_t{1} << 24;
}  // namespace

int32_t CellToOrder(int32_t cell, int32_t width, int32_t bx, int32_t by) {
  if (width <= 0 || cell < -kCellLimit || cell > kCellLimit) return cell;
  return static_cast<int32_t>((int64_t{cell} / width - by) * 64 + int64_t{cell} % width - bx);
}

int32_t OrderToCell(int32_t order, int32_t width, int32_t bx, int32_t by) {
  if (width <= 0 || order < -kCellLimit || order > kCellLimit) return order;
  return static_cast<int32_t>(int64_t{order} % 64 + bx + int64_t{width} * (int64_t{order} / 64 + by));
}

void EncTable::EncsCsv(bool read, const char* path) {
  int32_t sequence[FactionTable::kCount] = {};
  for (int i = 0; i < Size(); ++i) {
    EncImp& e = *At(i);
    e.mEncID = i;
    // FullType is already the site kind of the encounter's cell: the world
    // map's set-up gives it to every encounter.
    if (e.mFaction >= 0 && e.mFaction < FactionTable::kCount) e.mFactionSeq = ++sequence[e.mFaction];
  }
  TransferFieldCsv(read, EncFieldDescs(), Records(*this), path);
}

void EncTable::CellOrderCsv(bool read, const char* path) {
  if (!read)
    for (int i = 0; i < Size(); ++i) At(i)->mCell = CellToOrder(At(i)->mCell, mMapWidth, mBorderX, mBorderY);
  TransferFieldCsv(read, CellFieldDescs(), Records(*this), path);
  for (int i = 0; i < Size(); ++i) At(i)->mCell = OrderToCell(At(i)->mCell, mMapWidth, mBorderX, mBorderY);
}

void ReadCellOrder(std::vector<int32_t>& cells, const char* path) {
  cells.clear();
  std::vector<std::vector<std::string>> rows;
  if (!ReadCsvRows(path, rows)) return;
  const EncTable& table = EncTable::Get();
  for (size_t r = 1; r < rows.size(); ++r)
    cells.push_back(OrderToCell(AtoiC(rows[r][0].c_str()), table.mMapWidth, table.mBorderX, table.mBorderY));
}

void EncTable::FactionOrderCsv(bool read, const char* path) {
  if (!read) {
    TransferFieldCsv(false, FactionFieldDescs(), Records(*this), path);
    return;
  }
  const size_t n = mEncounters.size();
  std::vector<int32_t> cells(n), factions(n);
  std::deque<size_t> buckets[FactionTable::kCount];
  for (size_t i = 0; i < n; ++i) {
    cells[i] = mEncounters[i]->mCell;
    factions[i] = mEncounters[i]->mFaction;
    if (factions[i] >= 0 && factions[i] < FactionTable::kCount) buckets[factions[i]].push_back(i);
  }
  // A cell the file does not give leaves this mark.
  constexpr int32_t kNotAsked = INT32_MIN;
  for (size_t i = 0; i < n; ++i) mEncounters[i]->mFaction = kNotAsked;
  const bool opened = TransferFieldCsv(true, FactionFieldDescs(), Records(*this), path);
  // What the file asked for, index by index; then each encounter its own faction back.
  std::vector<int32_t> asked(n);
  for (size_t i = 0; i < n; ++i) {
    asked[i] = mEncounters[i]->mFaction == kNotAsked ? factions[i] : mEncounters[i]->mFaction;
    mEncounters[i]->mFaction = factions[i];
  }
  if (!opened) return;
  std::vector<std::unique_ptr<EncImp>> old(n);
  for (size_t i = 0; i < n; ++i) old[i] = std::move(mEncounters[i]);
  std::vector<bool> placed(n, false);
  // Index i takes the next encounter of the faction the file asks for; an
  // unknown faction, or one whose encounters have all been placed, leaves
  // the index to the encounters nobody asked for, in their own order.
  size_t unmet = 0;
  for (size_t i = 0; i < n; ++i) {
    const int32_t f = asked[i];
    if (f < 0 || f >= FactionTable::kCount || buckets[f].empty()) {
      ++unmet;
      continue;
    }
    const size_t from = buckets[f].front();
    buckets[f].pop_front();
    placed[from] = true;
    mEncounters[i] = std::move(old[from]);
  }
  size_t cursor = 0;
  for (size_t i = 0; i < n; ++i) {
    if (mEncounters[i]) continue;
    while (cursor < n && placed[cursor]) ++cursor;
    placed[cursor] = true;  // as many left over as indices left open
    mEncounters[i] = std::move(old[cursor]);
  }
  for (size_t i = 0; i < n; ++i) mEncounters[i]->mCell = cells[i];
  if (unmet > 0)
    ReportUnreadableFile(path, std::to_string(unmet) +
                                   " rows ask for no faction, or for one with no encounter left; those places take "
                                   "the encounters nobody asked for");
  // The world map's set-up re-links the story's entries to the moved
  // encounters right after this read; the developer command's re-read
  // (FAC_SEQ_LOAD) leaves them linked as they were.
}
