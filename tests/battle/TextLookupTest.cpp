// The shared string look-ups: names in lists, flag lists, zero-padded
// numbers, the two-placeholder template and the kind and colour readers.

#include "battle/TextLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "research/TechItem.h"

namespace {

// The longer name stands before its own prefix, so a search that accepted a partial match would
// answer 0 for "Skitter" instead of 1. The closing nullptr ends the list, as no length is passed.
const char* const kPrefixFirst[] = {"Skitter Matriarch", "Skitter", "Drifter", nullptr};
// Holds nothing but the terminator: the search must stop at once and give -1, even for the empty
// text.
const char* const kEmpty[] = {nullptr};

// Serves names by index and ends the search with nullptr outside 0 to 2. The empty name sits in
// the middle, so finding "GAMMA" at 2 shows that an empty name does not end the search.
const char* ThreeNames(int i) {
  static const char* const names[] = {"ALPHA", "", "GAMMA"};
  return i >= 0 && i < 3 ? names[i] : nullptr;
}

TEST(TextLookup, NamesAreFoundWholeAndExact) {
  EXPECT_EQ(FindStringInList("Skitter", kPrefixFirst), 1);  // not the longer name before it
  EXPECT_EQ(FindStringInList("Drifter", kPrefixFirst), 2);
  EXPECT_EQ(FindStringInList("skitter", kPrefixFirst), -1);
  EXPECT_EQ(FindStringInList("Skit", kPrefixFirst), -1);
  EXPECT_EQ(FindStringInList("", kEmpty), -1);
  EXPECT_EQ(FindStringInList("Skitter", kEmpty), -1);

  EXPECT_EQ(FindNameByFn("GAMMA", ThreeNames), 2);
  EXPECT_EQ(FindNameByFn("DELTA", ThreeNames), -1);
  // The empty text matches the empty name unless the option refuses it.
  EXPECT_EQ(FindNameByFn("", ThreeNames), 1);
  EXPECT_EQ(FindNameByFnOpt("", ThreeNames, false), 1);
  EXPECT_EQ(FindNameByFnOpt("", ThreeNames, true), -1);
  // Refusing the empty text leaves other names findable.
  EXPECT_EQ(FindNameByFnOpt("ALPHA", ThreeNames, true), 0);

  EXPECT_TRUE(StringContains("Thunder Wraith", "Wra"));
  EXPECT_TRUE(StringContains("Thunder Wraith", ""));
  EXPECT_TRUE(StringContains("", ""));
  EXPECT_FALSE(StringContains("Thunder Wraith", "wra"));
  EXPECT_FALSE(StringContains("Wra", "Wraith"));
}

TEST(TextLookup, FlagListsSetTheBitsOfTheNamesTheyList) {
  struct Case {
    const char* mText;
    uint64_t mExpected;
  };
  // Unknown names and empty pieces add no bits. WALK 0x1, LARGE 0x10 and CRE 0x20000 combine to
  // 0x20011; a repeated CRE stays 0x20000 because bits are set, not summed.
  const Case cases[] = {
      {"WALK|LARGE|CRE", 0x20011},
      {"WALK||NOTAFLAG", 0x1},
      {"", 0},
      {"|||", 0},
      {"|HOVER|", 0x8},
      {"walk|Hover", 0},  // names are case-sensitive
      {"CRE|CRE", 0x20000},
      {"HUM|MEC|BOSS|TURRET", 0x8000 | 0x10000 | 0x4000 | 0x2},
      {"WALK |FLY", 0x4},  // a blank is part of the piece
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFlagList(c.mText), c.mExpected) << c.mText;

  // The item table reads its flags through the same parser with its names.
  EXPECT_EQ(ParseFlagList("SHIELD|BOMB", TechFlagName), (1ull << TF_SHIELD) | (1ull << TF_BOMB));
  // The same text read with each name table: a name known only to the other table is skipped,
  // which leaves NORES here and WALK below.
  EXPECT_EQ(ParseTechFlags("NORES|WALK"), 1ull << TF_NORES);
  EXPECT_EQ(ParseFlagList("NORES|WALK"), 0x1u);
}

TEST(TextLookup, ZeroPaddedNumbers) {
  struct Case {
    int32_t mN;
    int mWidth;
    const char* mExpected;
  };
  // The width is a minimum, so 1234 at 3 is not cut. -5 gets the two zeros that 5 would get, put
  // before the sign, and so ends up four characters long.
  const Case cases[] = {
      {5, 3, "005"}, {50, 3, "050"}, {1234, 3, "1234"}, {0, 1, "0"}, {7, 0, "7"},
      {7, 4, "0007"}, {999, 4, "0999"}, {1000, 4, "1000"}, {-5, 3, "00-5"}, {12, 12, "000000000012"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZeroPadNumber(c.mN, c.mWidth), c.mExpected) << c.mN << " at " << c.mWidth;
}

TEST(TextLookup, TemplatesFillBothPlaceholdersOnce) {
  struct Case {
    const char* mText;
    const char* mFirst;
    const char* mSecond;
    const char* mExpected;
  };
  // A placeholder is bound by its number, not its place in the text, and may repeat. Unknown or
  // unclosed ones stay as they are.
  const Case cases[] = {
      {"<$2> hit <$1>", "Skitter", "Warden", "Warden hit Skitter"},
      {"No placeholders here.", "a", "b", "No placeholders here."},
      {"<$3> and <$1>", "x", "y", "<$3> and x"},
      {"<$1><$1>-<$2>", "ab", "", "abab-"},
      {"<$1>", "<$2>", "never", "<$2>"},  // inserted text is not searched again
      {"<$1", "x", "y", "<$1"},
      {"", "x", "y", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillTemplate(c.mText, c.mFirst, c.mSecond), c.mExpected) << c.mText;

  // With one value given, the second placeholder is replaced by nothing.
  EXPECT_EQ(FillTemplateText("<$1>|<$2>", "one"), "one|");
  EXPECT_EQ(FillTemplateTextInt("<$1> x<$2>", "Husk", 12), "Husk x12");
  EXPECT_EQ(FillTemplateInt("<$2><$1>", -3), "-3");
  EXPECT_EQ(FillTemplateInts("<$2>/<$1>", 4, 17), "17/4");
}

TEST(TextLookup, KindNamesAndColourTexts) {
  EXPECT_EQ(EffectGroupFromName("Element"), 0);
  EXPECT_EQ(EffectGroupFromName("Shape"), 4);
  EXPECT_EQ(EffectGroupFromName("shape"), -1);
  EXPECT_EQ(LootKindFromName("HELMET"), 0);
  EXPECT_EQ(LootKindFromName("CREDITS"), 7);
  EXPECT_EQ(LootKindFromName("MOD"), 19);
  // An unknown or empty loot name falls back to kind 5, while an unknown effect group gives -1.
  EXPECT_EQ(LootKindFromName("NONSENSE"), 5);
  EXPECT_EQ(LootKindFromName(""), 5);

  // The six digits fill the low 24 bits under a top byte of FF; a text of another length gives -1.
  EXPECT_EQ(ColourFromHexText("00FF80"), 0xFF00FF80);
  EXPECT_EQ(ColourFromHexText("c0ffee"), 0xFFC0FFEE);
  EXPECT_EQ(ColourFromHexText("1Z2y3G"), 0xFF102030);  // other characters count as 0
  EXPECT_EQ(ColourFromHexText("00FF8"), -1);
  EXPECT_EQ(ColourFromHexText("00FF800"), -1);
  EXPECT_EQ(ColourFromHexText(""), -1);
}

}  // namespace
