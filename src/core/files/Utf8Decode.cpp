#include "core/files/Utf8Decode.h"

uint32_t Utf8Decode(const char*& cursor) {
  const uint32_t b = static_cast<unsigned char>(*cursor++);
  // A sequence cut short by the terminating zero stops at it, so the caller
  // still sees the end of its text.
  auto next = [&cursor]() -> uint32_t {
    const uint32_t c = static_cast<unsigned char>(*cursor);
    if (c != 0) ++cursor;
    return c;
  };
  if (b < 0x80) return b;
  if ((b & 0x70) == 0x70) {
    const uint32_t c1 = next(), c2 = next(), c3 = next();
    return (b & 7) << 18 | (c1 & 0x3F) << 12 | (c2 & 0x3F) << 6 | (c3 & 0x3F);
  }
  if ((b & 0x60) == 0x60) {
    const uint32_t c1 = next(), c2 = next();
    return (b & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
  }
  if ((b & 0x40) == 0) return 0;  // a continuation byte without its lead
  const uint32_t c1 = next();
  return (b & 0x1F) << 6 | (c1 & 0x3F);
}
