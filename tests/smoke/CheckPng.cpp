// check_png FILE WIDTH HEIGHT RRGGBB: exit 0 when the PNG has that size and
// every pixel is within 2 of the colour.
// check_png FILE WIDTH HEIGHT varied: exit 0 when the PNG has that size and
// shows a picture: at least 64 distinct colours, no one colour on more than
// half the pixels.
// Otherwise say what differs, exit 1.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "../platform/PngTestRead.h"

namespace {

int CheckVaried(const char* path, const pngtest::Image& img) {
  std::map<unsigned, size_t> counts;
  for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
    ++counts[(unsigned(img.rgb[i]) << 16) | (unsigned(img.rgb[i + 1]) << 8) | img.rgb[i + 2]];
  size_t most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  const size_t pixels = img.rgb.size() / 3;
  if (counts.size() < 64 || most * 2 > pixels) {
    std::printf("%s: %zu distinct colours, the commonest on %zu of %zu pixels: not a picture\n", path,
                counts.size(), most, pixels);
    return 1;
  }
  std::printf("%s: %d x %d, %zu distinct colours\n", path, img.width, img.height, counts.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::printf("usage: check_png FILE WIDTH HEIGHT RRGGBB|varied\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  pngtest::Image img;
  if (!pngtest::ReadPng(argv[1], img)) {
    std::printf("%s: missing or not a PNG\n", argv[1]);
    return 1;
  }
  if (img.width != width || img.height != height) {
    std::printf("%s: %d x %d, expected %d x %d\n", argv[1], img.width, img.height, width, height);
    return 1;
  }
  if (std::strcmp(argv[4], "varied") == 0) return CheckVaried(argv[1], img);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
  const int r = (colour >> 16) & 0xff, g = (colour >> 8) & 0xff, b = colour & 0xff;
  if (!pngtest::AllPixels(img, r, g, b)) {
    const unsigned char* p = img.At(img.width / 2, img.height / 2);
    std::printf("%s: not all %06lx (the centre is %02x%02x%02x)\n", argv[1], colour, p[0], p[1], p[2]);
    return 1;
  }
  std::printf("%s: %d x %d, all %06lx\n", argv[1], width, height, colour);
  return 0;
}
