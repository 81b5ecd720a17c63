#pragma once
// UTF-8 <-> UTF-16. Invalid or truncated sequences and unpaired surrogates
// become U+FFFD; characters above U+FFFF use surrogate pairs.

#include <string>
#include <string_view>

namespace os {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Converts the zero-terminated src into dst, which holds dstCount units. Stops
// at the terminating zero or when dst is full (a surrogate pair is never
// split); dst is always terminated when dstCount > 0. Returns the number of
// units written before the terminator.
int Utf8ToUtf16(const char* src, char16_t* dst, int dstCount);

}  // namespace os
