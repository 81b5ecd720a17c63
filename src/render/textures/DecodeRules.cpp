#include "render/textures/DecodeRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/PngFile.h"
#include "render/textures/IconNames.h"

namespace {

// Byte `k` of pixel i of a picture.
uint8_t ByteOf(const RawPicture& p, size_t i, int k) { return p.bytes[i * size_t(p.channels) + size_t(k)]; }

size_t PixelCount(const RawPicture& p) { return size_t(p.width) * size_t(p.height); }

// Pictures whose buffers are shorter than their size claims are treated as
// missing rather than read past their end.
bool Holds(const RawPicture& p, int minChannels) {
  return !p.Empty() && p.channels >= minChannels && p.bytes.size() >= PixelCount(p) * size_t(p.channels);
}

const RawPicture* Usable(const RawPicture* companion, const RawPicture& main) {
  return companion && Holds(*companion, 1) && companion->SameSize(main) ? companion : nullptr;
}

}  // namespace

uint8_t EncodeUnit(float f) {
  float v = (f + 1.0f) * 0.5f * 255.0f;
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 255.0f) return 255;
  return uint8_t(v);
}

TextureImage ApplyPlainRule(const RawPicture& pic, const Companions& comp) {
  TextureImage out;
  if (!Holds(pic, 3)) return out;
  out.Allocate(pic.width, pic.height);
  const RawPicture* cr = Usable(comp.r, pic);
  const RawPicture* cg = Usable(comp.g, pic);
  const RawPicture* cb = Usable(comp.b, pic);
  const RawPicture* ca = Usable(comp.a, pic);
  const size_t n = PixelCount(pic);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* o = &out.pixels[i * 4];
    o[0] = cr ? ByteOf(*cr, i, 0) : ByteOf(pic, i, 0);
    o[1] = cg ? ByteOf(*cg, i, 0) : ByteOf(pic, i, 1);
    o[2] = cb ? ByteOf(*cb, i, 0) : ByteOf(pic, i, 2);
    if (ca) {
      o[3] = ByteOf(*ca, i, 0);
    } else if (o[0] == 255 && o[1] == 0 && o[2] == 255) {
      o[0] = o[1] = o[2] = o[3] = 0;  // the colour key
    } else {
      o[3] = 255;
    }
  }
  return out;
}

TextureImage ApplyHeightMapRule(const RawPicture& pic, const RawPicture* alpha) {
  TextureImage out;
  if (!Holds(pic, 1)) return out;
  out.Allocate(pic.width, pic.height);
  const RawPicture* ca = Usable(alpha, pic);
  const long long n = (long long)PixelCount(pic);
  const long long w = pic.width;
  auto h = [&](long long i) {
    i %= n;
    if (i < 0) i += n;
    return int(ByteOf(pic, size_t(i), 0));
  };
  for (long long i = 0; i < n; ++i) {
    const int dx = h(i + 1) - h(i - 1);
    const int dy = h(i + w) - h(i - w);
    float x = -7.96875f * float(dx), y = -7.96875f * float(dy), z = 63.5009765625f;
    const float len = std::sqrt(x * x + y * y + z * z);
    x /= len, y /= len, z /= len;
    uint8_t* o = &out.pixels[size_t(i) * 4];
    o[0] = EncodeUnit(z);
    o[1] = EncodeUnit(y);
    o[2] = EncodeUnit(x);
    o[3] = ca ? ByteOf(*ca, size_t(i), 0) : uint8_t(h(i));
  }
  while (out.width > kMaxNormalMapWidth) HalveImage(out);
  return out;
}

void HeightMapSize(int32_t& width, int32_t& height) {
  while (width > kMaxNormalMapWidth) HalveSize(width, height);
}

