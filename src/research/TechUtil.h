#pragma once
// Small helpers of the research screen and the item texts.

#include <cstdint>
#include <string>
#include <utility>

class TechItem;

int ParseCellInt(const std::string& cell);  // leading sign and digits, 0 when none
std::string FormatNonZero(int n);           // "" for 0
int NiceRoundUp(int n);
int RoundUpToMultiple(int n, int m);
int BitCount64(uint64_t set);
int LowestSetBit64(uint64_t set);  // -1 for an empty set
// min <= point <= max on both axes.
bool PointInRect(const float point[2], const float min[2], const float max[2]);
float HoursToScale(float hours);
// The last index of the item group that starts at n; n for any other n.
int LastOfTechGroup(int n);
void InternNames(const char* const* names, int count, uint32_t* ids);
bool CompareByReqA(const TechItem* a, const TechItem* b);
bool CompareIndexPairs(const std::pair<int32_t, float>& a, const std::pair<int32_t, float>& b);
bool CompareCountPairs(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b);
