/*
 * Does the pixel work behind the face pictures: loading, placing and blending layers, colouring
 * through palettes, sampling, shrinking and uploading. An image owns one malloc block of 32-bit
 * pixels, row by row with alpha in the top byte, and its count is width times height, or 0 without
 * a block. Loaded pictures hold blue in the lowest byte while palettes hold red there, so callers
 * must bring both to one order before mixing them. The blends honour the source's position,
 * whereas CopyRect takes explicit coordinates. Halving for a shrink or an upload overwrites the
 * source pixels, so such a call comes last or works on a copy.
 */
#include "imaging/faces/FaceImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/files/PakFile.h"
#include "imaging/PngFile.h"
#include "platform/gfx/Device.h"

// Chooses how MakeShadePalette finds its highlight: by the colour's green when set, else by a
// fixed amount.
bool gShadePaletteMode = false;

namespace {

uint32_t ByteOf(uint32_t c, int k) { return (c >> (8 * k)) & 0xFF; }

// Darkens each byte, the middle ones most in proportion to white: 255 gives 254, 128 gives 64.
// Alpha is squared too, which EndPalette later covers.
uint32_t Square(uint32_t c) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t b = ByteOf(c, k);
    out |= ((b * b) >> 8) << (8 * k);
  }
  return out;
}

// Constants are 0xAARRGGBB; palettes keep red in byte 0 (the composer's order).
uint32_t ToRgbaOrder(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

}  // namespace

// Blends from a at t = 0 towards b at t = 255. The weights sum to 255 but the shift divides by
// 256, so blending equal bytes loses one: 100 gives 99. Only the low byte of t counts, so 256
// would act as 0.
uint32_t LerpArgb(int32_t t, uint32_t a, uint32_t b) {
  t &= 0xFF;
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t v = (ByteOf(a, k) * uint32_t(255 - t) + ByteOf(b, k) * uint32_t(t)) >> 8;
    out |= v << (8 * k);
  }
  return out;
}

FaceImage::~FaceImage() { std::free(mPixels); }

// Gives the image a block of the asked size. An unchanged size keeps the pixels; a new size loses
// them and leaves the new ones unset, so callers clear or fill them. A zero side empties the image
// and counts as success.
bool FaceImage::Resize(int32_t width, int32_t height) {
  if (width == mWidth && height == mHeight && (mPixels || mCount == 0)) return true;
  std::free(mPixels);
  mPixels = nullptr;
  mWidth = mHeight = mCount = 0;
  if (width <= 0 || height <= 0) return width == 0 || height == 0;
  const int64_t count = int64_t(width) * height;
  // Keeps the byte size, four per pixel, within a signed 32-bit integer.
  if (count > INT32_MAX / 4) return false;
  mPixels = static_cast<uint32_t*>(std::malloc(size_t(count) * 4));
  if (!mPixels) return false;
  mWidth = width;
  mHeight = height;
  mCount = int32_t(count);
  return true;
}

void FaceImage::Clear() {
  if (mPixels) std::memset(mPixels, 0, size_t(mCount) * 4);
}

bool FaceImage::CopyFrom(const FaceImage& source) {
  if (!Resize(source.mWidth, source.mHeight)) return false;
  if (mCount) std::memcpy(mPixels, source.mPixels, size_t(mCount) * 4);
  // Resize leaves the position alone, so it is copied separately.
  mX = source.mX;
  mY = source.mY;
  return true;
}

void FaceImage::LoadPng(const char* path) { LoadPngStream(PakFOpen(path, "rb")); }

// Takes over the stream and closes it on success and failure alike. A null stream or an unreadable
// picture leaves the image as it was, so callers test HasPixels on a fresh image.
void FaceImage::LoadPngStream(FILE* file) {
  if (!file) return;
  uint32_t width = 0, height = 0;
  if (PngReader::Init(file, &width, &height) != 0) {
    PakFClose(file);
    return;
  }
  uint8_t r, g, b;
  PngReader::GetBackground(&r, &g, &b);
  int channels = 0;
  uint32_t rowBytes = 0;
  const uint8_t* rows = PngReader::GetImage(2.2, &channels, &rowBytes);
  if (!rows || (channels != 3 && channels != 4)) {
    if (rows) PngReader::Cleanup(true);
    PakFClose(file);
    return;
  }
  if (Resize(int32_t(width), int32_t(height))) {
    for (uint32_t y = 0; y < height; ++y) {
      // Rows are stepped by the reader's own row size, which need not be width times channels.
      const uint8_t* row = rows + size_t(y) * rowBytes;
      uint32_t* out = mPixels + size_t(y) * width;
      for (uint32_t x = 0; x < width; ++x) {
        uint8_t p[4];
        PngReader::ToBgra(row + size_t(x) * channels, channels, p);
        out[x] = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
      }
    }
  }
  PngReader::Cleanup(true);
  PakFClose(file);
}