TextureImage ApplyNormalMapRule(const RawPicture& pic, const RawPicture* alpha) {
  TextureImage out;
  if (!Holds(pic, 3)) return out;
  out.Allocate(pic.width, pic.height);
  const RawPicture* ca = Usable(alpha, pic);
  const size_t n = PixelCount(pic);
  for (size_t i = 0; i < n; ++i) {
    float x = float(ByteOf(pic, i, 0)) / 255.0f * 2.0f - 1.0f;
    float y = float(ByteOf(pic, i, 1)) / 255.0f * 2.0f - 1.0f;
    float z = 1.0f;
    const float m = std::max(std::fabs(x), std::fabs(y));
    if (m < 1e-9f) {
      x = y = 0.0f;
    } else {
      // Squeeze the square onto the unit disc.
      const float r = std::min(std::fabs(x), std::fabs(y)) / m;
      const float k = 1.0f / std::sqrt(r * r + 1.0f);
      x *= k;
      y *= k;
      z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    }
    uint8_t* o = &out.pixels[i * 4];
    o[0] = EncodeUnit(z);
    o[1] = EncodeUnit(y);
    o[2] = EncodeUnit(x);
    o[3] = ca ? ByteOf(*ca, i, 0) : ByteOf(pic, i, 2);
  }
  return out;
}

TextureImage ApplyBlockWarpRule(const RawPicture& pic) {
  TextureImage out;
  if (!Holds(pic, 3)) return out;
  const int W = pic.width, H = pic.height;
  out.Allocate(W, H);
  const double quarterPi = std::numbers::pi / 4, halfPi = std::numbers::pi / 2;
  const double sinQuarter = std::sin(quarterPi);
  for (int y = 0; y < H; ++y) {
    for (int c = 0; c < W; ++c) {
      const int block = c / H, u = c % H;
      unsigned sum[3] = {0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
          const double a = (u + 0.125 + t / 8.0) / H - 0.5;
          const double b = (y + 0.125 + s / 8.0) / H - 0.5 + 0.38671875;
          const double lon = std::atan2(a, 0.5);
          const double elev = std::atan2(b, std::sqrt(a * a + 0.25));
          const double col = H * (lon + quarterPi) / halfPi;
          const double row = H * (std::sin(elev) / sinQuarter + 1) / 2 - H * 0.19140625;
          const int sc = std::clamp(int(col), 0, H - 1);
          const int sr = std::clamp(int(row), 0, H - 1);
          const int sx = std::min(block * H + sc, W - 1);
          const size_t i = size_t(sr) * size_t(W) + size_t(sx);
          // Sampled with bytes 0 and 2 exchanged.
          sum[0] += ByteOf(pic, i, 2);
          sum[1] += ByteOf(pic, i, 1);
          sum[2] += ByteOf(pic, i, 0);
        }
      }
      uint8_t* o = out.At(c, y);
      o[0] = uint8_t(sum[0] >> 4);
      o[1] = uint8_t(sum[1] >> 4);
      o[2] = uint8_t(sum[2] >> 4);
      o[3] = 255;
    }
  }
  return out;
}

TextureImage PngToTexture(const RawPicture& png) {
  TextureImage out;
  if (!Holds(png, 3)) return out;
  out.Allocate(png.width, png.height);
  const size_t W = size_t(png.width), H = size_t(png.height), c = size_t(png.channels);
  // Row by row over plain pointers: the icon sheet alone is 16 million
  // pixels. The bottom row goes first and the bytes become blue, green, red,
  // alpha for three channels as for four, so that a picture saved without
  // alpha (grey, 16-bit or interlaced files from an image editor) shows the
  // colours and the way up of one saved with it.
  for (size_t y = 0; y < H; ++y) {
    const uint8_t* s = png.bytes.data() + (H - 1 - y) * W * c;
    uint8_t* o = out.pixels.data() + y * W * 4;
    if (c >= 4) {
      for (size_t x = 0; x < W; ++x, s += c, o += 4) PngReader::ToBgra(s, 4, o);
    } else {
      for (size_t x = 0; x < W; ++x, s += c, o += 4) PngReader::ToBgra(s, 3, o);
    }
  }
  return out;
}

void ApplyPngAlpha(TextureImage& image, const TextureImage& companion) {
  const size_t n = size_t(image.width) * size_t(image.height);
  if (image.Empty() || companion.Empty()) return;
  if (size_t(companion.width) * size_t(companion.height) < n) return;
  for (size_t i = 0; i < n; ++i) image.pixels[i * 4 + 3] = companion.pixels[i * 4];
}

