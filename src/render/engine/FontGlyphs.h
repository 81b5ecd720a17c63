#pragma once
// One glyph font in memory, loaded from a ".Fnt" file: its glyphs in file
// order, a table from character code to glyph, the 44 sprite records and the
// size the glyphs were drawn for. Lookup never fails: characters the font
// lacks get a default glyph, an empty box with the advance 0.9.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/engine/FontFile.h"

class FontGlyphs {
 public:
  // Codes beyond the last Unicode code point are no characters: such glyphs
  // stay in the list but never enter the code table, which keeps the table
  // (one int per code up to the largest) bounded whatever a file holds.
  static constexpr int32_t kMaxCode = 0x10FFFF;

  FontGlyphs();
  ~FontGlyphs();
  FontGlyphs(const FontGlyphs&) = delete;
  FontGlyphs& operator=(const FontGlyphs&) = delete;

  // Drops every glyph and the code table.
  void Reset();

  // Reads the file through the package file functions. A missing, short or
  // inconsistent file leaves an empty font (no glyphs, zero sprites, size 0)
  // and returns false; a file that is there but refused is reported once as
  // unreadable.
  bool Load(const char* fileName);
  // The same from a file image already in memory.
  bool LoadFromMemory(const uint8_t* data, size_t size);

  // Never null. A lower-case letter the font lacks falls back to its
  // upper-case form, once.
  const Glyph* GetGlyph(int32_t code) const;
  const Glyph& GetDefaultGlyph() const { return mDefault; }

  // Sprite n; an index outside 0..43 gives an all-zero record.
  const FontSprite& GetSprite(int index) const;
  float GetPixelSize() const { return mPixelSize; }
  uint32_t GetFirstWord() const { return mFirstWord; }

  const std::vector<Glyph>& Glyphs() const { return mGlyphs; }
  const std::vector<int32_t>& CodeTable() const { return mCodeTable; }

 private:
  FontFileError Read(const uint8_t* data, size_t size);
  void Clear();
  void Adopt(FontFileData&& font);
  const Glyph* Find(int32_t code) const;

  std::vector<Glyph> mGlyphs;
  std::vector<int32_t> mCodeTable;
  FontFileData::SpriteArray mSprites{};
  Glyph mDefault;
  float mPixelSize = 0.0f;
  uint32_t mFirstWord = 0;
};