// The exchange is its own inverse: a second call restores the first order.
void FaceImage::SwapRedBlue() {
  for (int32_t i = 0; i < mCount; ++i) mPixels[i] = ToRgbaOrder(mPixels[i]);
}

void FaceImage::FlipHorizontal() {
  for (int32_t y = 0; y < mHeight; ++y)
    for (int32_t x = 0; x < mWidth / 2; ++x) std::swap(At(x, y), At(mWidth - 1 - x, y));
}

// Rows are swapped in pairs up to the middle, so an odd height leaves its middle row in place.
void FaceImage::FlipVertical() {
  for (int32_t y = 0; y < mHeight / 2; ++y)
    std::swap_ranges(&At(0, y), &At(0, y) + mWidth, &At(0, mHeight - 1 - y));
}

// Copies pixels as they are, alpha included, without blending. Coordinates outside either image
// are skipped one by one, so the rectangle may overhang and the target keeps its pixels there.
void FaceImage::CopyRect(const FaceImage& source, int32_t w, int32_t h, int32_t sx, int32_t sy,
                         int32_t dx, int32_t dy) {
  if (!mPixels || !source.mPixels) return;
  for (int32_t i = 0; i < h; ++i) {
    const int32_t ty = dy + i, fy = sy + i;
    if (ty < 0 || ty >= mHeight || fy < 0 || fy >= source.mHeight) continue;
    for (int32_t j = 0; j < w; ++j) {
      const int32_t tx = dx + j, fx = sx + j;
      if (tx < 0 || tx >= mWidth || fx < 0 || fx >= source.mWidth) continue;
      At(tx, ty) = source.At(fx, fy);
    }
  }
}

namespace {

// Calls fn(destination pixel, source pixel) over the overlap of the source
// placed at its position.
template <class Fn>
void ForOverlap(FaceImage& d, const FaceImage& s, Fn fn) {
  if (!d.mPixels || !s.mPixels) return;
  // Clips to both images: a source 50 wide at mX = -10 covers target columns 0 to 39 and is read
  // from its columns 10 to 49.
  const int32_t y0 = std::max(s.mY, 0), y1 = std::min(d.mHeight, s.mHeight + s.mY);
  const int32_t x0 = std::max(s.mX, 0), x1 = std::min(d.mWidth, s.mWidth + s.mX);
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* dst = &d.At(0, y);
    const uint32_t* src = s.mPixels + int64_t(y - s.mY) * s.mWidth;
    for (int32_t x = x0; x < x1; ++x) fn(dst[x], src[x - s.mX]);
  }
}

}  // namespace

// Lays the source over this image at the source's position. A clear source pixel changes nothing,
// and a clear target pixel takes the source unchanged.
void FaceImage::Composite(const FaceImage& source) {
  ForOverlap(*this, source, [](uint32_t& dst, uint32_t src) {
    const uint32_t h = src >> 24;
    if (h == 0) return;
    const uint32_t l = dst >> 24;
    if (l == 0) {
      dst = src;
      return;
    }
    // The weight of what shows through. Source alpha 128 over 255 gives m = 126 and o = 254, so
    // colours 200 over 100 become 150. As h is above 0 here, o cannot be 0.
    const uint32_t m = ((255 - h) * l) >> 8;
    const uint32_t o = h + m;
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
      out |= std::min(255u, (ByteOf(src, k) * h + ByteOf(dst, k) * m) / o) << (8 * k);
    out |= std::min(255u, l + (((255 - l) * h) >> 8)) << 24;
    dst = out;
  });
}

// Darkens the target by the source's colour and keeps the target's alpha. The source's alpha is
// just a switch, not a strength; even white lowers 255 to 254.
void FaceImage::Multiply(const FaceImage& source) {
  ForOverlap(*this, source, [](uint32_t& dst, uint32_t src) {
    if ((src >> 24) == 0 || (dst >> 24) == 0) return;
    uint32_t out = dst & 0xFF000000u;
    for (int k = 0; k < 3; ++k) out |= ((ByteOf(src, k) * ByteOf(dst, k)) >> 8) << (8 * k);
    dst = out;
  });
}

