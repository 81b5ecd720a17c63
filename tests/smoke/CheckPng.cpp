// check_png FILE WIDTH HEIGHT RRGGBB: exit 0 when the PNG has that size and
// every pixel is within 2 of the colour; otherwise say what differs, exit 1.

#include <cstdio>
#include <cstdlib>

#include "../platform/PngTestRead.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::printf("usage: check_png FILE WIDTH HEIGHT RRGGBB\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
  const int r = (colour >> 16) & 0xff, g = (colour >> 8) & 0xff, b = colour & 0xff;
  pngtest::Image img;
  if (!pngtest::ReadPng(argv[1], img)) {
    std::printf("%s: missing or not a PNG\n", argv[1]);
    return 1;
  }
  if (img.width != width || img.height != height) {
    std::printf("%s: %d x %d, expected %d x %d\n", argv[1], img.width, img.height, width, height);
    return 1;
  }
  if (!pngtest::AllPixels(img, r, g, b)) {
    const unsigned char* p = img.At(img.width / 2, img.height / 2);
    std::printf("%s: not all %06lx (the centre is %02x%02x%02x)\n", argv[1], colour, p[0], p[1], p[2]);
    return 1;
  }
  std::printf("%s: %d x %d, all %06lx\n", argv[1], width, height, colour);
  return 0;
}
