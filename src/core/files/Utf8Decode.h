#pragma once
// One UTF-8 character for the text renderer. The cursor always moves past
// the first byte; following bytes are taken as continuation bytes untested,
// but a zero byte (the text's end) is never passed.

#include <cstdint>

uint32_t Utf8Decode(const char*& cursor);