void FaceImage::ScaleAlpha(float factor) {
  // A factor of 0.5 becomes 128 and turns alpha 255 into 127. A factor of 1 is clamped from 256 to
  // 255, so 255 still drops to 254.
  const int32_t b = std::clamp(Trunc(double(factor) * 256.0), 0, 255);
  for (int32_t i = 0; i < mCount; ++i)
    mPixels[i] = (mPixels[i] & 0xFFFFFFu) | (((uint32_t(b) * (mPixels[i] >> 24)) >> 8) << 24);
}

// Tints each pixel by the palette entry that its green byte selects. Green sits in the same place
// in both colour orders, so the index does not depend on them. A palette under 256 entries changes
// nothing.
void FaceImage::MultiplyByPalette(const FaceImage& palette) {
  if (palette.mCount < 256) return;
  for (int32_t i = 0; i < mCount; ++i) {
    const uint32_t p = mPixels[i];
    const uint32_t c = palette.mPixels[ByteOf(p, 1)];
    uint32_t out = p & 0xFF000000u;
    for (int k = 0; k < 3; ++k) out |= ((ByteOf(p, k) * ByteOf(c, k)) >> 8) << (8 * k);
    mPixels[i] = out;
  }
}

// Looks up by green like MultiplyByPalette, but the entry replaces the colour instead of scaling
// it; alpha stays.
void FaceImage::GradientMap(const FaceImage& palette) {
  if (palette.mCount < 256) return;
  for (int32_t i = 0; i < mCount; ++i) {
    const uint32_t p = mPixels[i];
    mPixels[i] = (p & 0xFF000000u) | (palette.mPixels[ByteOf(p, 1)] & 0xFFFFFFu);
  }
}

// Reads between pixels, with x and y in pixels: at x = 1.25, values 100 and 200 in columns 1 and 2
// give 125. Past the right or bottom edge both neighbours are the last pixel, so the edge colour
// repeats.
uint32_t FaceImage::Sample(float x, float y) const {
  if (!mPixels) return 0;
  int32_t fx = int32_t(x), fy = int32_t(y);
  const float ax = x - float(fx), ay = y - float(fy);
  fx = std::clamp(fx, 0, mWidth - 1);
  fy = std::clamp(fy, 0, mHeight - 1);
  const int32_t nx = std::min(fx + 1, mWidth - 1), ny = std::min(fy + 1, mHeight - 1);
  const uint32_t p00 = At(fx, fy), p10 = At(nx, fy), p01 = At(fx, ny), p11 = At(nx, ny);
  // Any blend of four equal pixels is that pixel.
  if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const float v = (1 - ay) * ((1 - ax) * float(ByteOf(p00, k)) + ax * float(ByteOf(p10, k))) +
                    ay * ((1 - ax) * float(ByteOf(p01, k)) + ax * float(ByteOf(p11, k)));
    out |= uint32_t(std::clamp(int32_t(v), 0, 255)) << (8 * k);
  }
  return out;
}

namespace {

// One 2 x 2 box halving of a w x h level held at the start of the block,
// written over the block's start.
void HalveInPlace(uint32_t* pixels, int32_t w, int32_t h) {
  const int32_t nw = std::max(1, w >> 1), nh = std::max(1, h >> 1);
  for (int32_t y = 0; y < nh; ++y)
    for (int32_t x = 0; x < nw; ++x) {
      // The limits matter once a side is 1: both reads then hit the same pixel. With an odd side
      // above 1 the last column or row is dropped, so 5 becomes 2.
      const int32_t x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int32_t y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      const uint32_t a = pixels[y0 * w + x0], b = pixels[y0 * w + x1], c = pixels[y1 * w + x0],
                     d = pixels[y1 * w + x1];
      uint32_t out = 0;
      for (int k = 0; k < 4; ++k)
        out |= ((ByteOf(a, k) + ByteOf(b, k) + ByteOf(c, k) + ByteOf(d, k)) >> 2) << (8 * k);
      pixels[y * nw + x] = out;  // rows read later lie at or after this one
    }
}

}  // namespace

// Fills the texture's levels from the largest down, halving the pixels in place after each. The
// image's width and height stay as they were although its pixels are spent, so it must be refilled
// before further use.
void FaceImage::UploadToTexture(gfx::Texture* texture) {
  if (!texture || !mPixels) return;
  const int n = texture->Levels();
  int32_t w = mWidth, h = mHeight;
  for (int i = 0; i < n; ++i) {
    gfx::LockedRect rect = texture->Lock(i);
    if (rect.bits) {
      // One copy for the whole level works only when its rows have no padding, hence the pitch
      // test.
      if (rect.pitch == w * 4) std::memcpy(rect.bits, mPixels, size_t(w) * h * 4);
      texture->Unlock(i);
    }
    if (w <= 1 && h <= 1) break;
    HalveInPlace(mPixels, w, h);
    w = std::max(1, w >> 1);
    h = std::max(1, h >> 1);
  }
}

