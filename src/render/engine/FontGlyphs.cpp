/*
 * Keeps one parsed font and answers lookups by character code. Load and LoadFromMemory both go
 * through Read, which parses into a local font and passes it to Adopt to fill the members and
 * build the code table, or clears everything on an error. Glyph pointers handed out point into the
 * glyph list, so they do not survive the next load or Reset.
 */
#include "render/engine/FontGlyphs.h"

#include <memory>
#include <utility>

#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"

FontGlyphs::FontGlyphs() { Reset(); }

FontGlyphs::~FontGlyphs() { Reset(); }

void FontGlyphs::Reset() {
  mGlyphs.clear();
  // The table indexes the glyph list, so it cannot outlive it.
  mCodeTable.clear();
}

void FontGlyphs::Clear() {
  Reset();
  mSprites = {};
  mPixelSize = 0.0f;
  mFirstWord = 0;
}

bool FontGlyphs::Load(const char* fileName) {
  Reset();
  FILE* file = PakFOpen(fileName, "rb");
  // A file that cannot be opened empties the font without a report; only one that Read refuses is
  // reported.
  if (!file) {
    Clear();
    return false;
  }
  size_t size = 0;
  const std::unique_ptr<char[]> bytes = PakReadAll(file, size);
  PakFClose(file);
  const FontFileError error = Read(reinterpret_cast<const uint8_t*>(bytes.get()), size);
  if (error != FontFileError::kNone) ReportUnreadableFile(fileName, DescribeFontFileError(error));
  return error == FontFileError::kNone;
}

bool FontGlyphs::LoadFromMemory(const uint8_t* data, size_t size) { return Read(data, size) == FontFileError::kNone; }

FontFileError FontGlyphs::Read(const uint8_t* data, size_t size) {
  Reset();
  FontFileData font;
  const FontFileError error = ReadFontFile(data, size, font);
  if (error != FontFileError::kNone) {
    // Reset has dropped only the glyphs and the table; Clear also removes the previous font's
    // sprites, size and first word.
    Clear();
    return error;
  }
  Adopt(std::move(font));
  return FontFileError::kNone;
}

void FontGlyphs::Adopt(FontFileData&& font) {
  mGlyphs = std::move(font.mGlyphs);
  mSprites = font.mSprites;
  mPixelSize = font.mPixelSize;
  mFirstWord = font.mFirstWord;

  // Starting at -1 gives an empty table when no glyph has a usable code.
  int32_t largest = -1;
  for (const Glyph& glyph : mGlyphs)
    if (glyph.mCode <= kMaxCode && glyph.mCode > largest) largest = glyph.mCode;
  // Codes 65, 66, 65 make a table of 67 entries, -1 where there is no glyph; entry 65 ends up as
  // 2, the later glyph.
  mCodeTable.assign(static_cast<size_t>(largest + 1), -1);
  // In list order, so the last glyph of a code wins.
  for (size_t i = 0; i < mGlyphs.size(); ++i) {
    const int32_t code = mGlyphs[i].mCode;
    if (code >= 0 && code <= kMaxCode) mCodeTable[static_cast<size_t>(code)] = static_cast<int32_t>(i);
  }
}

const Glyph* FontGlyphs::Find(int32_t code) const {
  // Unsigned, so that negative codes fall outside the table.
  const auto index = static_cast<uint32_t>(code);
  if (index >= mCodeTable.size()) return nullptr;
  const int32_t position = mCodeTable[index];
  return position < 0 ? nullptr : &mGlyphs[static_cast<size_t>(position)];
}

const Glyph* FontGlyphs::GetGlyph(int32_t code) const {
  if (const Glyph* glyph = Find(code)) return glyph;
  // ASCII letters only: 'a' is 97, and 97 - 32 is 65, 'A'.
  if (code >= 'a' && code <= 'z')
    if (const Glyph* glyph = Find(code - 32)) return glyph;
  return &mDefault;
}

const FontSprite& FontGlyphs::GetSprite(int index) const {
  // Static, because the returned reference must outlive the call.
  static const FontSprite kNone{};
  if (index < 0 || index >= kFontSpriteCount) return kNone;
  return mSprites[static_cast<size_t>(index)];
}
