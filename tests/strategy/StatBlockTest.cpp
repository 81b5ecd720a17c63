// The stat block: its kinds, the short-name look-up, and the saved form
// with hostile counts.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/files/SArc.h"
#include "strategy/crew/StatBlock.h"

namespace {

// Gives every value in the block a number of its own: a stat has at most 8 values, so n * 10 + i
// never collides. Stat 7, value 2 becomes 72.125, and the .125 is exact in binary, so tests can
// compare with plain equality.
void FillDistinct(StatBlock& block) {
  for (int n = 0; n < ST_COUNT; ++n)
    for (int i = 0; i < block[n].mCount; ++i) block[n][i] = static_cast<float>(n * 10 + i) + 0.125f;
}

TEST(StatBlock, KindsIndicesAndZeroedValues) {
  StatBlock block;
  // Three kinds in order: five single values, three attributes of four values and eight skills of
  // eight.
  const int counts[ST_COUNT] = {1, 1, 1, 1, 1, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8};
  for (int n = 0; n < ST_COUNT; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(block[n].mCount, counts[n]);
    for (int i = 0; i < counts[n]; ++i) EXPECT_EQ(block[n][i], 0.0f);
    // The three ranges do not overlap and cover all 16 stats, so exactly one of these casts
    // succeeds for each.
    EXPECT_EQ(block[n].AsVar() != nullptr, n < 5);
    EXPECT_EQ(block[n].AsAttr() != nullptr, n >= 5 && n < 8);
    EXPECT_EQ(block[n].AsSkill() != nullptr, n >= 8);
  }
  // The index of the current value depends on the kind: 0 for a single value, 3 for an attribute,
  // 6 for a skill.
  EXPECT_EQ(block[ST_HEALTH].CurrentIndex(), 0);
  EXPECT_EQ(block[ST_STR].CurrentIndex(), 3);
  EXPECT_EQ(block[ST_PSI].CurrentIndex(), 6);
  EXPECT_EQ(block[ST_DEX].BonusIndex(), 0);
  EXPECT_EQ(block[ST_PSI].BonusIndex(), 4);
}

TEST(StatBlock, ShortNamesAreWhatFilesUse) {
  EXPECT_EQ(FindStatByShortName("STR"), 5);
  EXPECT_EQ(FindStatByShortName("Prod"), 13);
  // Full names, other letter case and the empty string all miss and give -1.
  EXPECT_EQ(FindStatByShortName("Strength"), -1);
  EXPECT_EQ(FindStatByShortName("str"), -1);
  EXPECT_EQ(FindStatByShortName(""), -1);
  EXPECT_STREQ(StatShortName(15), "Scav");
  EXPECT_EQ(StatShortName(16), nullptr);
  EXPECT_STREQ(StatTable[1].mName, "Health Max");
}

TEST(StatBlock, CopyValuesTakesEveryValue) {
  StatBlock a, b;
  FillDistinct(a);
  b.CopyValues(a);
  // One sample from each kind, ending with the very last value of the block.
  EXPECT_EQ(b[ST_VISION][0], 20.125f);
  EXPECT_EQ(b[ST_INT][2], 72.125f);
  EXPECT_EQ(b[ST_SCAVENGING][7], 157.125f);
}

TEST(StatBlock, SavesAndLoadsBitForBit) {
  StatBlock saved;
  FillDistinct(saved);
  // A third has no exact binary form, so a detour through rounded text would change its bits.
  saved[ST_PSI][5] = 1.0f / 3.0f;
  std::vector<char> buffer(4096);
  SArc save(false, buffer.data(), buffer.size());
  ASSERT_TRUE(saved.Serialise(save));
  // A 4-byte stat count, then for each stat a 4-byte value count and 4 bytes per value: 4 + 40 +
  // 60 + 288 = 392.
  EXPECT_EQ(save.Cursor(), 4u + 5 * 8 + 3 * 20 + 8 * 36);
  StatBlock loaded;
  SArc load(true, buffer.data(), save.Cursor());
  ASSERT_TRUE(loaded.Serialise(load));
  for (int n = 0; n < ST_COUNT; ++n)
    EXPECT_EQ(std::memcmp(saved[n].mValues, loaded[n].mValues, sizeof(float) * saved[n].mCount), 0) << n;
}

// A stat count or a value count that is not the kind's refuses the block
// before any value lands outside a stat's array.
TEST(StatBlock, RefusesCountsThatDoNotFit) {
  struct Case {
    int32_t statCount;
    int32_t firstValueCount;
  } cases[] = {{17, 1}, {15, 1}, {-1, 1}, {16, 8}, {16, 0}, {16, 1000000}};
  for (const Case& c : cases) {
    std::vector<int32_t> words = {c.statCount, c.firstValueCount};
    // Far more than the 98 words of a full block, so the load cannot fail by running out of data.
    words.resize(600, 0x3f800000);  // 1.0f
    StatBlock block;
    SArc load(true, words.data(), words.size() * 4);
    EXPECT_FALSE(block.Serialise(load)) << c.statCount << " " << c.firstValueCount;
    // The word after the counts is 1.0, so a value stored before the counts were checked would
    // show here.
    EXPECT_EQ(block[ST_HEALTH][0], 0.0f);
  }
  // A value that is not finite refuses the block too.
  for (const int32_t bad : {0x7fc00000, 0x7f800000, static_cast<int32_t>(0xff800000)}) {
    // The patterns are a NaN, plus infinity and minus infinity, each placed as the first stat's
    // only value.
    std::vector<int32_t> words = {16, 1, bad};
    words.resize(600, 0x3f800000);
    for (size_t i = 3; i < words.size(); ++i) words[i] = 0x3f800000;
    StatBlock block;
    SArc load(true, words.data(), words.size() * 4);
    EXPECT_FALSE(block.Serialise(load)) << bad;
  }
  // The same stream with a finite value and the right counts loads.
  std::vector<int32_t> words = {16};
  // Every stat gets its own kind's count, which makes 1 + 10 + 15 + 72 = 98 words.
  for (int n = 0; n < ST_COUNT; ++n) {
    const int count = n < 5 ? 1 : n < 8 ? 4 : 8;
    words.push_back(count);
    for (int i = 0; i < count; ++i) words.push_back(0x3f800000);
  }
  StatBlock block;
  SArc load(true, words.data(), words.size() * 4);
  EXPECT_TRUE(block.Serialise(load));
  EXPECT_EQ(block[ST_SCAVENGING][7], 1.0f);
}

}  // namespace
