// check_png FILE WIDTH HEIGHT RRGGBB: exit 0 when the PNG has that size and
// every pixel is within 2 of the colour.
// check_png FILE WIDTH HEIGHT varied: exit 0 when the PNG has that size and
// shows a picture: at least 64 distinct colours, no one colour on more than
// half the pixels.
// check_png FILE WIDTH HEIGHT region X0 Y0 X1 Y1 RRGGBB MIN: exit 0 when the
// PNG has that size and at least MIN pixels of the rectangle from (X0, Y0)
// up to (X1, Y1) are within 24 of the colour in every channel: a line of
// text of that colour is drawn there.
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

int CheckRegion(const char* path, const pngtest::Image& img, char** args) {
  const int x0 = std::max(0, std::atoi(args[0])), y0 = std::max(0, std::atoi(args[1]));
  const int x1 = std::min(img.width, std::atoi(args[2])), y1 = std::min(img.height, std::atoi(args[3]));
  const unsigned long colour = std::strtoul(args[4], nullptr, 16);
  const long wanted = std::atol(args[5]);
  const int r = (colour >> 16) & 0xff, g = (colour >> 8) & 0xff, b = colour & 0xff;
  long found = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = img.At(x, y);
      found += std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24;
    }
  std::printf("%s: %ld pixels of %06lx in (%d, %d)-(%d, %d), %ld wanted\n", path, found, colour, x0, y0, x1, y1,
              wanted);
  return found >= wanted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool region = argc == 11 && std::strcmp(argv[4], "region") == 0;
  if (argc != 5 && !region) {
    std::printf("usage: check_png FILE WIDTH HEIGHT RRGGBB|varied|region X0 Y0 X1 Y1 RRGGBB MIN\n");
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
  if (region) return CheckRegion(argv[1], img, argv + 5);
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