void FaceImage::TrimTransparent() {
  if (!mPixels) return;
  // Starts as an inverted box that the first visible pixel sets; x1 still at -1 afterwards means
  // none was found, and the image is emptied.
  int32_t x0 = mWidth, y0 = mHeight, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < mHeight; ++y)
    for (int32_t x = 0; x < mWidth; ++x)
      if (At(x, y) >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    Resize(0, 0);
    return;
  }
  if (x0 == 0 && y0 == 0 && x1 == mWidth - 1 && y1 == mHeight - 1) return;
  FaceImage box;
  if (!box.Resize(x1 - x0 + 1, y1 - y0 + 1)) return;
  for (int32_t y = y0; y <= y1; ++y) std::memcpy(&box.At(0, y - y0), &At(x0, y), size_t(box.mWidth) * 4);
  // The position moves with the cut: mX = 10 with 5 clear columns on the left becomes 15, so a
  // later Composite puts the picture in the same place.
  const int32_t px = mX + x0, py = mY + y0;
  // After the swap the temporary holds the old block and frees it on leaving.
  std::swap(mPixels, box.mPixels);
  mWidth = box.mWidth;
  mHeight = box.mHeight;
  mCount = box.mCount;
  mX = px;
  mY = py;
}

// Replaces each inner pixel by the weighted mean of the visible ones among itself and its eight
// neighbours, alpha included. The outermost rows and columns stay as they are.
void FaceImage::Bleed() {
  if (!mPixels || mWidth < 3 || mHeight < 3) return;
  // Results go to the copy while reads stay on the old pixels; otherwise colour would spread
  // further than one pixel in a pass.
  std::vector<uint32_t> copy(mPixels, mPixels + mCount);
  static const int kDx[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
  static const int kDy[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};
  static const int kW[9] = {8, 6, 4, 6, 4, 6, 4, 6, 4};
  for (int32_t y = 1; y < mHeight - 1; ++y)
    for (int32_t x = 1; x < mWidth - 1; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0}, weights = 0;
      for (int k = 0; k < 9; ++k) {
        const uint32_t p = At(x + kDx[k], y + kDy[k]);
        if ((p >> 24) == 0) continue;
        for (int c = 0; c < 4; ++c) sum[c] += uint32_t(kW[k]) * ByteOf(p, c);
        weights += uint32_t(kW[k]);
      }
      if (!weights) continue;
      uint32_t out = 0;
      // Divided by the weights of visible pixels alone: a clear pixel with one visible side
      // neighbour of alpha 255 gets 6 x 255 / 6, its full colour and alpha.
      for (int c = 0; c < 4; ++c) out |= (sum[c] / weights) << (8 * c);
      copy[size_t(y) * mWidth + x] = out;
    }
  std::memcpy(mPixels, copy.data(), copy.size() * 4);
}

// Leaves 256 x 1 pixels with old or unset contents, so each maker must write all the entries.
bool FaceImage::BeginPalette() { return (mWidth == 256 && mHeight == 1) || Resize(256, 1); }

// Restores full alpha, which LerpArgb and Square have lowered.
void FaceImage::EndPalette() {
  for (int32_t i = 0; i < mCount; ++i) mPixels[i] |= 0xFF000000u;
}

// Runs from a squared, darker shade at 0 through the colour near the middle to a highlight at 255.
void FaceImage::MakeShadePalette(uint32_t colour) {
  if (!BeginPalette()) return;
  const uint32_t c = ToRgbaOrder(colour);
  const uint32_t d = Square(c);
  // The highlight's share of white. With the mode set, green 100 gives 150, and 170 or more gives
  // 255.
  const int32_t u = gShadePaletteMode ? std::min(255, Trunc(1.5 * double(ByteOf(c, 1)))) : 190;
  const uint32_t hi = LerpArgb(u, c, 0xFFFFFFFFu);
  for (int i = 0; i < 128; ++i) mPixels[i] = LerpArgb(2 * i, d, c);
  for (int i = 128; i < 256; ++i) {
    const double f = (2.0 * i - 256.0) / 255.0;
    // The square holds the highlight back: entry 192 blends by 64 where a straight ramp would give
    // 128.
    mPixels[i] = LerpArgb(Trunc(255.0 * f * f), c, hi);
  }
  EndPalette();
}

