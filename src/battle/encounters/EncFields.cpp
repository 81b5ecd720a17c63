/*
 * Converts encounter records to and from CSV text through tables of named field descriptors. Each
 * plain descriptor ties a column name to a DatumB, which finds the object holding the value
 * through an access function and converts it by its type or, for some ids, by a name lookup.
 * TransferFieldCsv runs one table in both directions, and reading fills records the caller has
 * already made. Unit list columns repeat per element with the index after the name, such as Unit0
 * and Unit1.
 */
#include "battle/encounters/EncFields.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncImp.h"
#include "core/data/CsvTable.h"
#include "core/data/TextNumbers.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"

namespace {

// The name of value i of a named field (null past the last); the record and
// element let sub-class names follow the class of their own unit entry.
using NameFn = const char* (*)(EncImp& record, int element, int value);

const char* FactionName(EncImp&, int, int value) { return FactionKey(value); }
const char* SiteName(EncImp&, int, int value) { return SiteKindName(value); }
const char* ClassName(EncImp&, int, int value) {
  const CritterClass* c = CritterClass::Get(value);
  return c ? c->mName.c_str() : nullptr;
}
// A sub-class number has meaning only within the class of the same list element, so that element's
// Unit must be set before its SubClass name can be looked up.
const char* SubClassName(EncImp& record, int element, int value) {
  if (element < 0 || static_cast<size_t>(element) >= record.mUnits.size()) return nullptr;
  const CritterClass* c = CritterClass::Get(record.mUnits[static_cast<size_t>(element)].Unit);
  const CritterUnit* unit = c ? c->UnitAt(value) : nullptr;
  return unit ? unit->mName.c_str() : nullptr;
}

// The value whose name is exactly the text; -1 when none. The names of a
// field are few (at most the class table), so the search is bounded.
int ValueOfName(NameFn names, EncImp& record, int element, const std::string& text) {
  for (int i = 0; i < 256; ++i) {
    const char* name = names(record, element, i);
    // The first null ends the search, so a name function must have no gaps: names after one would
    // not be found.
    if (!name) break;
    if (text == name) return i;
  }
  return -1;
}

std::string IntText(int32_t v) { return std::to_string(v); }

// Floats keep three decimals, so 0.12345 is written as 0.123, and a non-finite one is written as
// 0.000. Small integer types are widened first so that they print as numbers, not as characters.
template <class T>
std::string ValueText(const T& v) {
  if constexpr (std::is_same_v<T, bool>) return v ? "1" : "0";
  else if constexpr (std::is_same_v<T, float>) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(v) ? v : 0.0f);
    return text;
  } else if constexpr (std::is_same_v<T, std::string>) return v;
  else return IntText(static_cast<int32_t>(v));
}

template <class T>
void ReadValue(T& v, const std::string& text) {
  if constexpr (std::is_same_v<T, bool>) v = AtoiC(text.c_str()) != 0;
  else if constexpr (std::is_same_v<T, float>) {
    const double d = AtofC(text.c_str());
    // A non-finite or huge number leaves the field as it was. The limit also keeps the cast within
    // the range of a float.
    if (std::isfinite(d) && std::fabs(d) < 1e30) v = static_cast<float>(d);
  } else if constexpr (std::is_same_v<T, std::string>) v = text;
  else if constexpr (std::is_same_v<T, uint8_t>) v = static_cast<uint8_t>(AtoiC(text.c_str()));
  else v = AtoiC(text.c_str());
}

// A field of type T in an object Ctx that an encounter (and an element
// index, for its unit list) leads to.
template <class Ctx, class T>
class DatumB : public DatumA<EncImp> {
 public:
  using Access = Ctx* (*)(EncImp& record, int element);
  DatumB(Access access, T Ctx::*field, NameFn names = nullptr) : mAccess(access), mField(field), mNames(names) {}

  std::string ToText(EncImp& record, int element) const override {
    Ctx* ctx = mAccess(record, element);
    if (!ctx) return std::string();
    const T& v = ctx->*mField;
    // Name lookup exists only for int32_t fields. The compile-time test is needed because the
    // comparison with -1 and the call of mNames would not compile for a string field.
    if constexpr (std::is_same_v<T, int32_t>) {
      if (mNames) {
        // -1 stands for no value and is written as an empty cell, which TransferFieldCsv skips on
        // reading.
        if (v == -1) return std::string();
        const char* name = mNames(record, element, v);
        // A value without a name is still written, as its number.
        return name ? name : IntText(v);
      }
    }
    return ValueText(v);
  }
  void FromText(EncImp& record, int element, const std::string& text) const override {
    Ctx* ctx = mAccess(record, element);
    if (!ctx) return;  // an element past the record's list is passed over
    if constexpr (std::is_same_v<T, int32_t>) {
      if (mNames) {
        // Text that matches no name stores -1, replacing the earlier value.
        ctx->*mField = ValueOfName(mNames, record, element, text);
        return;
      }
    }
    ReadValue(ctx->*mField, text);
  }