void RotateColourBytes(TextureImage& image) {
  const size_t n = size_t(image.width) * size_t(image.height);
  for (size_t i = 0; i < n && !image.Empty(); ++i) {
    uint8_t* p = &image.pixels[i * 4];
    const uint8_t b0 = p[0];
    p[0] = p[1];
    p[1] = p[2];
    p[2] = b0;
  }
}

int IconCellSize(const TextureImage& sheet) { return sheet.width / kIconColumns; }

namespace {

// The buffer row of a cell's row j (j counted from the cell's top), or -1
// when the sheet has no such row.
int CellBufferRow(const TextureImage& sheet, int cell, int j) {
  const int s = IconCellSize(sheet);
  const int fromTop = (cell / kIconColumns) * s + j;
  const int y = sheet.height - 1 - fromTop;
  return y >= 0 && y < sheet.height ? y : -1;
}

}  // namespace

void ClearRightHalfOfCell(TextureImage& sheet, int cell) {
  const int s = IconCellSize(sheet);
  if (s <= 1 || sheet.Empty()) return;
  const int x0 = (cell % kIconColumns) * s;
  for (int j = 0; j < s; ++j) {
    const int y = CellBufferRow(sheet, cell, j);
    if (y < 0) continue;
    for (int cx = s / 2; cx < s; ++cx) {
      const int x = x0 + cx;
      if (x < 1 || x >= sheet.width) continue;
      uint8_t* p = sheet.At(x, y);
      const uint8_t* left = sheet.At(x - 1, y);
      p[0] = left[0];
      p[1] = left[1];
      p[2] = left[2];
      p[3] = 0;
    }
  }
}

void HeadPosition(int sheetWidth, int index, int& left, int& top) {
  left = sheetWidth + 1 - 16 + ((index % kHeadsPerRow) - kHeadsPerRow) * kHeadPitch;
  top = 1 + 16 + (index / kHeadsPerRow) * kHeadPitch;
}

void PasteHead(TextureImage& sheet, int index, int headWidth, int headHeight, const uint8_t* head,
               bool mirrored) {
  if (sheet.Empty() || !head || headWidth <= 0 || headHeight <= 0) return;
  int left, top;
  HeadPosition(sheet.width, index, left, top);
  for (int r = 0; r < headHeight; ++r) {
    const int fromTop = top + r;
    if (fromTop < 0 || fromTop >= sheet.height) continue;
    const int y = sheet.height - 1 - fromTop;
    for (int c = 0; c < headWidth; ++c) {
      const int x = left + c;
      if (x < 0 || x >= sheet.width) continue;
      const int sc = mirrored ? headWidth - 1 - c : c;
      const uint8_t* src = head + (size_t(r) * headWidth + sc) * 4;
      std::copy(src, src + 4, sheet.At(x, y));
    }
  }
}

void IconDumpPixels(const TextureImage& sheet, int cell, std::vector<uint8_t>& out) {
  const int s = IconCellSize(sheet);
  out.assign(size_t(std::max(s, 0)) * size_t(std::max(s, 0)) * 3, 0);
  if (s <= 0 || sheet.Empty()) return;
  const int x0 = (cell % kIconColumns) * s;
  // Output rows in buffer order: the cell's bottom row first.
  for (int k = 0; k < s; ++k) {
    const int y = CellBufferRow(sheet, cell, s - 1 - k);
    if (y < 0) continue;
    for (int cx = 0; cx < s; ++cx) {
      const int x = x0 + cx;
      if (x >= sheet.width) continue;
      const uint8_t* p = sheet.At(x, y);
      const int a = p[3], e = 255 - a;
      uint8_t* o = &out[(size_t(k) * s + cx) * 3];
      o[0] = uint8_t(std::max(p[0] * a / 256, e / 2));
      o[1] = uint8_t(std::max(p[1] * a / 256, e / 4));
      o[2] = uint8_t(p[2] * a / 256);
    }
  }
}
