/*
 * Checks claimed picture sizes against fixed limits, and measures what is left of a stream by
 * seeking to its end and back.
 */
#include "imaging/ImageLimits.h"

#include "core/files/PakFile.h"

bool ImageSizeAllowed(int64_t width, int64_t height) {
  // The side limits come first, so the product cannot overflow.
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

int64_t RemainingBytes(FILE* stream) {
  const long here = PakFTell(stream);
  if (here < 0) return -1;
  if (PakFSeek(stream, 0, SEEK_END) != 0) return -1;
  const long end = PakFTell(stream);
  if (PakFSeek(stream, here, SEEK_SET) != 0 || end < here) return -1;
  return static_cast<int64_t>(end) - here;
}