 private:
  Access mAccess;
  T Ctx::*mField;
  NameFn mNames;
};

// The access functions for DatumB. The first three ignore the element index; Element returns null
// for an index outside the unit list, which makes ToText give empty text and FromText do nothing.
EncImp* Self(EncImp& r, int) { return &r; }
GenCtx* Site(EncImp& r, int) { return &r.SiteGenCtx(); }
MapConfig* SiteConfig(EncImp& r, int) { return &r.SiteMapConfig(); }
IMP_UNIT* Element(EncImp& r, int k) {
  return k >= 0 && static_cast<size_t>(k) < r.mUnits.size() ? &r.mUnits[static_cast<size_t>(k)] : nullptr;
}

// Both template types are deduced from the member pointer, so a table entry needs only names. The
// binding is shared because building a vector from an initializer list copies the descriptors.
template <class Ctx, class T>
FieldDesc Field(const char* name, Ctx* (*access)(EncImp&, int), T Ctx::*field, NameFn names = nullptr) {
  return FieldDesc{name, std::make_shared<DatumB<Ctx, T>>(access, field, names), FIELD_PLAIN};
}

// The order here is the column order of written files, and Unit has to stay ahead of SubClass
// because cells are read from left to right. A field name must contain no digit, since the reader
// cuts header names at the first one. The list markers have no binding and must never be asked to
// convert.
std::vector<FieldDesc> MakeEncDescs() {
  std::vector<FieldDesc> d = {
      Field("EncID", Self, &EncImp::mEncID),
      Field("Cell", Self, &EncImp::mCell),
      Field("Faction", Self, &EncImp::mFaction, FactionName),
      Field("FactionSeq", Self, &EncImp::mFactionSeq),
      Field("FullType", Self, &EncImp::mFullType, SiteName),
      Field("BunkerType", Self, &EncImp::mBunkerType, SiteName),
      Field("ReachSeq", Self, &EncImp::mReachSeq),
      Field("SequencePoint", Self, &EncImp::mSequencePoint),
      Field("SequenceReq", Self, &EncImp::mSequenceReq),
      Field("Seed", Site, &GenCtx::Seed),
      Field("Name", SiteConfig, &MapConfig::Name),
      Field("RigMode", SiteConfig, &MapConfig::RigMode),
      Field("CliffMode", SiteConfig, &MapConfig::CliffMode),
      FieldDesc{"", nullptr, FIELD_LIST_BEGIN},
      Field("Unit", Element, &IMP_UNIT::Unit, ClassName),
      Field("SubClass", Element, &IMP_UNIT::SubClass, SubClassName),
      Field("Num", Element, &IMP_UNIT::Num),
      FieldDesc{"", nullptr, FIELD_LIST_END},
      Field("CurveCoverage", Site, &GenCtx::CurveCoverage),
      Field("Density", Site, &GenCtx::Density),
      Field("WaterDensity", Site, &GenCtx::WaterDensity),
      Field("CurveCount", Site, &GenCtx::CurveCount),
      Field("IslandCount", Site, &GenCtx::IslandCount),
      Field("Island", Site, &GenCtx::Island),
      Field("SurroundWater", Site, &GenCtx::SurroundWater),
      Field("Verbose", Site, &GenCtx::Verbose),
      Field("HeightFeature", Site, &GenCtx::HeightFeature),
      Field("FeatureLocation", Site, &GenCtx::FeatureLocation),
      Field("Structure", Site, &GenCtx::Structure),
      Field("Whistle", Site, &GenCtx::Whistle),
      Field("Rain", Site, &GenCtx::Rain),
      Field("Atmospherics", Site, &GenCtx::Atmospherics),
      Field("Lava", Site, &GenCtx::Lava),
      Field("CloudBall", Site, &GenCtx::CloudBall),
      Field("Lightning", Site, &GenCtx::Lightning),
      Field("City", Site, &GenCtx::City),
      Field("Terrain", Site, &GenCtx::Terrain),
  };
  return d;
}

}  // namespace

const std::vector<FieldDesc>& EncFieldDescs() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference.
  static const std::vector<FieldDesc> descs = MakeEncDescs();
  return descs;
}

const std::vector<FieldDesc>& CellFieldDescs() {
  static const std::vector<FieldDesc> descs = {Field("Cell", Self, &EncImp::mCell)};
  return descs;
}

const std::vector<FieldDesc>& FactionFieldDescs() {
  static const std::vector<FieldDesc> descs = {Field("Faction", Self, &EncImp::mFaction, FactionName)};
  return descs;
}

