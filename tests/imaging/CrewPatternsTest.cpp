// Crew pattern chains: the table's classes and the chain's shape.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/math/Random.h"
#include "imaging/faces/CrewPatterns.h"

namespace {

MTRand gTestStream;
uint32_t TestU32() { return gTestStream.NextU32(); }
float TestRange(float a, float b) { return a + (b - a) * gTestStream.NextFloat(); }

}  // namespace

TEST(CrewPatternsTest, TableClasses) {
  const PatternTable& table = GetPatternTable();
  ASSERT_FALSE(table.plain.empty());
  ASSERT_FALSE(table.eyes.empty());
  for (const auto* list : {&table.plain, &table.eyes})
    for (size_t i = 0; i < list->size(); ++i) {
      const int32_t p = (*list)[i];
      EXPECT_EQ(p & 1, 0);
      EXPECT_EQ(p & ~0x1FF, 0);
      EXPECT_NE(p, 0);
      EXPECT_NE(p & 0xFF, 0xFF);
      EXPECT_EQ((p & 0x40) != 0, list == &table.eyes);
      if (i > 0) {
        EXPECT_LE(PatternScore((*list)[i - 1]), PatternScore(p));
      }
    }
  // Canonical forms: both jaw bits tie in the temple (0x80) only with the eye or 0x400.
  EXPECT_EQ(CanonPattern(0x2), 0x2);
  EXPECT_EQ(CanonPattern(0x8), 0);                 // 0x8 needs 0x80
  EXPECT_EQ(CanonPattern(0x10 | 0x400), 0x10 | 0x80 | 0x100);
  EXPECT_EQ(CanonPattern(0x40 | 0x2 | 0x8 | 0x20 | 0x10), 0x40 | 0x2 | 0x20 | 0x10 | 0x80 | 0x4 | 0x100 | 0x8);
  EXPECT_EQ(PatternScore(0x2 | 0x8 | 0x100), 2 + 3 + 1);
}

TEST(CrewPatternsTest, WalksAndChains) {
  // Nothing in the table is a proper subset of 0: it comes back unchanged.
  EXPECT_EQ(PatternWalk(0, false, 0.5f), 0);
  // Every superset of 0x10 walking up is a pattern with 0x10.
  EXPECT_NE(PatternWalk(0x10, true, 0.0f) & 0x10, 0);
  std::vector<int32_t> pairs;
  gTestStream.Seed(77);
  for (int n = 0; n < 200; ++n) {
    DrawWeightedPatterns(pairs, CrewRandom{&TestU32, &TestRange});
    ASSERT_GE(pairs.size(), 2u);
    ASSERT_LE(pairs.size(), 10u);
    ASSERT_EQ(pairs.size() % 2, 0u);
    for (size_t i = 0; i < pairs.size(); i += 2) {
      EXPECT_NE(pairs[i + 1] & 0x40, 0);
      // Each pattern is a subset of the next, and no two neighbours are equal.
      if (i >= 2) {
        EXPECT_EQ(pairs[i - 2] | pairs[i], pairs[i]);
        EXPECT_NE(pairs[i - 2], pairs[i]);
      }
    }
  }
}
