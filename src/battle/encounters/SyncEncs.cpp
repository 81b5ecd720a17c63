// "SyncEncs.csv": the unit lists of every encounter, written from the table
// and read back in their faction's order, so that a balance pass over the
// lists can replace the generated forces.

#include <cmath>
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
constexpr int kFirstUnitColumn = 7;
constexpr int kLastUnitColumn = 28;

std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

const char* CodeOrEmpty(int row) {
  const char* code = FactionKey(row);
  return code ? code : "";
}

// "Class:SubClass" to the class and the sub-class position; both -1 when
// the cell has no ":", the sub-class -1 when its name is not the class's.
void ReadUnitCell(const std::string& cell, int& classIndex, int& subClass) {
  classIndex = subClass = -1;
  const size_t colon = cell.find(':');
  if (colon == std::string::npos) return;
  classIndex = CritterClassByName(cell.substr(0, colon));
  const CritterClass* c = CritterClass::Get(classIndex);
  const std::string sub = cell.substr(colon + 1);
  for (int k = 0; c && k < c->UnitCount(); ++k)
    if (const CritterUnit* unit = c->UnitAt(k); unit && unit->mName == sub) subClass = k;
}
}  // namespace

bool EncTable::SyncEncsWrite(const char* path) {
  CreatePathFolders(path);
  FILE* f = PakFOpen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "Enc, Faction, BaseFac, Bias, Score, Boss, Flying,");
  for (int i = 0; i < 10; ++i) std::fprintf(f, "Unit%d, Num%d, ", i, i);
  std::fprintf(f, "\n");
  for (int i = 0; i < Size(); ++i) {
    const EncImp& e = *At(i);
    std::fprintf(f, "%d, %s, %s, %.3f, %d, %d, %d,", i, CodeOrEmpty(e.mFaction), CodeOrEmpty(e.GetFactionId()), e.mBias,
                 0, e.mBoss ? 1 : 0, e.mSpare ? 1 : 0);
    // The group definition, before the size factor: read back, it gives the
    // same forces again.
    for (const IMP_UNIT& u : e.mGroups) {
      const CritterClass* c = CritterClass::Get(u.Unit);
      std::string name = c ? c->mName : std::string();
      name += ":";
      if (const CritterUnit* unit = c && c->UnitCount() > 0 ? c->UnitAt(u.SubClass) : nullptr) name += unit->mName;
      std::fprintf(f, "%s, %d, ", name.c_str(), u.Num);
    }
    std::fprintf(f, "\n");
  }
  return std::fclose(f) == 0;
}

bool EncTable::SyncEncsRead(const char* path) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadCsvRows(path, rows, Size() + 1, kLastUnitColumn + 1)) return false;
  std::deque<std::vector<IMP_UNIT>> lists[FactionTable::kCount];
  size_t unknown = 0;
  std::string firstUnknown;
  for (size_t r = 1; r < rows.size(); ++r) {
    int current = -1, base = -1;
    std::vector<IMP_UNIT>* list = nullptr;
    int classIndex = -1, subClass = -1;
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const std::string cell = Trimmed(rows[r][c]);
      if (c == 0) {
        current = AtoiC(cell.c_str());
      } else if (c == 2) {
        base = FactionFromKey(cell);
      } else if (c == 3) {
        const double bias = AtofC(cell.c_str());
        if (EncImp* e = At(current); e && std::isfinite(bias) && std::fabs(bias) < 1e30) e->mBias = static_cast<float>(bias);
      } else if (c == 5) {
        // A row of no known base faction has no queue to join.
        if (base >= 0 && base < FactionTable::kCount) list = &lists[base].emplace_back();
      } else if (c >= kFirstUnitColumn && c <= kLastUnitColumn) {
        if ((c - kFirstUnitColumn) % 2 == 0) {
          ReadUnitCell(cell, classIndex, subClass);
          const CritterClass* named = CritterClass::Get(classIndex);
          const bool known = named && (subClass >= 0 || named->UnitCount() == 0);
          if (!cell.empty() && cell != ":" && !known && unknown++ == 0)
            firstUnknown = "\"" + cell + "\" in row " + std::to_string(r + 1);
        } else {
          const int num = AtoiC(cell.c_str());
          if (list && classIndex >= 0 && subClass >= 0 && num > 0 && num <= kMaxGroups)
            list->push_back(IMP_UNIT{classIndex, subClass, num});
          classIndex = subClass = -1;
        }
      }
    }
  }
  if (unknown > 0)
    ReportUnreadableFile(path, std::to_string(unknown) + " unit cells name no unit the game has (the first is " +
                                   firstUnknown + "); an encounter left with none keeps its own forces");
  // Each encounter takes the next list of its base faction as its group
  // definition and its units; an encounter whose faction's lists have run
  // out, or whose list holds no unit, keeps its own.
  for (int i = 0; i < Size(); ++i) {
    EncImp& e = *At(i);
    const int base = e.GetFactionId();
    if (base < 0 || base >= FactionTable::kCount || lists[base].empty()) continue;
    if (!lists[base].front().empty()) {
      e.mGroups = std::move(lists[base].front());
      e.mUnits = e.mGroups;
    }
    lists[base].pop_front();
  }
  return true;
}