bool ReadCsvRows(const char* path, std::vector<std::vector<std::string>>& rows, size_t maxRows, size_t maxCells) {
  rows.clear();
  FILE* f = PakFOpen(path, "rb");
  if (!f) return false;
  std::vector<std::string> row;
  std::string text;
  for (;;) {
    const int flags = CSVReadCell(f, text);
    // Cells beyond the limit are still read from the file but dropped, so the reader stays in step
    // with the lines.
    if (row.size() < maxCells) row.push_back(text);
    if (flags & CSV_LINE_END) {
      // A line holding one empty cell is a blank line and is left out, so it takes up no record's
      // place. Lines beyond maxRows are dropped as well.
      if (rows.size() < maxRows && !(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
      // Needed in both cases: a stored row has been moved from, and a skipped one still holds its
      // cells.
      row.clear();
    }
    if (flags & CSV_FILE_END) break;
  }
  PakFClose(f);
  return true;
}

bool TransferFieldCsv(bool read, const std::vector<FieldDesc>& descs, const std::vector<EncImp*>& records,
                      const char* path) {
  if (read) {
    std::vector<std::vector<std::string>> rows;
    // One row more than there are records, for the header.
    if (!ReadCsvRows(path, rows, records.size() + 1)) return false;
    // An empty file counts as success and changes nothing.
    if (rows.empty()) return true;
    // Each header cell: a name up to its first digit, and the number from there.
    struct Column {
      const FieldDesc* desc = nullptr;
      int element = -1;
    };
    std::vector<Column> columns;
    for (const std::string& cell : rows[0]) {
      const size_t digit = cell.find_first_of("0123456789");
      const std::string name = cell.substr(0, digit);
      Column c;
      // "Unit12" gives the name Unit and element 12; "Seed" has no digit and gets -1.
      c.element = digit == std::string::npos ? -1 : AtoiC(cell.c_str() + digit);
      // A column without a matching descriptor keeps a null desc and is skipped below, so unknown
      // columns do no harm. The test for plain descriptors keeps an empty header cell from
      // matching the nameless list markers.
      for (const FieldDesc& d : descs)
        if (d.mKind == FIELD_PLAIN && name == d.mName) c.desc = &d;
      columns.push_back(c);
    }
    // Rows and records are paired by position: row 1 fills record 0, and a surplus on either side
    // is ignored. Empty cells keep the record's present value. The unit list is not grown here, so
    // cells for elements the record lacks have no effect.
    for (size_t r = 1; r < rows.size() && r - 1 < records.size(); ++r)
      for (size_t k = 0; k < rows[r].size() && k < columns.size(); ++k)
        if (columns[k].desc && !rows[r][k].empty())
          columns[k].desc->mBinding->FromText(*records[r - 1], columns[k].element, rows[r][k]);
    return true;
  }

  CreatePathFolders(path);
  FILE* f = PakFOpen(path, "wb");
  if (!f) return false;
  size_t widest = 0;
  // The longest unit list sets the number of element columns for the whole file, header included.
  for (EncImp* e : records) widest = std::max(widest, e->mUnits.size());
  // One line: each plain descriptor's cell, and the list's element
  // descriptors once per element up to the widest list (empty past a
  // record's own list), so that every line has the same commas.
  auto line = [&](EncImp* e) {
    std::string text;
    bool inList = false;
    for (size_t i = 0; i < descs.size(); ++i) {
      const FieldDesc& d = descs[i];
      if (d.mKind == FIELD_LIST_END) inList = false;
      if (d.mKind != FIELD_PLAIN) {
        if (d.mKind == FIELD_LIST_BEGIN) {
          inList = true;
          // With widest 2 the header reads Unit0, SubClass0, Num0, Unit1, SubClass1, Num1: all the
          // fields of one element before the next.
          for (size_t j = 0; j < widest; ++j)
            for (size_t k = i + 1; k < descs.size() && descs[k].mKind == FIELD_PLAIN; ++k) {
              if (!e) text += std::string(descs[k].mName) + std::to_string(j);
              else if (j < e->mUnits.size()) text += descs[k].mBinding->ToText(*e, static_cast<int>(j));
              text += ",";
            }
        }
        continue;
      }
      // These descriptors were already written when the list's begin marker was met.
      if (inList) continue;
      text += e ? d.mBinding->ToText(*e, -1) : std::string(d.mName);
      text += ",";
    }
    std::fprintf(f, "%s\n", text.c_str());
  };
  // A null record makes the same code write the names instead of the values, which keeps the
  // header in line with the rows.
  line(nullptr);
  for (EncImp* e : records) line(e);
  // Output is buffered, so a failed write, on a full disk for example, may show only when the file
  // is closed.
  return std::fclose(f) == 0;
}
