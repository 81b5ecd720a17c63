/*
 * Turns a font file image into a FontFileData and back, one little-endian 32-bit field at a time.
 * ReadFontFile checks the size, reads everything into a local font through FontByteReader, checks
 * the measures and only then hands the font to the caller. WriteFontFile puts the same fields in
 * the same order through FontByteWriter, so a change to one side's order needs the same change in
 * the other.
 */
#include "render/engine/FontFile.h"

#include <bit>
#include <utility>

uint32_t FontByteReader::ReadU32() {
  // Failure sticks: moving to the end leaves no bytes, so later reads also give 0. Callers can
  // therefore read a whole run of fields and test Failed() once.
  if (mFailed || Remaining() < 4) {
    mFailed = true;
    mPos = mSize;
    return 0;
  }
  const uint8_t* p = mData + mPos;
  mPos += 4;
  // Built from single bytes, so neither the host's byte order nor the alignment of the data
  // matters.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

float FontByteReader::ReadF32() { return std::bit_cast<float>(ReadU32()); }

void FontByteWriter::PutU32(uint32_t value) {
  // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) mBytes.push_back(static_cast<uint8_t>(value >> shift));
}

void FontByteWriter::PutF32(float value) { PutU32(std::bit_cast<uint32_t>(value)); }

bool Glyph::Read(FontByteReader& in) {
  // Corners, texture corners, advance, code, the three further values.
  mX0 = in.ReadF32();
  mY0 = in.ReadF32();
  mX1 = in.ReadF32();
  mY1 = in.ReadF32();
  mU0 = in.ReadF32();
  mV0 = in.ReadF32();
  mU1 = in.ReadF32();
  mV1 = in.ReadF32();
  mAdvance = in.ReadF32();
  mCode = in.ReadI32();
  // Thirteen fields of 4 bytes make up the 52 of kRecordSize, which the size check in ReadFontFile
  // counts on.
  for (float& value : mExtra) value = in.ReadF32();
  return !in.Failed();
}

void Glyph::Write(FontByteWriter& out) const {
  for (float value : {mX0, mY0, mX1, mY1, mU0, mV0, mU1, mV1, mAdvance}) out.PutF32(value);
  out.PutI32(mCode);
  for (float value : mExtra) out.PutF32(value);
}

// Only the bits are reinterpreted, with no numeric conversion. The index is not checked, so it
// must be 0 to 8.
float FontSprite::GetFloat(int word) const { return std::bit_cast<float>(mWords[word]); }

void FontSprite::SetFloat(int word, float value) { mWords[word] = std::bit_cast<uint32_t>(value); }

const char* DescribeFontFileError(FontFileError error) {
  switch (error) {
    case FontFileError::kNone: return "no error";
    case FontFileError::kTruncated: return "file too short";
    case FontFileError::kNegativeCount: return "negative glyph count";
    case FontFileError::kCountBeyondFile: return "glyph count larger than the file";
    case FontFileError::kBadMeasure: return "glyph or sprite measure out of range";
  }
  return "unknown error";
}

namespace {

// Written as two comparisons that NaN fails.
bool Within(float value, float limit) { return value >= -limit && value <= limit; }

// Texture coordinates, the extra values and sprite words 4 to 8 are not checked here.
bool MeasuresAreSane(const FontFileData& font) {
  for (const Glyph& g : font.mGlyphs)
    for (float value : {g.mX0, g.mY0, g.mX1, g.mY1, g.mAdvance})
      if (!Within(value, kMaxFontMeasure)) return false;
  for (const FontSprite& sprite : font.mSprites)
    for (float value : {sprite.X0(), sprite.Y0(), sprite.X1(), sprite.Y1()})
      if (!Within(value, kMaxFontMeasure)) return false;
  // A NaN size fails both comparisons, so it is refused like a negative one.
  return font.mPixelSize >= 0.0f && font.mPixelSize <= kMaxFontPixelSize;
}

}  // namespace

FontFileError ReadFontFile(const uint8_t* data, size_t size, FontFileData& out) {
  if (data == nullptr || size < kFontFileFixedBytes) return FontFileError::kTruncated;
  FontByteReader in(data, size);
  // Filled apart from the caller's font, so that every early return leaves that one untouched.
  FontFileData font;
  font.mFirstWord = in.ReadU32();
  const int32_t count = in.ReadI32();
  if (count < 0) return FontFileError::kNegativeCount;
  // In 64 bits a count near 2^31 cannot wrap the sum.
  const uint64_t needed = uint64_t{kFontFileFixedBytes} + uint64_t(count) * Glyph::kRecordSize;
  // The fixed parts take 8 + 44 x 36 + 4 = 1596 bytes, so one glyph needs 1648. Checking before
  // the resize keeps a damaged count from asking for a huge allocation.
  if (needed > size) return FontFileError::kCountBeyondFile;

  font.mGlyphs.resize(static_cast<size_t>(count));
  for (Glyph& glyph : font.mGlyphs) glyph.Read(in);
  for (FontSprite& sprite : font.mSprites)
    for (uint32_t& word : sprite.mWords) word = in.ReadU32();
  font.mPixelSize = in.ReadF32();
  if (in.Failed()) return FontFileError::kTruncated;  // unreachable after the size check
  if (!MeasuresAreSane(font)) return FontFileError::kBadMeasure;
  out = std::move(font);
  return FontFileError::kNone;
}

std::vector<uint8_t> WriteFontFile(const FontFileData& font) {
  FontByteWriter out;
  out.PutU32(font.mFirstWord);
  out.PutI32(static_cast<int32_t>(font.mGlyphs.size()));
  for (const Glyph& glyph : font.mGlyphs) glyph.Write(out);
  // Raw words, not floats, so that every bit pattern comes back as it was read.
  for (const FontSprite& sprite : font.mSprites)
    for (uint32_t word : sprite.mWords) out.PutU32(word);
  out.PutF32(font.mPixelSize);
  return out.Take();
}
