/*
 * Loads small font images into FontGlyphs and checks which glyph record each character code leads
 * to. The images come from the real file writer, and every record carries its position as its
 * advance, so a lookup can be traced to its record. Lookup goes through a table indexed by code;
 * codes it cannot answer give the font's default glyph, which the tests recognise by address. The
 * later tests load twice, load a damaged image or reset, and check that no glyph, table entry or
 * size stays behind from before.
 */
#include "render/engine/FontGlyphs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// A font file image whose glyphs carry the given codes; each glyph's advance
// is its position in the file plus 1, so tests can tell which record they got.
std::vector<uint8_t> FontWithCodes(std::initializer_list<int32_t> codes, float pixelSize = 15.0f) {
  FontFileData font;
  float advance = 1.0f;
  for (int32_t code : codes) {
    Glyph g;
    g.mCode = code;
    g.mAdvance = advance;
    g.mX1 = 0.5f;
    g.mY1 = 0.75f;
    advance += 1.0f;
    font.mGlyphs.push_back(g);
  }
  // Sprite 16 is the only one given values, in words 4 and 7, which U0 and V1 read back.
  font.mSprites[16].SetFloat(4, 0.125f);
  font.mSprites[16].SetFloat(7, 0.875f);
  font.mPixelSize = pixelSize;
  return WriteFontFile(font);
}

bool Load(FontGlyphs& font, const std::vector<uint8_t>& bytes) {
  return font.LoadFromMemory(bytes.data(), bytes.size());
}

// Compares addresses, not contents, so a loaded glyph that happened to hold the same values would
// not pass for the default.
bool IsDefault(const FontGlyphs& font, int32_t code) { return font.GetGlyph(code) == &font.GetDefaultGlyph(); }

}  // namespace

// GetGlyph gives a usable glyph even before any load, so callers need no null check for a missing
// character. The default has corners without extent but still an advance of 0.9.
TEST(FontGlyphs, NewFontIsEmptyAndAnswersWithTheDefaultGlyph) {
  FontGlyphs font;
  EXPECT_TRUE(font.Glyphs().empty());
  EXPECT_TRUE(font.CodeTable().empty());
  const Glyph* g = font.GetGlyph('A');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g, &font.GetDefaultGlyph());
  EXPECT_EQ(g->mAdvance, 0.9f);
  EXPECT_EQ(g->mX0, 0.0f);
  EXPECT_EQ(g->mX1, 0.0f);
  EXPECT_EQ(g->mU1, 0.0f);
  EXPECT_EQ(g->mExtra, (std::array<float, 3>{0.2f, 0.5f, 0.2f}));
}

// A file without glyphs is valid: the load succeeds and the pixel size is taken over, but there is
// no table, so even code 0 must give the default.
TEST(FontGlyphs, FileWithoutGlyphsGivesAnEmptyTable) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({}, 42.0f)));
  EXPECT_TRUE(font.CodeTable().empty());
  EXPECT_EQ(font.GetPixelSize(), 42.0f);
  for (int32_t code : {0, int(' '), int('A'), int('z'), 0x7F}) EXPECT_TRUE(IsDefault(font, code)) << code;
}

TEST(FontGlyphs, LooksGlyphsUpByCode) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'A', 'B', ' ', 0x263A})));
  // The table has one entry for each code from 0 up to the largest, so its length is 0x263A + 1.
  // The codes in the file need not be sorted: the space comes after the letters here.
  EXPECT_EQ(font.CodeTable().size(), 0x263Bu);
  EXPECT_EQ(font.GetGlyph('A')->mAdvance, 1.0f);
  EXPECT_EQ(font.GetGlyph('B')->mAdvance, 2.0f);
  EXPECT_EQ(font.GetGlyph(' ')->mAdvance, 3.0f);
  EXPECT_EQ(font.GetGlyph(0x263A)->mAdvance, 4.0f);
  EXPECT_TRUE(IsDefault(font, 'C'));
}

// A missing lower case letter is tried again 32 codes lower: 'a' is 97 and 97 - 32 = 65 is 'A'.
// For 'b' the second try finds no 'B' either, so the default is returned.
TEST(FontGlyphs, LowerCaseFallsBackToUpperCaseButNotTheOtherWay) {
  FontGlyphs upperOnly;
  ASSERT_TRUE(Load(upperOnly, FontWithCodes({'A', 'Z'})));
  EXPECT_EQ(upperOnly.GetGlyph('a'), upperOnly.GetGlyph('A'));
  EXPECT_EQ(upperOnly.GetGlyph('z'), upperOnly.GetGlyph('Z'));
  EXPECT_TRUE(IsDefault(upperOnly, 'b'));

  FontGlyphs lowerOnly;
  ASSERT_TRUE(Load(lowerOnly, FontWithCodes({'a'})));
  EXPECT_TRUE(IsDefault(lowerOnly, 'A'));
  // Only 'a' to 'z' fall back: '{' - 32 is '[', which the font has.
  FontGlyphs brackets;
  ASSERT_TRUE(Load(brackets, FontWithCodes({'['})));
  EXPECT_TRUE(IsDefault(brackets, '{'));
}

