#pragma once
// The crew face code's own raster: 32-bit pixels (byte 3 alpha) with a
// placement (mX, mY) used when it is composited onto another image. Layers,
// portraits, atlas tiles, the atlas and the 256 x 1 tint palettes are all
// FaceImages. Which of bytes 0 and 2 is red depends on the stage: a loaded
// 4-channel PNG is blue, green, red, alpha; the composer swaps to red first.

#include <cstdint>
#include <cstdio>
#include <string>

namespace gfx {
class Texture;
}

// Set only while the composer builds the hair palette: it picks the
// highlight rule of MakeShadePalette.
extern bool gShadePaletteMode;

// Byte-wise (A x (255 - t) + B x t) >> 8, t taken modulo 256.
uint32_t LerpArgb(int32_t t, uint32_t a, uint32_t b);

class FaceImage {
 public:
  FaceImage() = default;
  ~FaceImage();
  FaceImage(const FaceImage&) = delete;
  FaceImage& operator=(const FaceImage&) = delete;

  // A different size frees the pixels and allocates an uncleared block; a
  // same-size call keeps everything. False (and no pixels, size 0) when the
  // block cannot be had: every caller checks.
  bool Resize(int32_t width, int32_t height);
  // All bytes zero.
  void Clear();
  // Size, position and pixels of the source; false when the resize failed.
  bool CopyFrom(const FaceImage& source);

  // A PNG through the package lookup, pixels as (b, g, r, a) in memory;
  // files without alpha give alpha 255. A file that cannot be read leaves
  // the image as it was.
  void LoadPng(const char* path);
  // The same from a stream the caller opened; it is closed here.
  void LoadPngStream(FILE* file);

  void SwapRedBlue();
  void FlipHorizontal();
  void FlipVertical();
  // Copies a w x h block of the source at (sx, sy) to (dx, dy), clipped to
  // both images.
  void CopyRect(const FaceImage& source, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t dx,
                int32_t dy);
  // Over-compositing of the source placed at its (mX, mY), clipped.
  void Composite(const FaceImage& source);
  // Colour product with the source at its (mX, mY) where both are visible.
  void Multiply(const FaceImage& source);
  void ScaleAlpha(float factor);
  void MultiplyByPalette(const FaceImage& palette);
  void GradientMap(const FaceImage& palette);
  // Bilinear sample; positions outside give the edge colours.
  uint32_t Sample(float x, float y) const;
  // The image and its box-filtered halvings into every level of the texture;
  // the pixel block holds the last level afterwards.
  void UploadToTexture(gfx::Texture* texture);
  // Cuts the image down to the box of its visible pixels, moving its
  // position so that compositing it gives the same picture.
  void TrimTransparent();
  // A 3 x 3 weighted average over visible neighbours (asset tools).
  void Bleed();

  void MakeShadePalette(uint32_t colour);
  void MakeTwoStopPalette(uint32_t c1, uint32_t c2);
  void MakeThreeStopPalette(uint32_t c1, uint32_t c2, uint32_t c3);
  void MakeRoboPalette(uint32_t c1, uint32_t c2, uint32_t c3);
  // Needs a palette of 256 entries already; otherwise nothing happens.
  void BlendSynthPalette(float amount, float hue);

  uint32_t& At(int32_t x, int32_t y) { return mPixels[int64_t(y) * mWidth + x]; }
  uint32_t At(int32_t x, int32_t y) const { return mPixels[int64_t(y) * mWidth + x]; }
  bool HasPixels() const { return mPixels != nullptr; }

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mCount = 0;
  uint32_t* mPixels = nullptr;
  std::string mName;

 private:
  // Palette builders size the image to 256 x 1; false when that failed.
  bool BeginPalette();
  void EndPalette();
};

// Halves the image by 2 x 2 box filtering in place until it is the given
// square size and copies that level into out; the source pixels are spent.
// False when no level matched.
bool ShrinkByHalving(FaceImage& image, int32_t size, FaceImage& out);
