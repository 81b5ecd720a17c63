// The encounter files the campaign's set-up reads, from arbitrary data: the
// input is "SyncEncs.csv", a zero byte, the cell-order file, a zero byte and
// the faction-order file. Over a table generated from fixed templates and a
// small class table, each file is read as the set-up reads it (cells, then
// the unit lists) and the developer's faction order after them: every slot
// still holds one encounter of its faction, every list holds known classes
// and sub-classes in bounded counts, biases stay finite, and the units
// rebuilt from the lists stay bounded. The lists are then written and read
// back to the same groups, and each encounter is found at its cell.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzEncounterTables.h"
#include "FuzzTempFile.h"
#include "battle/encounters/EncTable.h"
#include "core/files/PakFile.h"

namespace {

const char kTemplates[] =
    "!CREATURE\nA: [1-4]SKT EMB\nB: 3SKT\nBoss: EMB\nE: 3EMB\n!GREEN\nA: 2GRD [0-3]SKT\nC: 4GRD EMB\n"
    "!GREY\nA: SKT\n!NECRO\nB: 2EMB\n!WHITE\nD: [2-6]SKT\n";

struct Part {
  std::string_view text;
  std::string path;
};

// The piece up to the next zero byte; the view moves past it.
std::string_view Next(std::string_view& rest) {
  const size_t zero = rest.find('\0');
  const std::string_view piece = rest.substr(0, zero);
  rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  return piece;
}

void CheckLists(const EncTable& table, const std::vector<int32_t>& factions) {
  FUZZ_CHECK(table.Size() == EncTable::kSlotCount);
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp* e = table.At(i);
    FUZZ_CHECK(e != nullptr && e->mFaction == factions[static_cast<size_t>(i)]);
    FUZZ_CHECK(std::isfinite(e->mBias));
    FUZZ_CHECK(e->mGroups.size() <= 2 * EncTable::kMaxTemplateUnits);
    for (const IMP_UNIT& u : e->mGroups) {
      const CritterClass* c = CritterClass::Get(u.Unit);
      FUZZ_CHECK(c != nullptr);
      FUZZ_CHECK(u.SubClass >= -1 && u.SubClass < c->UnitCount());
      FUZZ_CHECK(u.Num > 0 && u.Num <= EncTable::kMaxGroups);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzenc::Tables tables;
  PakManager::sDiskFallback = true;  // the scratch files are plain files
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  Part parts[3] = {{Next(rest), FuzzScratchFile("-sync.csv")},
                   {Next(rest), FuzzScratchFile("-cells.csv")},
                   {Next(rest), FuzzScratchFile("-factions.csv")}};
  for (const Part& p : parts)
    FUZZ_CHECK(FuzzWriteFile(p.path, reinterpret_cast<const uint8_t*>(p.text.data()), p.text.size()));

  EncTable& table = EncTable::Get();
  table.Clear();
  std::vector<EncSlot> slots;
  EncTable::Layout(slots);
  table.ReadTemplateText(kTemplates);
  table.MarkFactionBosses();
  table.Instantiate(slots);
  // The world map's geometry as the set-up gives it: 64 wide with a border.
  table.mMapWidth = 72;
  table.mBorderX = 4;
  table.mBorderY = 3;
  std::vector<int32_t> factions;
  for (int i = 0; i < table.Size(); ++i) factions.push_back(table.At(i)->mFaction);

  table.CellOrderCsv(true, parts[1].path.c_str());
  FUZZ_CHECK(table.SyncEncsRead(parts[0].path.c_str()));
  CheckLists(table, factions);
  // The faction order moves whole encounters; each index keeps its cell.
  std::vector<int32_t> cells;
  for (int i = 0; i < table.Size(); ++i) cells.push_back(table.At(i)->mCell);
  table.FactionOrderCsv(true, parts[2].path.c_str());
  for (int i = 0; i < table.Size(); ++i) {
    FUZZ_CHECK(table.At(i) != nullptr && table.At(i)->mCell == cells[static_cast<size_t>(i)]);
    factions[static_cast<size_t>(i)] = table.At(i)->mFaction;
  }
  CheckLists(table, factions);
  std::vector<int32_t> ordered;
  ReadCellOrder(ordered, parts[1].path.c_str());

  for (int i = 0; i < table.Size(); ++i) {
    EncImp* e = table.At(i);
    (void)e->AllFlying();
    e->RebuildUnits();
    FUZZ_CHECK(e->mUnits.size() == e->mGroups.size());
    for (const IMP_UNIT& u : e->mUnits) FUZZ_CHECK(u.Num >= 0 && u.Num <= EncTable::kMaxGroups);
    if (e->mCell >= 0) FUZZ_CHECK(table.AtCell(e->mCell) != nullptr);
  }

  // Written and read back, each list comes back as it was, as far as the
  // file's eleven unit columns reach and but for groups without a sub-class
  // (written with an empty name, which no list takes); a list left with no
  // group keeps the encounter's own.
  std::vector<std::vector<IMP_UNIT>> before;
  for (int i = 0; i < table.Size(); ++i) before.push_back(table.At(i)->mGroups);
  FUZZ_CHECK(table.SyncEncsWrite(parts[0].path.c_str()));
  FUZZ_CHECK(table.SyncEncsRead(parts[0].path.c_str()));
  for (int i = 0; i < table.Size(); ++i) {
    const std::vector<IMP_UNIT>& old = before[static_cast<size_t>(i)];
    std::vector<IMP_UNIT> kept;
    for (size_t k = 0; k < old.size() && k < 11; ++k)
      if (old[k].SubClass >= 0) kept.push_back(old[k]);
    if (kept.empty()) kept = old;
    const std::vector<IMP_UNIT>& now = table.At(i)->mGroups;
    FUZZ_CHECK(now.size() == kept.size());
    for (size_t k = 0; k < kept.size(); ++k)
      FUZZ_CHECK(now[k].Unit == kept[k].Unit && now[k].SubClass == kept[k].SubClass && now[k].Num == kept[k].Num);
  }
  table.Clear();
  return 0;
}
