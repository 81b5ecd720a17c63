/*
 * Looks up fonts by index and checks the file names, sizes, flags, substitutes and bold partners
 * that come back, then expands charset strings into character codes. The table and the current
 * font texture id are process-wide, so a test that changes either puts the old value back before
 * it ends. Indices outside the table are part of the contract and must give neutral answers.
 */
#include "render/engine/FontTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/engine/Font.h"

namespace {

// Narrows each code to one char so that an expansion can be compared as text; this suits the codes
// below 0x80 used here.
std::string Spelt(const char* charset) {
  std::string text;
  for (int32_t code : ExpandFontCharset(charset)) text.push_back(static_cast<char>(code));
  return text;
}

}  // namespace

TEST(FontTable, FileNamesCountInDecimal) {
  EXPECT_EQ(GetFontFileName(0), "Fonts/Normal0.Fnt");
  EXPECT_EQ(GetFontFileName(12), "Fonts/Normal12.Fnt");
}

TEST(FontTable, IndicesWithoutARowReadAsTheNullFont) {
  for (int index : {-1, kFontCount, 1000}) {
    EXPECT_STREQ(GetFontName(index), GetNullFontName()) << index;
    EXPECT_EQ(GetFontStyleSize(index), 0);
    EXPECT_EQ(GetFontFlags(index), 0);
    EXPECT_STREQ(GetFontCharset(index), "");
    // Seeded with values that are not the expected ones, so a call that left its outputs unwritten
    // would fail.
    int substitute = 7;
    float size = 7.0f;
    GetFontSubstitute(index, substitute, size);
    EXPECT_EQ(substitute, -1);
    EXPECT_EQ(size, 0.0f);
    AdjustFontSize(index, 5);  // must not write anywhere
    EXPECT_EQ(GetFontStyleSize(index), 0);
  }
  EXPECT_STREQ(GetNullFontName(), "null");
}

TEST(FontTable, SubstituteCarriesTheRowsOwnSize) {
  int substitute = -1;
  float size = 0.0f;
  GetFontSubstitute(5, substitute, size);
  EXPECT_EQ(substitute, 12);
  EXPECT_EQ(size, 25.0f);
  GetFontSubstitute(2, substitute, size);
  EXPECT_EQ(substitute, 11);
  EXPECT_EQ(size, 14.0f);
}

TEST(FontTable, AdjustedSizeIsSeenByBothSizeReaders) {
  // Read first because the change is relative; the matching -4 below restores the shared row for
  // other tests.
  const int before = GetFontStyleSize(3);
  AdjustFontSize(3, 4);
  EXPECT_EQ(GetFontStyleSize(3), before + 4);
  int substitute = -1;
  float size = 0.0f;
  GetFontSubstitute(3, substitute, size);
  EXPECT_EQ(size, static_cast<float>(before + 4));
  AdjustFontSize(3, -4);
  EXPECT_EQ(GetFontStyleSize(3), before);
  // Other rows are untouched.
  EXPECT_EQ(GetFontStyleSize(4), 19);
}

TEST(FontTable, OnlyTheLargeFontsAreDistanceFontsAndNeverSubstituted) {
  // Runs one step past both ends, so the neighbours without a row must answer false as well.
  for (int index = -1; index <= kFontCount; ++index) {
    const bool large = index >= 9 && index <= 12;
    EXPECT_EQ(IsSignedDistanceFont(index), large) << index;
    EXPECT_EQ((GetFontFlags(index) & kFontFlagNoSubstitute) != 0, large) << index;
  }
  EXPECT_EQ(GetFontFlags(4), kFontFlagOutline);
}

TEST(FontTable, BoldSwitchesOnlyFontsWithABoldFace) {
  // A font without a bold partner maps to itself, as do the partners 2 and 11, so asking twice is
  // harmless: 1 gives 2, and 2 stays 2.
  const std::pair<int, int> cases[] = {{1, 2}, {10, 11}, {0, 0}, {2, 2}, {8, 8}, {9, 9}, {11, 11}, {12, 12}, {-1, -1}};
  for (auto [font, bold] : cases) EXPECT_EQ(GetBoldFont(font), bold) << font;
}

TEST(FontTable, CharsetsSpellOut) {
  const std::string a = Spelt(GetFontCharset(0));
  EXPECT_EQ(a.size(), 82u);
  EXPECT_EQ(a.substr(0, 8), "-+% /',.");
  EXPECT_EQ(a.substr(a.size() - 4), "\"@&|");
  for (char c : std::string("09AZaz:[]!?()*")) EXPECT_NE(a.find(c), std::string::npos) << c;
  EXPECT_EQ(a.find(';'), std::string::npos);

  // This charset is the first one plus a semicolon directly after the colon; taking it out must
  // give back the same order.
  std::string b = Spelt(GetFontCharset(9));
  ASSERT_EQ(b.size(), a.size() + 1);
  EXPECT_EQ(b[b.find(':') + 1], ';');
  b.erase(b.find(';'), 1);
  EXPECT_EQ(b, a);

  const std::vector<int32_t> c = ExpandFontCharset(GetFontCharset(8));
  // Both ends count: 0x7F - 0x20 + 1 = 96.
  ASSERT_EQ(c.size(), 96u);
  EXPECT_EQ(c.front(), 0x20);
  EXPECT_EQ(c.back(), 0x7F);

  EXPECT_EQ(Spelt(GetFontCharset(12)), "-+% /',.0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ[]");
  for (int index : {5, 6, 7}) EXPECT_TRUE(ExpandFontCharset(GetFontCharset(index)).empty()) << index;
}

TEST(FontTable, CharsetDashesOutsideRangesAreCharacters) {
  EXPECT_EQ(Spelt("-"), "-");
  EXPECT_EQ(Spelt("a-"), "a-");
  // The leading dash has no start before it and stands for itself; a-c then expands to abc.
  EXPECT_EQ(Spelt("-a-c"), "-abc");
  EXPECT_EQ(Spelt("c-a"), "");  // a reversed range is empty
}

TEST(FontTexture, UnsetUntilStartUpHandsItOver) {
  EXPECT_EQ(Font::getfont(), -1);
  Font::setfont(0);
  EXPECT_EQ(Font::getfont(), 0);
  Font::setfont(-1);
}
