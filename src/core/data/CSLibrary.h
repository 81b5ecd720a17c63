#pragma once
// The data library: one tree of the game's balance tables, loaded once at
// start-up from "Units", "UnitSubClass", "SortedTech", "TechSpheres", "FX" and
// "Insight" (each read from its name + ".csv"). A view per table numbers its
// rows in ascending order of their name identifiers (the map's order, not the
// file's), leaving out a row named "UID".

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/CSTable.h"
#include "core/memory/PoolAlloc.h"

class CSLibrary : public CSTable {
 public:
  static constexpr int kTableCount = 6;
  static constexpr const char* kTableNames[kTableCount] = {"Units",       "UnitSubClass", "SortedTech",
                                                           "TechSpheres", "FX",           "Insight"};

  // Becomes the global library and loads the six tables. The name pool must
  // exist already.
  CSLibrary();
  ~CSLibrary() override;

  // The global library; null before it is made and after it is deleted.
  static CSLibrary* Get();
  using CSTable::Get;

  // Interns the name, makes its nested table and loads name + ".csv" into
  // it, at most RowLimit(name) rows.
  CSTable* LoadTable(const std::string& name);
  // The rows a table's file may give (SortedTech 2048, TechSpheres 256, the
  // others 1024); no limit for a name that is not one of the six.
  static size_t RowLimit(const std::string& name);

  // Changes with every library made, so views built over an earlier one are
  // rebuilt instead of pointing into freed rows.
  uint64_t Generation() const { return mGeneration; }

 private:
  uint64_t mGeneration;
};

// Numbers the rows of one library table so game code can walk them by index.
class CSTableView {
 public:
  explicit CSTableView(const char* tableName) : mTableName(tableName) {}

  int Count();
  CSTable* RowAt(int index);     // null outside 0 .. Count() - 1
  uint32_t NameAt(int index);    // 0 outside the range
  int Find(const std::string& name);  // interned first; -1 when absent
  int FindById(uint32_t id);     // -1 when absent

 private:
  void Refresh();

  const char* mTableName;
  const CSLibrary* mLibrary = nullptr;
  uint64_t mGeneration = 0;
  PoolMap<uint32_t, int> mIndexOf;
  std::vector<uint32_t> mNames;
  std::vector<CSTable*> mRows;
};

// The view's row positions ordered by their names read as whole numbers
// (rows "0", "1", "2", ... in that order; equal numbers keep view order).
std::vector<int> RowsByNumber(CSTableView& view);

CSTableView& UnitsTable();
int UnitsCount();
CSTable* UnitsRowAt(int index);
uint32_t UnitsNameAt(int index);
int UnitsFind(const std::string& name);
int UnitsFindById(uint32_t id);

CSTableView& UnitSubClassTable();
int UnitSubClassCount();
CSTable* UnitSubClassRowAt(int index);
uint32_t UnitSubClassNameAt(int index);
int UnitSubClassFind(const std::string& name);
int UnitSubClassFindById(uint32_t id);

CSTableView& SortedTechTable();
int SortedTechCount();
CSTable* SortedTechRowAt(int index);
uint32_t SortedTechNameAt(int index);
int SortedTechFind(const std::string& name);
int SortedTechFindById(uint32_t id);

CSTableView& TechSpheresTable();
int TechSpheresCount();
CSTable* TechSpheresRowAt(int index);
uint32_t TechSpheresNameAt(int index);
int TechSpheresFind(const std::string& name);
int TechSpheresFindById(uint32_t id);

CSTableView& FXTable();
int FXCount();
CSTable* FXRowAt(int index);
uint32_t FXNameAt(int index);
int FXFind(const std::string& name);
int FXFindById(uint32_t id);

CSTableView& InsightTable();
int InsightCount();
CSTable* InsightRowAt(int index);
uint32_t InsightNameAt(int index);
int InsightFind(const std::string& name);
int InsightFindById(uint32_t id);