TEST(FontGlyphs, CodesOutsideTheTableGiveTheDefault) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'0', '9'})));
  ASSERT_EQ(font.CodeTable().size(), size_t{'9' + 1});
  // '9' is 57, so the table has 58 entries and 58 is the first code past its end. The last value
  // is the smallest int32_t, written as a subtraction because its magnitude does not fit a
  // positive int.
  for (int32_t code : {'9' + 1, 0x10000, 0x7FFFFFFF, -1, -0x7FFFFFFF - 1}) EXPECT_TRUE(IsDefault(font, code)) << code;
}

// Both records for 'x' stay in the glyph list, but the table has one entry for the code and the
// third record overwrites the first there.
TEST(FontGlyphs, LaterGlyphOfTheSameCodeWins) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'x', 'y', 'x'})));
  EXPECT_EQ(font.Glyphs().size(), 3u);
  EXPECT_EQ(font.GetGlyph('x')->mAdvance, 3.0f);
  EXPECT_EQ(font.GetGlyph('y')->mAdvance, 2.0f);
}

// 0x110000 is the first value past the last Unicode code point. Were such codes let in, the one at
// 0x7FFFFFFF alone would ask for a table of about two billion entries.
TEST(FontGlyphs, CodesThatAreNoCharactersStayOutOfTheTable) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({-5, 'A', 0x7FFFFFFF, 0x110000, FontGlyphs::kMaxCode})));
  // All five records are kept, in file order.
  ASSERT_EQ(font.Glyphs().size(), 5u);
  EXPECT_EQ(font.Glyphs()[0].mCode, -5);
  // The table reaches the largest real code point and no further.
  EXPECT_EQ(font.CodeTable().size(), size_t{FontGlyphs::kMaxCode} + 1);
  EXPECT_EQ(font.GetGlyph(FontGlyphs::kMaxCode)->mAdvance, 5.0f);
  EXPECT_EQ(font.GetGlyph('A')->mAdvance, 2.0f);
  EXPECT_TRUE(IsDefault(font, -5));
  EXPECT_TRUE(IsDefault(font, 0x110000));
  EXPECT_TRUE(IsDefault(font, 0x7FFFFFFF));
}

// With no valid code there is nothing to size the table by, so it stays empty although the three
// records are kept.
TEST(FontGlyphs, OnlyInvalidCodesGiveAnEmptyTable) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({-1, -2, 0x40000000})));
  EXPECT_EQ(font.Glyphs().size(), 3u);
  EXPECT_TRUE(font.CodeTable().empty());
  EXPECT_TRUE(IsDefault(font, -1));
}

TEST(FontGlyphs, SpritesAreKeptAndOutOfRangeIndicesReadZero) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'A'})));
  EXPECT_EQ(font.GetSprite(16).U0(), 0.125f);
  EXPECT_EQ(font.GetSprite(16).V1(), 0.875f);
  EXPECT_EQ(font.GetSprite(0).U0(), 0.0f);
  // One below the range, the first index past it and one far beyond: all must read as zero words
  // and not as memory next to the array.
  for (int index : {-1, kFontSpriteCount, 1000})
    EXPECT_EQ(font.GetSprite(index).mWords, (std::array<uint32_t, 9>{})) << index;
}

// The second font is smaller, so anything kept from the first would show: an old entry for 'A'
// would refer to a glyph that has been replaced.
TEST(FontGlyphs, ReloadReplacesEverything) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'A', 'B', 'C'}, 15.0f)));
  ASSERT_TRUE(Load(font, FontWithCodes({'q'}, 45.0f)));
  EXPECT_EQ(font.Glyphs().size(), 1u);
  EXPECT_TRUE(IsDefault(font, 'A'));
  EXPECT_EQ(font.GetGlyph('q')->mAdvance, 1.0f);
  EXPECT_EQ(font.GetPixelSize(), 45.0f);
}

// Half of the 1700-byte image is less than the fixed parts need. ReadFontFile leaves its target
// alone on an error, but FontGlyphs does not go back to the earlier font: it ends up empty, with
// size 0 and zeroed sprites.
TEST(FontGlyphs, BrokenFileAfterAGoodOneLeavesAnEmptyFont) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'A', 'B'})));
  std::vector<uint8_t> broken = FontWithCodes({'A', 'B'});
  broken.resize(broken.size() / 2);
  EXPECT_FALSE(Load(font, broken));
  EXPECT_TRUE(font.Glyphs().empty());
  EXPECT_TRUE(font.CodeTable().empty());
  EXPECT_EQ(font.GetPixelSize(), 0.0f);
  EXPECT_EQ(font.GetSprite(16).U0(), 0.0f);
  EXPECT_TRUE(IsDefault(font, 'A'));
}

TEST(FontGlyphs, ResetDropsGlyphsAndTheirTable) {
  FontGlyphs font;
  ASSERT_TRUE(Load(font, FontWithCodes({'A'})));
  // Empties the font without a load; lookups must then answer as they do in a new font.
  font.Reset();
  EXPECT_TRUE(font.Glyphs().empty());
  // A table left behind would point into the emptied list.
  EXPECT_TRUE(IsDefault(font, 'A'));
}
