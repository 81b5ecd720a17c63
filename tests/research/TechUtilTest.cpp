// The small helpers of the research screen and item texts.

#include <gtest/gtest.h>

#include "research/TechUtil.h"

TEST(TechUtil, NiceRoundUpStepsWithSize) {
  const std::pair<int, int> cases[] = {{7, 7},       {25, 25},     {26, 30},     {100, 100},   {101, 110},
                                       {251, 275},   {501, 550},   {1001, 1100}, {2501, 2750}, {5001, 5500},
                                       {10001, 11000}, {12000, 12000}, {-40, -40}};
  // The pairs sit on both sides of the step changes: 25 stays, 26 rises to 30, 101 to 110 and 251
  // to 275.
  for (const auto& [n, rounded] : cases) EXPECT_EQ(NiceRoundUp(n), rounded) << n;
  EXPECT_EQ(RoundUpToMultiple(7, 0), 7);
  // Up means towards the larger number, so -7 goes to -5 and not to -10.
  EXPECT_EQ(RoundUpToMultiple(-7, 5), -5);
}

TEST(TechUtil, GroupsBitsAndNumbers) {
  const std::pair<int, int> groups[] = {{0, 1}, {3, 6}, {7, 10}, {11, 14}, {21, 38}, {42, 45},
                                        {50, 57}, {59, 66}, {67, 70}, {78, 89}, {90, 93}, {22, 22}};
  // 22 lies inside the group 21 to 38 but does not start it, so it comes back as its own last.
  for (const auto& [first, last] : groups) EXPECT_EQ(LastOfTechGroup(first), last) << first;
  EXPECT_EQ(BitCount64(0x8000000000000101ull), 3);
  EXPECT_EQ(LowestSetBit64(0), -1);
  EXPECT_EQ(LowestSetBit64(1ull << 53), 53);
  EXPECT_EQ(ParseCellInt("42abc"), 42);
  EXPECT_EQ(ParseCellInt("-7"), -7);
  EXPECT_EQ(ParseCellInt("x1"), 0);
  EXPECT_EQ(FormatNonZero(0), "");
  EXPECT_EQ(FormatNonZero(-12), "-12");
  // Both values fit 10 x hours + 10.
  EXPECT_FLOAT_EQ(HoursToScale(12.0f), 130.0f);
  EXPECT_FLOAT_EQ(HoursToScale(48.0f), 490.0f);
  const float min[2] = {0, 0}, max[2] = {2, 1}, edge[2] = {2, 1}, out[2] = {2.01f, 0.5f};
  EXPECT_TRUE(PointInRect(edge, min, max));
  EXPECT_FALSE(PointInRect(out, min, max));
  // The pairs are index and count, and the lower count comes first.
  EXPECT_TRUE(CompareCountPairs({5, 1}, {2, 2}));
  EXPECT_TRUE(CompareCountPairs({5, 2}, {2, 2}));  // equal counts: the higher index first
  EXPECT_FALSE(CompareCountPairs({2, 2}, {5, 2}));
}
