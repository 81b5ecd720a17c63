// The mouse pointer, held by the program rather than read from a file.

#include <cstring>

#include "render/textures/TextureDecode.h"

namespace {

// Top row first; 'X' outline, 'o' fill, anything else transparent.
constexpr const char* kPointer[] = {
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooooooX",
    "XooooooooooX",
    "XoooooooXXXXX",
    "XoooXoooX",
    "XooX XoooX",
    "XoX  XoooX",
    "XX    XoooX",
    "X     XoooX",
    "       XoooX",
    "       XoooX",
    "        XXX",
};

}  // namespace

void MakeBuiltinCursor(TextureImage& out) {
  constexpr int kSide = kBuiltinCursorSide;
  out.Allocate(kSide, kSide);
  const int rows = int(sizeof kPointer / sizeof kPointer[0]);
  for (int r = 0; r < rows; ++r) {
    const int y = kSide - 1 - r;  // buffer rows run bottom-up
    const int len = int(std::strlen(kPointer[r]));
    for (int x = 0; x < len && x < kSide; ++x) {
      uint8_t* p = out.At(x, y);
      if (kPointer[r][x] == 'X') {
        p[0] = p[1] = p[2] = 0x10, p[3] = 255;
      } else if (kPointer[r][x] == 'o') {
        p[0] = p[1] = p[2] = 0xF0, p[3] = 255;
      }
    }
  }
}
