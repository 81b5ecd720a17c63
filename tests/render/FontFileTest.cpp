/*
 * Builds font data in memory, turns it into a file image with WriteFontFile and reads it back with
 * ReadFontFile. The image is an 8-byte header, 52 bytes for each glyph, 44 sprites of 36 bytes and
 * a closing 4-byte size word, and the tests spell these numbers out so that a change of layout
 * shows up. Damaged images are made by patching or cutting a valid one; each must be refused with
 * its own error and leave the caller's data as it was. The last test covers the byte reader alone.
 */
#include "render/engine/FontFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <string>

namespace {

// Puts the word together low byte first, so the result does not depend on the byte order or
// alignment rules of the machine. Bytes 2E 01 00 00 give 0x2E + 0x100 = 302. Each byte is widened
// to unsigned before its shift, because a plain uint8_t becomes a signed int and a shift by 24
// could reach the sign bit.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Takes the bits over as they are instead of converting the number: 0x41700000 becomes 15.0f.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return std::bit_cast<float>(WordAt(bytes, offset));
}

// The reverse of WordAt, low byte first. It overwrites and never grows the vector, so all four
// bytes from offset on must already exist.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Gives each float field its own value, so two swapped fields cannot go unnoticed. The steps stay
// below 1 and MakeFont spaces its bases 1 apart, so no value appears in two of its glyphs either.
Glyph MakeGlyph(int32_t code, float base) {
  Glyph g;
  g.mX0 = base + 0.01f;
  g.mY0 = base + 0.02f;
  g.mX1 = base + 0.03f;
  g.mY1 = base + 0.04f;
  g.mU0 = base + 0.05f;
  g.mV0 = base + 0.06f;
  g.mU1 = base + 0.07f;
  g.mV1 = base + 0.08f;
  g.mAdvance = base + 0.09f;
  g.mCode = code;
  g.mExtra = {base + 0.10f, base + 0.11f, base + 0.12f};
  return g;
}

// Sprite words are sprite * 100 + word, which tells where a value came from: sprite 3, word 2
// holds 302. The glyph codes include a negative and a very large one, since the file format has to
// carry them even where they are no use for lookup.
FontFileData MakeFont() {
  FontFileData font;
  font.mFirstWord = 0xDEADBEEFu;
  font.mGlyphs = {MakeGlyph('A', 1.0f), MakeGlyph(-7, 2.0f), MakeGlyph(0x10FFFF, 3.0f)};
  for (int s = 0; s < kFontSpriteCount; ++s)
    for (int w = 0; w < 9; ++w) font.mSprites[s].mWords[w] = static_cast<uint32_t>(s * 100 + w);
  // The round trip expects this font to load, so the reader must let a NaN pass in word 4, while
  // the broken cases below show that bad values in words 0 and 2 are refused.
  font.mSprites[5].mWords[4] = 0x7FA00001u;  // a signalling NaN must survive as bits
  font.mPixelSize = 15.0f;
  return font;
}

// Compares exactly, which is right for values that were only copied as bits. The checks do not
// stop at the first difference, so one run lists all the fields that differ.
void ExpectSameGlyph(const Glyph& a, const Glyph& b) {
  EXPECT_EQ(a.mX0, b.mX0);
  EXPECT_EQ(a.mY0, b.mY0);
  EXPECT_EQ(a.mX1, b.mX1);
  EXPECT_EQ(a.mY1, b.mY1);
  EXPECT_EQ(a.mU0, b.mU0);
  EXPECT_EQ(a.mV0, b.mV0);
  EXPECT_EQ(a.mU1, b.mU1);
  EXPECT_EQ(a.mV1, b.mV1);
  EXPECT_EQ(a.mAdvance, b.mAdvance);
  EXPECT_EQ(a.mCode, b.mCode);
  EXPECT_EQ(a.mExtra, b.mExtra);
}

}  // namespace

