/*
 * Holds one row of settings per font and answers questions about it by index. The accessors go
 * through Row, which gives null for an index outside the table, and each then returns its own
 * neutral value. The character sets are compact strings that ExpandFontCharset spells out into
 * codes.
 */
#include "render/engine/FontTable.h"

namespace {

// Character sets of the glyph files. kSetB is kSetA with ';' after ':';
// kSetC is every printable ASCII character, space to 0x7F.
constexpr const char* kSetA = "-+% /',.0-9:A-Z[]a-z!?()*\"@&|";
constexpr const char* kSetB = "-+% /',.0-9:;A-Z[]a-z!?()*\"@&|";
constexpr const char* kSetC = " -\x7F";
constexpr const char* kSetD = "-+% /',.0-9:A-Z[]";
constexpr const char* kSetNone = "";

// A row's position is its font index, which also picks the file name and the bold and
// signed-distance ranges below, so rows cannot be reordered alone.
struct FontRow {
  const char* mName;
  int mSize;
  int mSubstitute;
  int mFlags;
  const char* mCharset;
};

// Sizes change at run time (AdjustFontSize), so the table is not const.
FontRow gFontRows[kFontCount] = {
    {"Thin", 15, 9, 0, kSetA},   {"Tip", 14, 10, 0, kSetA},  {"TipB", 14, 11, 0, kSetA},
    {"Sub", 18, 10, 0, kSetA},   {"SubO", 19, 10, 2, kSetA}, {"Mid", 25, 12, 0, kSetNone},
    {"Fat", 42, 12, 0, kSetNone}, {"Big", 45, 12, 0, kSetNone}, {"Sys", 15, 10, 0, kSetC},
    {"F2", 45, 9, 4, kSetB},     {"F3", 45, 10, 4, kSetA},   {"F4", 45, 11, 4, kSetA},
    {"F8", 90, 12, 4, kSetD},
};

FontRow* Row(int index) {
  if (index < 0 || index >= kFontCount) return nullptr;
  return &gFontRows[index];
}

}  // namespace

// The index is not checked: -1 would give "Fonts/Normal-1.Fnt".
std::string GetFontFileName(int index) { return "Fonts/Normal" + std::to_string(index) + ".Fnt"; }

const char* GetFontName(int index) {
  const FontRow* row = Row(index);
  return row ? row->mName : GetNullFontName();
}

int GetFontStyleSize(int index) {
  const FontRow* row = Row(index);
  return row ? row->mSize : 0;
}

void GetFontSubstitute(int index, int& substitute, float& size) {
  const FontRow* row = Row(index);
  substitute = row ? row->mSubstitute : -1;
  // This is the size of the row asked for, not the substitute's own: index 0 gives substitute 9
  // and size 15.
  size = row ? static_cast<float>(row->mSize) : 0.0f;
}

int GetFontFlags(int index) {
  const FontRow* row = Row(index);
  return row ? row->mFlags : 0;
}

const char* GetFontCharset(int index) {
  const FontRow* row = Row(index);
  return row ? row->mCharset : kSetNone;
}

void AdjustFontSize(int index, int delta) {
  // Later calls of GetFontStyleSize and GetFontSubstitute see the new size.
  if (FontRow* row = Row(index)) row->mSize += delta;
}

const char* GetNullFontName() { return "null"; }

int GetBoldFont(int index) {
  switch (index) {
    case 1: return 2;
    case 10: return 11;
    // A font without a bold face comes back unchanged, and so does an index outside the table.
    default: return index;
  }
}

bool IsSignedDistanceFont(int index) { return index >= kFirstSignedDistanceFont && index < kFontCount; }

std::vector<int32_t> ExpandFontCharset(const char* charset) {
  std::vector<int32_t> codes;
  // Unsigned, so that bytes above 0x7F do not turn into negative codes.
  const auto* p = reinterpret_cast<const unsigned char*>(charset);
  while (*p) {
    // "x-y" is a range; a '-' that does not stand between two characters is itself.
    if (p[1] == '-' && p[2] != 0) {
      // "0-9" gives 48 to 57, both ends included; a range whose end is below its start adds
      // nothing. Repeated characters are kept.
      for (int32_t c = p[0]; c <= p[2]; ++c) codes.push_back(c);
      p += 3;
    } else {
      codes.push_back(*p);
      ++p;
    }
  }
  return codes;
}
