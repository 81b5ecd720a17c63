/*
 * Stateless helpers for cell text, rounding, bit sets, rectangles, name ids and sorting. The
 * compare functions are strict orderings for the standard sorts, so items with equal keys count as
 * equivalent and a stable sort keeps their order.
 */
#include "research/TechUtil.h"

#include <bit>
#include <cstdlib>

#include "core/data/NamePool.h"
#include "research/TechItem.h"

// Numbers out of range stop at the int limits instead of wrapping.
int ParseCellInt(const std::string& cell) {
  const long value = std::strtol(cell.c_str(), nullptr, 10);
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

std::string FormatNonZero(int n) { return n == 0 ? std::string() : std::to_string(n); }

// The remainder takes the sign of n, so for m = 5 both signs round upward: 23 to 25 and -23 to
// -20. An m of 0 gives n back.
int RoundUpToMultiple(int n, int m) {
  if (m == 0) return n;
  const int rest = n % m;
  return rest == 0 ? n : rest > 0 ? n + (m - rest) : n - rest;
}

// The first threshold below n sets the step, so the table must run downward: 137 gives 140, 260
// gives 275, and 25 or less stays.
int NiceRoundUp(int n) {
  static const std::pair<int, int> kSteps[] = {{10000, 1000}, {5000, 500}, {2500, 250}, {1000, 100},
                                               {500, 50},     {250, 25},   {100, 10},   {25, 5}};
  for (const auto& [above, step] : kSteps)
    if (n > above) return RoundUpToMultiple(n, step);
  return n;
}

int BitCount64(uint64_t set) { return std::popcount(set); }
// countr_zero gives 64 for 0, hence the separate case.
int LowestSetBit64(uint64_t set) { return set == 0 ? -1 : std::countr_zero(set); }

bool PointInRect(const float point[2], const float min[2], const float max[2]) {
  return point[0] >= min[0] && point[0] <= max[0] && point[1] >= min[1] && point[1] <= max[1];
}

// Linear and not clamped: 0 gives 10, 12 gives 130, 24 gives 250.
float HoursToScale(float hours) { return 10.0f + (250.0f - 10.0f) * hours / 24.0f; }

int LastOfTechGroup(int n) {
  static const std::pair<int, int> kGroups[] = {{0, 1},   {3, 6},   {7, 10},  {11, 14}, {21, 38}, {42, 45},
                                                {50, 57}, {59, 66}, {67, 70}, {78, 89}, {90, 93}};
  for (const auto& [first, last] : kGroups)
    if (n == first) return last;
  return n;
}

void InternNames(const char* const* names, int count, uint32_t* ids) {
  for (int i = 0; i < count; ++i) ids[i] = NamePool::Get().Intern(names[i]);
}

bool CompareByReqA(const TechItem* a, const TechItem* b) { return a->mReqA < b->mReqA; }
bool CompareIndexPairs(const std::pair<int32_t, float>& a, const std::pair<int32_t, float>& b) {
  return a.first < b.first;
}
// Lower counts come first; for equal counts the higher index does, so (7, 5) precedes (3, 5).
bool CompareCountPairs(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
  return a.second != b.second ? a.second < b.second : a.first > b.first;
}