void FaceImage::MakeTwoStopPalette(uint32_t c1, uint32_t c2) {
  if (!BeginPalette()) return;
  const uint32_t a = ToRgbaOrder(c1), b = ToRgbaOrder(c2), d = Square(a);
  // The dark part takes three quarters of the palette. Entry 191 gives 254; entry 192 would give
  // 256, which LerpArgb would wrap to 0.
  for (int i = 0; i < 192; ++i) mPixels[i] = LerpArgb(int32_t(std::floor(4.0 * i / 3.0)), d, a);
  for (int i = 192; i < 256; ++i)
    mPixels[i] = LerpArgb(Trunc(255.0 * std::pow((4.0 * i - 768.0) / 255.0, 4.0)), a, b);
  EndPalette();
}

void FaceImage::MakeThreeStopPalette(uint32_t c1, uint32_t c2, uint32_t c3) {
  if (!BeginPalette()) return;
  const uint32_t a = ToRgbaOrder(c1), b = ToRgbaOrder(c2), c = ToRgbaOrder(c3);
  for (int i = 0; i < 128; ++i) mPixels[i] = LerpArgb(2 * i, a, b);
  // The power of 1.5 delays the third colour: entry 192 blends by 90 instead of 128.
  for (int i = 128; i < 256; ++i)
    mPixels[i] = LerpArgb(Trunc(255.0 * std::pow((2.0 * i - 256.0) / 255.0, 1.5)), b, c);
  EndPalette();
}

void FaceImage::MakeRoboPalette(uint32_t c1, uint32_t c2, uint32_t c3) {
  if (!BeginPalette()) return;
  const uint32_t a = ToRgbaOrder(c1), b = ToRgbaOrder(c2), c = ToRgbaOrder(c3);
  for (int i = 0; i < 256; ++i) {
    const uint32_t e = i < 128 ? LerpArgb(2 * i, a, b) : LerpArgb(2 * i - 256, b, c);
    uint32_t out = e & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
      // Squeezes each byte into 208 to 255, leaving a faint tint. The next step scales it by the
      // entry number, so the palette runs from black to nearly white.
      const uint32_t v = std::min(255u, (ByteOf(e, k) * 48 + 53248) >> 8);
      out |= ((v * uint32_t(i)) >> 8) << (8 * k);
    }
    mPixels[i] = out;
  }
  EndPalette();
}

// Mixes a fixed three-colour ramp into a palette already made, so it must follow one of the
// makers. The hue moves the ramp's colours towards white, and the amount sets its share.
void FaceImage::BlendSynthPalette(float amount, float hue) {
  if (mCount != 256) return;
  const int32_t k = std::clamp(Trunc(double(hue) * 256.0), 0, 255);
  const uint32_t w0 = 0x00FFFFFFu;
  const uint32_t k1 = LerpArgb(k, ToRgbaOrder(0xFF646E78u), w0);
  const uint32_t k2 = LerpArgb(k, ToRgbaOrder(0xFF1A2521u), w0);
  const uint32_t k3 = LerpArgb(k, ToRgbaOrder(0xFFDBF1E2u), w0);
  // The amount must stay within 0 to 1: 0.5 gives 127, but 1.1 would give 280 and wrap to 24.
  const uint32_t a = uint32_t(Trunc(double(amount) * 255.0)) & 0xFF;
  for (int i = 0; i < 256; ++i) {
    const uint32_t g = i < 128 ? LerpArgb(2 * i, k2, k1)
                               : LerpArgb(Trunc(255.0 * std::pow((2.0 * i - 256.0) / 255.0, 1.5)), k1, k3);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
      out |= ((ByteOf(mPixels[i], c) * (255 - a) + ByteOf(g, c) * a) >> 8) << (8 * c);
    mPixels[i] = out | 0xFF000000u;
  }
}

// Halves until both sides equal the size: 512 reaches 128 after two steps, while 300 goes to 150
// and 75 and fails. The source is spent even on failure, and out must be another image, since
// resizing it can free its block.
bool ShrinkByHalving(FaceImage& image, int32_t size, FaceImage& out) {
  if (!image.mPixels) return false;
  int32_t w = image.mWidth, h = image.mHeight;
  for (int level = 0; level <= 9; ++level) {
    if (w == size && h == size) {
      if (!out.Resize(size, size)) return false;
      std::memcpy(out.mPixels, image.mPixels, size_t(size) * size * 4);
      return true;
    }
    HalveInPlace(image.mPixels, w, h);
    w = std::max(1, w >> 1);
    h = std::max(1, h >> 1);
  }
  return false;
}
