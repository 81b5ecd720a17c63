/*
 * Implements a tree of maps whose cells own their nested tables: MakeTable allocates a table, and
 * the destructor deletes it along with its cell's map. The visitors walk the cells in key order.
 * The typed reads at the end return a plain value, or 0 for a cell of another kind, except
 * AnyToTable, which throws.
 */
#include "core/data/CSTable.h"

CSTable::~CSTable() {
  for (auto& [key, cell] : mMap) {
    // The pointer form of any_cast gives null for a cell of another kind, so plain values are
    // skipped. Deleting a child runs this destructor for its own children.
    if (CSTable* const* table = boost::any_cast<CSTable*>(&cell)) delete *table;
  }
}

const boost::any& CSTable::EmptyCell() {
  static const boost::any empty;
  return empty;
}

const boost::any& CSTable::Get(uint32_t key) const {
  auto it = mMap.find(key);
  return it == mMap.end() ? EmptyCell() : it->second;
}

CSTable* CSTable::MakeTable(uint32_t key) {
  boost::any& cell = mMap[key];
  if (cell.empty()) cell = new CSTable;
  return boost::any_cast<CSTable*>(cell);
}

void CSTable::VisitAll(CVisitor<boost::any>& visitor) const {
  for (const auto& [key, cell] : mMap) visitor.Visit(key, cell);
}

void CSTable::VisitTables(CVisitor<CSTable*>& visitor) const {
  for (const auto& [key, cell] : mMap) {
    if (CSTable* const* table = boost::any_cast<CSTable*>(&cell)) visitor.Visit(key, *table);
  }
}

void CSTable::VisitTables(CVisitor<const CSTable*>& visitor) const {
  for (const auto& [key, cell] : mMap) {
    if (CSTable* const* table = boost::any_cast<CSTable*>(&cell)) visitor.Visit(key, *table);
  }
}

int AnyToInt(const boost::any& cell) {
  if (const int* value = boost::any_cast<int>(&cell)) return *value;
  return 0;
}

float AnyToFloat(const boost::any& cell) {
  // An int such as 3 reads as 3.0, so a column may mix "3" and "2.5".
  if (const int* value = boost::any_cast<int>(&cell)) return static_cast<float>(*value);
  if (const float* value = boost::any_cast<float>(&cell)) return *value;
  return 0;
}

uint32_t AnyToText(const boost::any& cell) {
  if (const unsigned int* value = boost::any_cast<unsigned int>(&cell)) return *value;
  return 0;
}

CSTable* AnyToTable(const boost::any& cell) { return boost::any_cast<CSTable*>(cell); }