TEST(FontFile, WriterPlacesEveryFieldAtItsOffset) {
  const FontFileData font = MakeFont();
  const std::vector<uint8_t> bytes = WriteFontFile(font);
  const size_t n = font.mGlyphs.size();
  // For three glyphs this is 8 + 156 + 1584 + 4 = 1752 bytes.
  ASSERT_EQ(bytes.size(), 8 + 52 * n + 44 * 36 + 4);

  EXPECT_EQ(WordAt(bytes, 0), 0xDEADBEEFu);
  EXPECT_EQ(WordAt(bytes, 4), n);
  // Second glyph record: corners, texture corners, advance, code, three values.
  const size_t g = 8 + 52;
  // The second record is examined because its place depends on the record size of 52. The
  // comparison allows for rounding, since 2.0f + 0.01f need not be the same float as 2.01f.
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 0), 2.01f);
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 12), 2.04f);
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 16), 2.05f);
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 28), 2.08f);
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 32), 2.09f);
  // WordAt returns the unsigned 0xFFFFFFF9 here; the cast brings back -7.
  EXPECT_EQ(static_cast<int32_t>(WordAt(bytes, g + 36)), -7);
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 40), 2.10f);
  EXPECT_FLOAT_EQ(FloatAt(bytes, g + 48), 2.12f);
  // Sprite 3, word 2, then the size word last.
  const size_t sprites = 8 + 52 * n;
  EXPECT_EQ(WordAt(bytes, sprites + 3 * 36 + 2 * 4), 302u);
  EXPECT_EQ(FloatAt(bytes, bytes.size() - 4), 15.0f);
}

TEST(FontFile, RoundTripKeepsEveryValue) {
  const FontFileData font = MakeFont();
  const std::vector<uint8_t> bytes = WriteFontFile(font);
  FontFileData back;
  ASSERT_EQ(ReadFontFile(bytes.data(), bytes.size(), back), FontFileError::kNone);
  EXPECT_EQ(back.mFirstWord, font.mFirstWord);
  ASSERT_EQ(back.mGlyphs.size(), font.mGlyphs.size());
  for (size_t i = 0; i < font.mGlyphs.size(); ++i) ExpectSameGlyph(back.mGlyphs[i], font.mGlyphs[i]);
  // Words are compared as integers. As floats, the NaN in sprite 5 would be unequal even to
  // itself.
  for (int s = 0; s < kFontSpriteCount; ++s) EXPECT_EQ(back.mSprites[s].mWords, font.mSprites[s].mWords) << s;
  EXPECT_EQ(back.mPixelSize, font.mPixelSize);
  // Writing the result again must give the same bytes, which also covers anything the field checks
  // above might miss.
  EXPECT_EQ(WriteFontFile(back), bytes);
}

// With no glyphs only the fixed parts remain: 8 + 1584 + 4 = 1596 bytes.
TEST(FontFile, EmptyGlyphListRoundTrips) {
  FontFileData font;
  font.mPixelSize = 42.0f;
  const std::vector<uint8_t> bytes = WriteFontFile(font);
  EXPECT_EQ(bytes.size(), kFontFileFixedBytes);
  FontFileData back;
  ASSERT_EQ(ReadFontFile(bytes.data(), bytes.size(), back), FontFileError::kNone);
  EXPECT_TRUE(back.mGlyphs.empty());
  EXPECT_EQ(back.mPixelSize, 42.0f);
}

// The size word is found by counting forward from the header, not back from the end of the buffer.
// With three glyphs it sits at offset 1748, and the five extra bytes behind it must not shift it.
TEST(FontFile, BytesAfterTheSizeWordAreIgnored) {
  std::vector<uint8_t> bytes = WriteFontFile(MakeFont());
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
  FontFileData back;
  ASSERT_EQ(ReadFontFile(bytes.data(), bytes.size(), back), FontFileError::kNone);
  EXPECT_EQ(back.mGlyphs.size(), 3u);
  EXPECT_EQ(back.mPixelSize, 15.0f);
}

// U0 is word 4 and V1 is word 7. SetFloat stores the bits of the float, not a rounded integer.
TEST(FontFile, SpriteWordsReadAsFloats) {
  FontSprite sprite;
  sprite.SetFloat(4, 0.25f);
  sprite.SetFloat(7, -1.5f);
  EXPECT_EQ(sprite.U0(), 0.25f);
  EXPECT_EQ(sprite.V1(), -1.5f);
  EXPECT_EQ(sprite.mWords[4], std::bit_cast<uint32_t>(0.25f));
}

namespace {

struct BrokenFile {
  // Also becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits or underscores.
  const char* mName;
  // Edits the image of a valid two-glyph file.
  void (*mBreak)(std::vector<uint8_t>& bytes);
  FontFileError mExpected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenFile. Without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenFile& broken, std::ostream* os) { *os << broken.mName; }

class FontFileBroken : public ::testing::TestWithParam<BrokenFile> {};

}  // namespace

