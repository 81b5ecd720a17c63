#pragma once
// The pixel rules of texture decoding, on pictures already read: companion
// channels and the colour key, height maps to normal maps, normal-map
// re-encoding, the block warp, PNG rows, and the icon sheet's finishing.

#include <cstdint>
#include <vector>

#include "render/textures/TextureImage.h"

// A picture as a reader gives it: `channels` bytes a pixel, rows in the
// reader's order.
struct RawPicture {
  int32_t width = 0;
  int32_t height = 0;
  int channels = 3;
  std::vector<uint8_t> bytes;

  bool Empty() const { return width <= 0 || height <= 0 || bytes.empty(); }
  bool SameSize(const RawPicture& other) const { return width == other.width && height == other.height; }
};

// Companion bitmaps; a null entry is one that is missing or of another size.
struct Companions {
  const RawPicture* r = nullptr;
  const RawPicture* g = nullptr;
  const RawPicture* b = nullptr;
  const RawPicture* a = nullptr;
};

// Of a unit-vector component: (f + 1) x 0.5 x 255, truncated, clamped.
uint8_t EncodeUnit(float f);

// The colour bytes from the picture or its channel companions; alpha from
// the "_A" companion, else 255 with magenta keyed out to 0, 0, 0, 0.
TextureImage ApplyPlainRule(const RawPicture& picture, const Companions& companions);
// Normals from the heights in byte 0 (the picture wraps), the height as
// alpha unless an "_A" companion gives it; at most 256 pixels wide.
TextureImage ApplyHeightMapRule(const RawPicture& picture, const RawPicture* alpha);
inline constexpr int kMaxNormalMapWidth = 256;
// The size ApplyHeightMapRule gives a picture of this size.
void HeightMapSize(int32_t& width, int32_t& height);
// Bytes 0 and 1 as x and y on the square, mapped onto the unit disc.
TextureImage ApplyNormalMapRule(const RawPicture& picture, const RawPicture* alpha);
// A row of square blocks, each warped by 16 samples a pixel.
TextureImage ApplyBlockWarpRule(const RawPicture& picture);

// PNG rows (top row first) as texture pixels, bottom-up as blue, green, red,
// alpha; three-byte pictures take alpha 255.
TextureImage PngToTexture(const RawPicture& png);
// Alpha of pixel i from byte 0 of the companion's pixel i, when the
// companion holds at least as many pixels.
void ApplyPngAlpha(TextureImage& image, const TextureImage& companion);
// New byte 0 = old byte 1, new byte 1 = old byte 2, new byte 2 = old byte 0.
void RotateColourBytes(TextureImage& image);

// ---- the icon sheet
inline constexpr int kTimerBackHalfCell = 354;
inline constexpr int kTimerFrontHalfCell = 355;
inline constexpr int kHeadPitch = 258;
inline constexpr int kHeadsPerRow = 6;

// The cell size of a sheet of 32 x 32 cells.
int IconCellSize(const TextureImage& sheet);
// The right half of a cell becomes transparent, each pixel taking the colour
// of the pixel to its left.
void ClearRightHalfOfCell(TextureImage& sheet, int cell);
// Where portrait head i goes, from the sheet's top-left corner.
void HeadPosition(int sheetWidth, int index, int& left, int& top);
// Copies a head (4-byte pixels, rows from the top) into the sheet at the
// place of head i, mirrored left to right when asked; clipped to the sheet.
void PasteHead(TextureImage& sheet, int index, int headWidth, int headHeight, const uint8_t* headPixels,
               bool mirrored);
// A cell as a 24-bit dump over a dark orange background: `out` receives
// s x s x 3 bytes in buffer row order.
void IconDumpPixels(const TextureImage& sheet, int cell, std::vector<uint8_t>& out);
