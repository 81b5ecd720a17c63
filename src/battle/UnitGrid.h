#pragma once
// Buckets the units of a list by the square of the map they stand in, so a
// neighbour walk looks only at the units near a point rather than at every
// unit on the field. The grid only narrows the candidates: the caller still
// tests each one as before, and gets them in list order, so what it sums
// over its neighbours comes out bit for bit as over the whole list. Units
// off the map, or at no finite point, lie in a spill bucket every query
// returns.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/Vec3.h"

class RActor;

class UnitGrid {
 public:
  // The side of a square in map cells.
  static constexpr float kSquare = 4.0f;

  // Every unit of the list bucketed by where it stands; the map's size in
  // cells bounds the grid (none: every unit spills).
  void Build(const std::vector<RActor*>& units, int mapWidth, int mapHeight);
  // Fixed points instead of units: the positions returned are those in
  // the vector. Sync and Refresh leave such a grid alone.
  void BuildPoints(const std::vector<Vec3>& points, int mapWidth, int mapHeight);
  // Units appended to the list since the last build or sync are bucketed;
  // a list that shrank is bucketed anew.
  void Sync();
  // The unit moves to the square it now stands in; a unit not in the list
  // is passed over.
  void Refresh(const RActor* unit);
  // Queries fail until the next build.
  void Clear();
  // Clear, and the list's units are no longer known: for a list emptied or
  // refilled.
  void Forget();
  bool Built() const { return mBuilt; }

  // The positions in the list of the units bucketed in squares that meet
  // the box, and of the spilt ones, ascending, from `first` on; false when
  // the grid is not built (the caller then walks the whole list).
  bool Collect(float x0, float y0, float x1, float y1, std::vector<uint32_t>& out, uint32_t first = 0) const;

 private:
  void Size(int mapWidth, int mapHeight);
  void Add(const Vec3& p);
  int32_t SquareOf(const Vec3& p) const;

  const std::vector<RActor*>* mUnits = nullptr;
  // Where each unit of the list stands in it, kept from build to build.
  const std::vector<RActor*>* mIndexedList = nullptr;
  size_t mIndexed = 0;
  std::unordered_map<const RActor*, uint32_t> mIndexOf;
  bool mBuilt = false;
  int mMapWidth = 0, mMapHeight = 0;
  int32_t mColumns = 0, mRows = 0;
  std::vector<std::vector<uint32_t>> mSquares;
  std::vector<uint32_t> mSpill;
  std::vector<int32_t> mSquareOfUnit;  // -1 the spill bucket
  mutable std::vector<uint64_t> mMarks;  // Collect's candidates by position in the list
};