TEST_P(FontFileBroken, IsRejectedAndLeavesTheTargetAlone) {
  FontFileData font = MakeFont();
  // The patches below are worked out for exactly two glyphs: their sprites start at 8 + 2 * 52 =
  // 112, and a count of 3 is one too many.
  font.mGlyphs.resize(2);
  std::vector<uint8_t> bytes = WriteFontFile(font);
  GetParam().mBreak(bytes);

  // The target starts with values the file does not hold, so even a partly finished read would
  // show.
  FontFileData target;
  target.mPixelSize = 99.0f;
  target.mGlyphs.push_back(MakeGlyph('Z', 9.0f));
  EXPECT_EQ(ReadFontFile(bytes.data(), bytes.size(), target), GetParam().mExpected);
  EXPECT_EQ(target.mPixelSize, 99.0f);
  ASSERT_EQ(target.mGlyphs.size(), 1u);
  EXPECT_EQ(target.mGlyphs[0].mCode, 'Z');
}

// The valid image is 1700 bytes long. Cutting one byte leaves 1699, still more than the 1596 fixed
// bytes, so the error is that two glyphs no longer fit and not that the file is truncated. Counts
// with the top bit set are negative as signed numbers, while 0x7FFFFFFF is the largest positive
// one, and 52 times that no longer fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontFileBroken,
    ::testing::Values(
        BrokenFile{"Empty", [](std::vector<uint8_t>& b) { b.clear(); }, FontFileError::kTruncated},
        BrokenFile{"HeaderOnly", [](std::vector<uint8_t>& b) { b.resize(8); }, FontFileError::kTruncated},
        BrokenFile{"SizeWordCut", [](std::vector<uint8_t>& b) { b.pop_back(); },
                   FontFileError::kCountBeyondFile},
        BrokenFile{"CountOneTooMany", [](std::vector<uint8_t>& b) { PutWord(b, 4, 3); },
                   FontFileError::kCountBeyondFile},
        BrokenFile{"CountHuge", [](std::vector<uint8_t>& b) { PutWord(b, 4, 0x7FFFFFFFu); },
                   FontFileError::kCountBeyondFile},
        BrokenFile{"CountNegative", [](std::vector<uint8_t>& b) { PutWord(b, 4, 0xFFFFFFFFu); },
                   FontFileError::kNegativeCount},
        BrokenFile{"CountMostNegative", [](std::vector<uint8_t>& b) { PutWord(b, 4, 0x80000000u); },
                   FontFileError::kNegativeCount},
        // Offsets: a glyph's advance is word 8 of its record; the sprites
        // follow the two glyphs; the size is the last word.
        BrokenFile{"GlyphAdvanceHuge", [](std::vector<uint8_t>& b) { PutWord(b, 8 + 52 + 32, std::bit_cast<uint32_t>(1e30f)); },
                   FontFileError::kBadMeasure},
        BrokenFile{"GlyphCornerNaN", [](std::vector<uint8_t>& b) { PutWord(b, 8, 0x7FC00000u); },
                   FontFileError::kBadMeasure},
        BrokenFile{"SpriteCornerHuge",
                   [](std::vector<uint8_t>& b) { PutWord(b, 8 + 2 * 52 + 3 * 36 + 8, std::bit_cast<uint32_t>(-1e30f)); },
                   FontFileError::kBadMeasure},
        BrokenFile{"SpriteCornerInfinite",
                   [](std::vector<uint8_t>& b) { PutWord(b, 8 + 2 * 52 + 3 * 36, 0x7F800000u); },
                   FontFileError::kBadMeasure},
        BrokenFile{"SizeNaN", [](std::vector<uint8_t>& b) { PutWord(b, b.size() - 4, 0x7FC00000u); },
                   FontFileError::kBadMeasure}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.mName); });

// The null pointer has to be noticed even though the size claims 100 bytes.
TEST(FontFile, NullBufferIsTruncated) {
  FontFileData target;
  EXPECT_EQ(ReadFontFile(nullptr, 100, target), FontFileError::kTruncated);
}

// The first read uses four of the six bytes, and the two left are too few for another word. The
// failed read returns 0 and also drops the remainder to 0, so later reads fail as well and a
// caller can do a run of reads and ask Failed once at the end.
TEST(FontByteReader, ReadPastTheEndFailsAndStaysFailed) {
  const uint8_t bytes[6] = {1, 0, 0, 0, 9, 9};
  FontByteReader in(bytes, sizeof bytes);
  EXPECT_EQ(in.ReadU32(), 1u);
  EXPECT_EQ(in.ReadU32(), 0u);
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(in.ReadI32(), 0);
}
