/*
 * Converts between UTF-8 and UTF-16 one code point at a time: a decoder yields a code point and a
 * Put function encodes it. Malformed input never stops a conversion; it becomes U+FFFD and
 * decoding goes on.
 */
#include "platform/os/Utf.h"

#include <cstring>

namespace os {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character of [p, end); p moves past what was consumed. A bad sequence
// consumes its lead byte and the valid continuation bytes that follow it, so
// the next character starts at the first byte that broke it.
char32_t DecodeOne(const unsigned char*& p, const unsigned char* end) {
  unsigned b = *p++;
  if (b < 0x80) return b;
  int need;
  char32_t cp;
  unsigned lo = 0x80, hi = 0xBF;  // allowed range of the next byte
  // The lead bytes 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the
  // replacement, as do stray continuation bytes and those above 0xF4.
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;       // overlong
    else if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;       // overlong
    else if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int i = 0; i < need; ++i) {
    if (p == end || *p < lo || *p > hi) return kReplacement;
    cp = (cp << 6) | (*p++ & 0x3F);
    // Only the first continuation byte has a narrowed range; later ones may be anything from 0x80
    // to 0xBF.
    lo = 0x80;
    hi = 0xBF;
  }
  return cp;
}

int Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

template <class Out>
void PutUtf16(char32_t cp, Out out) {
  if (cp >= 0x10000) {
    // U+1F600 leaves 0xF600: the upper bits 0x3D give 0xD83D and the lower ten, 0x200, give
    // 0xDE00.
    cp -= 0x10000;
    out(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out(static_cast<char16_t>(cp));
  }
}

void PutUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, since no UTF-8 sequence yields more units than it has bytes.
  out.reserve(utf8.size());
  auto p = reinterpret_cast<const unsigned char*>(utf8.data());
  auto end = p + utf8.size();
  while (p < end) PutUtf16(DecodeOne(p, end), [&](char16_t u) { out += u; });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The ++i consumes the low half, so the loop does not meet it again as an unpaired one.
      u = 0x10000 + ((u - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = kReplacement;
    }
    PutUtf8(u, out);
  }
  return out;
}

int Utf8ToUtf16(const char* src, char16_t* dst, int dstCount) {
  // Nothing is written in this case; a null src, by contrast, yields an empty, terminated string.
  if (!dst || dstCount <= 0) return 0;
  int n = 0;
  if (src) {
    auto p = reinterpret_cast<const unsigned char*>(src);
    auto end = p + std::strlen(src);
    while (p < end) {
      char32_t cp = DecodeOne(p, end);
      // One slot stays free for the terminator, and a surrogate pair is never split. With dstCount
      // 3 and one unit written, a pair would need 1 + 2 > 2, so the text ends after that unit.
      if (n + Units(cp) > dstCount - 1) break;
      PutUtf16(cp, [&](char16_t u) { dst[n++] = u; });
    }
  }
  dst[n] = 0;
  return n;
}

}  // namespace os
