#include "battle/UnitGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "battle/RActor.h"

void UnitGrid::Size(int mapWidth, int mapHeight) {
  mBuilt = true;
  mMapWidth = mapWidth;
  mMapHeight = mapHeight;
  const bool sized = mapWidth > 0 && mapHeight > 0;
  mColumns = sized ? int32_t(std::ceil(float(mapWidth) / kSquare)) : 0;
  mRows = sized ? int32_t(std::ceil(float(mapHeight) / kSquare)) : 0;
  // Only the squares the last units stood in hold anything to empty.
  const size_t squares = size_t(mColumns) * size_t(mRows);
  if (mSquares.size() == squares) {
    for (int32_t square : mSquareOfUnit)
      if (square >= 0) mSquares[size_t(square)].clear();
  } else {
    mSquares.assign(squares, {});
  }
  mSpill.clear();
  mSquareOfUnit.clear();
}

void UnitGrid::Add(const Vec3& p) {
  const int32_t square = SquareOf(p);
  const uint32_t index = uint32_t(mSquareOfUnit.size());
  mSquareOfUnit.push_back(square);
  (square < 0 ? mSpill : mSquares[size_t(square)]).push_back(index);
}

void UnitGrid::Build(const std::vector<RActor*>& units, int mapWidth, int mapHeight) {
  Size(mapWidth, mapHeight);
  // The list only grows between forgets: the positions of its units stay
  // known from one build to the next.
  if (&units != mIndexedList || units.size() < mIndexed) {
    mIndexOf.clear();
    mIndexed = 0;
    mIndexedList = &units;
  }
  mUnits = &units;
  Sync();
}

void UnitGrid::BuildPoints(const std::vector<Vec3>& points, int mapWidth, int mapHeight) {
  Size(mapWidth, mapHeight);
  mUnits = nullptr;
  for (const Vec3& p : points) Add(p);
}

void UnitGrid::Sync() {
  if (!mBuilt || !mUnits) return;
  const std::vector<RActor*>& units = *mUnits;
  if (units.size() < mSquareOfUnit.size()) {
    Build(units, mMapWidth, mMapHeight);
    return;
  }
  for (size_t i = mSquareOfUnit.size(); i < units.size(); ++i) {
    if (i >= mIndexed) {
      mIndexOf[units[i]] = uint32_t(i);
      mIndexed = i + 1;
    }
    Add(units[i]->Position());
  }
}

void UnitGrid::Refresh(const RActor* unit) {
  if (!mBuilt || !mUnits || !unit) return;
  const auto found = mIndexOf.find(unit);
  if (found == mIndexOf.end()) return;
  const uint32_t index = found->second;
  const int32_t now = SquareOf(unit->Position());
  const int32_t was = mSquareOfUnit[index];
  if (now == was) return;
  std::vector<uint32_t>& from = was < 0 ? mSpill : mSquares[size_t(was)];
  from.erase(std::find(from.begin(), from.end(), index));
  mSquareOfUnit[index] = now;
  (now < 0 ? mSpill : mSquares[size_t(now)]).push_back(index);
}

void UnitGrid::Clear() {
  mBuilt = false;
  mUnits = nullptr;
}

void UnitGrid::Forget() {
  Clear();
  mIndexOf.clear();
  mIndexed = 0;
  mIndexedList = nullptr;
}

int32_t UnitGrid::SquareOf(const Vec3& p) const {
  // The comparisons fail for NaN, so a point at no place spills too.
  if (!(p.x >= 0.0f && p.y >= 0.0f && p.x < float(mColumns) * kSquare && p.y < float(mRows) * kSquare)) return -1;
  const int32_t cx = std::min(int32_t(p.x / kSquare), mColumns - 1);
  const int32_t cy = std::min(int32_t(p.y / kSquare), mRows - 1);
  return cx + cy * mColumns;
}

bool UnitGrid::Collect(float x0, float y0, float x1, float y1, std::vector<uint32_t>& out, uint32_t first) const {
  out.clear();
  if (!mBuilt) return false;
  // A box that is not finite may hold any point: every unit is a candidate.
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
    for (uint32_t i = first; i < mSquareOfUnit.size(); ++i) out.push_back(i);
    return true;
  }
  // The candidates are marked in a bit set over the list and read back in
  // order, which costs less than sorting them.
  const size_t count = mSquareOfUnit.size();
  mMarks.assign((count + 63) / 64, 0);
  auto take = [this, first](const std::vector<uint32_t>& from) {
    for (uint32_t i : from)
      if (i >= first) mMarks[i / 64] |= uint64_t{1} << (i % 64);
  };
  take(mSpill);
  // The squares the box meets, held to the grid; a point on a square's
  // lower edge belongs to that square, so the box's own edges are inside.
  // The box grows by a sliver: a caller's distance test rounds its
  // differences, and a point just outside the exact box may pass it.
  constexpr float kSliver = 1.0f / 16.0f;
  auto span = [](float lo, float hi, int32_t squares, int32_t& from, int32_t& to) {
    from = int32_t(std::clamp(std::floor((lo - kSliver) / kSquare), 0.0f, float(squares)));
    to = int32_t(std::clamp(std::floor((hi + kSliver) / kSquare), -1.0f, float(squares - 1)));
  };
  int32_t cx0, cx1, cy0, cy1;
  span(x0, x1, mColumns, cx0, cx1);
  span(y0, y1, mRows, cy0, cy1);
  for (int32_t cy = cy0; cy <= cy1; ++cy)
    for (int32_t cx = cx0; cx <= cx1; ++cx) take(mSquares[size_t(cx + cy * mColumns)]);
  for (size_t w = 0; w < mMarks.size(); ++w)
    for (uint64_t bits = mMarks[w]; bits != 0; bits &= bits - 1)
      out.push_back(uint32_t(w * 64 + size_t(std::countr_zero(bits))));
  return true;
}
