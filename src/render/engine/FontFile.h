#pragma once
// The ".Fnt" glyph font file, shared by the game's font loader and the font
// baker so that both sides agree on every byte. Layout (little-endian, packed):
//   u32  first word (kept, not interpreted)
//   i32  glyph count n
//   n x 52-byte glyph records
//   44 x 36-byte sprite records (nine 32-bit words each)
//   f32  the font's own size in pixels
// Values are read and written one field at a time, never as a memory image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sequential little-endian reads from a byte buffer. A read past the end
// fails, yields 0 and leaves the reader failed.
class FontByteReader {
 public:
  FontByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  float ReadF32();

  size_t Remaining() const { return mSize - mPos; }
  bool Failed() const { return mFailed; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
  bool mFailed = false;
};

class FontByteWriter {
 public:
  void PutU32(uint32_t value);
  void PutI32(int32_t value) { PutU32(static_cast<uint32_t>(value)); }
  void PutF32(float value);

  const std::vector<uint8_t>& Bytes() const { return mBytes; }
  std::vector<uint8_t> Take() { return std::move(mBytes); }

 private:
  std::vector<uint8_t> mBytes;
};

// One glyph: a quad relative to the pen and where it lies in the font
// texture. Positions are in line heights (the text pass multiplies them by its
// size); y grows upwards. The text pass maps (x0, y0) to (u0, v1) and
// (x1, y1) to (u1, v0).
struct Glyph {
  static constexpr size_t kRecordSize = 52;

  float mX0 = 0.0f, mY0 = 0.0f;
  float mX1 = 0.0f, mY1 = 0.0f;
  float mU0 = 0.0f, mV0 = 0.0f;
  float mU1 = 0.0f, mV1 = 0.0f;
  float mAdvance = 0.9f;
  int32_t mCode = 0;
  std::array<float, 3> mExtra{0.2f, 0.5f, 0.2f};

  // Returns false when the record was cut short; the fields read so far keep
  // their values.
  bool Read(FontByteReader& in);
  void Write(FontByteWriter& out) const;
};

// A sprite record: nine 32-bit words. Drawers read words 0 to 3 as a quad
// (like a glyph's corners) and words 4 to 7 as its texture rectangle; the
// words are kept as raw bits so a record survives a round trip unchanged.
struct FontSprite {
  static constexpr size_t kRecordSize = 36;

  std::array<uint32_t, 9> mWords{};

  float GetFloat(int word) const;
  void SetFloat(int word, float value);
  float X0() const { return GetFloat(0); }
  float Y0() const { return GetFloat(1); }
  float X1() const { return GetFloat(2); }
  float Y1() const { return GetFloat(3); }
  float U0() const { return GetFloat(4); }
  float V0() const { return GetFloat(5); }
  float U1() const { return GetFloat(6); }
  float V1() const { return GetFloat(7); }
};

constexpr int kFontSpriteCount = 44;

struct FontFileData {
  using SpriteArray = std::array<FontSprite, kFontSpriteCount>;

  uint32_t mFirstWord = 0;
  std::vector<Glyph> mGlyphs;
  SpriteArray mSprites{};
  float mPixelSize = 0.0f;
};

enum class FontFileError {
  kNone,
  kTruncated,        // shorter than its own fixed parts
  kNegativeCount,    // glyph count below 0
  kCountBeyondFile,  // more glyph records than the file has bytes for
  kBadMeasure,       // a glyph or sprite measure, or the size, not finite or absurd
};

const char* DescribeFontFileError(FontFileError error);

// Bytes of the fixed parts: the two header words, the sprites and the size.
constexpr size_t kFontFileFixedBytes = 8 + kFontSpriteCount * FontSprite::kRecordSize + 4;

// The largest glyph or sprite corner or advance, in line heights, and the
// largest pixel size a font may claim: beyond them a font is damaged.
constexpr float kMaxFontMeasure = 64.0f;
constexpr float kMaxFontPixelSize = 1024.0f;

// Parses a whole file image. The glyph count is checked against the size
// before anything is allocated; the measures the text pass multiplies and
// snaps must be finite and within the limits above. On an error `out` is left
// as it was.
// Bytes after the size word are ignored.
FontFileError ReadFontFile(const uint8_t* data, size_t size, FontFileData& out);

std::vector<uint8_t> WriteFontFile(const FontFileData& font);
