#pragma once
// The tree of the data library: ordered maps from interned name to a cell.
// A cell holds nothing, an int (a whole number), a float (a number with a
// decimal point), an unsigned int (a name identifier) or a CSTable pointer
// (a nested table, which the cell owns).

#include <cstdint>

#include <boost/any.hpp>

#include "core/memory/PoolAlloc.h"

template <class V>
class CHashMap {
 public:
  using Map = PoolMap<uint32_t, V>;
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;

  CHashMap() = default;
  virtual ~CHashMap() = default;

  iterator begin() { return mMap.begin(); }
  iterator end() { return mMap.end(); }
  const_iterator begin() const { return mMap.begin(); }
  const_iterator end() const { return mMap.end(); }
  size_t size() const { return mMap.size(); }
  bool empty() const { return mMap.empty(); }
  bool Contains(uint32_t key) const { return mMap.count(key) != 0; }

 protected:
  Map mMap;
};

// Visitors over (key, value) pairs. The query is part of the interface but
// no walk consults it.
template <class V>
class CVisitor {
 public:
  virtual ~CVisitor() = default;
  virtual void Visit(uint32_t key, V value) = 0;
  virtual bool Query() const { return false; }
};

// A visitor that calls a plain function.
template <class V>
class CVFnSV : public CVisitor<V> {
 public:
  using Fn = void (*)(uint32_t key, V value);
  explicit CVFnSV(Fn fn) : mFn(fn) {}
  void Visit(uint32_t key, V value) override { mFn(key, value); }

 private:
  Fn mFn;
};

class CSTable : public CHashMap<boost::any> {
 public:
  CSTable() = default;
  ~CSTable() override;  // deletes every nested table
  CSTable(const CSTable&) = delete;
  CSTable& operator=(const CSTable&) = delete;

  // The cell, or a shared empty cell when the key is absent; never inserts.
  const boost::any& Get(uint32_t key) const;
  // The cell, inserted empty when absent.
  boost::any& operator[](uint32_t key) { return mMap[key]; }
  // The table the cell holds, made when the cell is empty. A cell holding a
  // value of another kind raises boost::bad_any_cast.
  CSTable* MakeTable(uint32_t key);

  // Every cell (a copy of it), in ascending key order.
  void VisitAll(CVisitor<boost::any>& visitor) const;
  // The cells that hold tables, in ascending key order; others are skipped.
  void VisitTables(CVisitor<CSTable*>& visitor) const;
  void VisitTables(CVisitor<const CSTable*>& visitor) const;

  static const boost::any& EmptyCell();
};

// Typed reads of a cell; they never fail on data.
int AnyToInt(const boost::any& cell);        // an int cell, else 0 (a float gives 0)
float AnyToFloat(const boost::any& cell);    // an int or float cell, else 0
uint32_t AnyToText(const boost::any& cell);  // a name cell's identifier, else 0 (the empty text)
// The nested table; a cell of another kind raises boost::bad_any_cast (a
// programming error, not something data can cause).
CSTable* AnyToTable(const boost::any& cell);
