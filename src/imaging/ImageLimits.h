#pragma once
// What a picture read from a file may claim before it sizes an allocation.
// The game's largest picture is the 4096 x 4096 icon sheet, so no picture
// may hold more pixels than it: a small file claiming 8192 x 8192 (a few
// hundred kilobytes that decode to hundreds of megabytes) is refused. A
// side may be longer, for strips of the same area.

#include <cstdint>
#include <cstdio>

constexpr int32_t kMaxImageSide = 32768;
constexpr int64_t kMaxImagePixels = int64_t{1} << 24;  // 4096 x 4096

// Both sides at least 1, neither above kMaxImageSide, the area not above
// kMaxImagePixels.
bool ImageSizeAllowed(int64_t width, int64_t height);

// Bytes left between the read position of a stream (a disk file or a package
// entry) and its end; -1 when the stream cannot tell. The position is kept.
int64_t RemainingBytes(FILE* stream);
