// The enemy class and unit tables built from arbitrary sheets: the bytes up
// to the first NUL are the "Units" sheet, the rest "UnitSubClass". Every
// class lists only unit rows that name it, every unit row names a class or
// none, and the tables hold no more rows than the sheets.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/CritterClass.h"
#include "core/data/CSLibrary.h"
#include "core/data/CsvTable.h"
#include "core/data/NamePool.h"
#include "FuzzCheck.h"

namespace {

void LoadInto(CSLibrary& library, const char* table, const uint8_t* data, size_t size) {
  FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
  if (!f) return;
  CSVLoader::Load(*library.MakeTable(NamePool::Get().Intern(table)), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamePool names;
  CSLibrary library;  // no sheets on disk here: the two tables start empty
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t first = split ? static_cast<size_t>(split - data) : size;
  LoadInto(library, "Units", data, first);
  if (split) LoadInto(library, "UnitSubClass", split + 1, size - first - 1);

  CritterClass::LoadAll();
  CritterUnit::LoadAll();
  FUZZ_CHECK(CritterClass::Count() == UnitsCount());
  FUZZ_CHECK(CritterUnit::Count() == UnitSubClassCount());
  int listed = 0;
  for (int i = 0; i < CritterClass::Count(); ++i) {
    const CritterClass& c = *CritterClass::Get(i);
    for (int k = 0; k < c.UnitCount(); ++k) {
      FUZZ_CHECK(c.UnitAt(k) != nullptr);
      FUZZ_CHECK(c.UnitAt(k)->mCritter == i);
      ++listed;
    }
  }
  for (int u = 0; u < CritterUnit::Count(); ++u) {
    const int critter = CritterUnit::Get(u)->mCritter;
    FUZZ_CHECK(critter == -1 || CritterClass::Get(critter) != nullptr);
    listed -= critter >= 0;
  }
  FUZZ_CHECK(listed == 0);
  CritterUnit::FreeAll();
  CritterClass::FreeAll();
  return 0;
}
