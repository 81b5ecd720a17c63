/*
 * Builds a complete 24-bit bitmap in memory, header fields first and pixel rows after, then hands
 * it to the disk in one write. The Put helpers append values low byte first, as the format
 * demands, whatever the host's byte order.
 */
#include "fontbake/BmpWrite.h"

#include <cstdio>

namespace fontbake {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

bool WriteGreyBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& grey) {
  // Each stored row must fill a multiple of four bytes: a width of 3 needs 9 bytes and gets 12.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixelBytes);  // file size
  Put32(out, 0);                // reserved
  Put32(out, 54);               // offset of the pixels
  Put32(out, 40);               // info header size
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: rows from the bottom
  Put16(out, 1);                              // planes
  Put16(out, 24);                             // bits per pixel
  Put32(out, 0);                              // no compression
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) out.push_back(grey[static_cast<size_t>(y) * width + x]);
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose is called first so that the file is closed even after a short write, and its result
  // counts because buffered bytes may fail only when they are flushed here.
  return std::fclose(file) == 0 && written;
}

}  // namespace fontbake
