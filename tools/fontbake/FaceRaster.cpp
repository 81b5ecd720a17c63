/*
 * Opens font faces with FreeType and turns single characters into coverage bitmaps with their
 * placement and advance. RenderCrisp and RenderFine each set the face's size and then share
 * Render, which loads, optionally thickens and rasterises the glyph. Though const, they change the
 * size and glyph slot inside mFace, so one Face must not be used by two threads at once.
 */
#include "fontbake/FaceRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <cmath>
#include <stdexcept>

namespace fontbake {

FreeTypeLibrary::FreeTypeLibrary() {
  if (FT_Init_FreeType(&mLibrary) != 0) throw std::runtime_error("FreeType did not start");
  // The faces' own hinting instructions in both directions: small text then
  // gets whole-pixel stems. The same interpreter on every machine also keeps
  // the baked files identical from build to build.
  FT_UInt version = TT_INTERPRETER_VERSION_35;
  FT_Property_Set(mLibrary, "truetype", "interpreter-version", &version);
}

// This also destroys faces still open on the library, so each Face must be gone before it.
FreeTypeLibrary::~FreeTypeLibrary() { FT_Done_FreeType(mLibrary); }

Face::Face(const FreeTypeLibrary& library, const std::string& path) : mPath(path) {
  if (FT_New_Face(library.Get(), path.c_str(), 0, &mFace) != 0) throw std::runtime_error("cannot open face " + path);
}

Face::~Face() { FT_Done_Face(mFace); }

// Index 0 is the missing glyph, which the render methods would draw without an error.
bool Face::HasGlyph(int32_t code) const { return FT_Get_Char_Index(mFace, static_cast<FT_ULong>(code)) != 0; }

float Face::Descent() const { return -float(mFace->descender) / float(mFace->units_per_EM); }

Raster Face::RenderCrisp(int32_t code, int emPixels, float weight) const {
  if (FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(emPixels)) != 0)
    throw std::runtime_error("cannot size face " + mPath);
  return Render(code, FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP, float(emPixels), weight, false);
}

Raster Face::RenderFine(int32_t code, float emPixels, int factor, float weight) const {
  const float size = emPixels * float(factor);
  // At 72 dpi a point is a pixel, and sizes count in 64ths: 20.5 at factor 8 is 164 pixels, passed
  // as 10496.
  if (FT_Set_Char_Size(mFace, 0, std::lround(size * 64.0f), 72, 72) != 0)
    throw std::runtime_error("cannot size face " + mPath);
  Raster r = Render(code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, size, weight, true);
  // Only the advance is scaled back; the bitmap's size and placement stay in fine cells.
  r.mAdvance /= float(factor);
  return r;
}

Raster Face::Render(int32_t code, int loadFlags, float emPixels, float weight, bool linearAdvance) const {
  if (FT_Load_Char(mFace, static_cast<FT_ULong>(code), loadFlags) != 0)
    throw std::runtime_error("cannot load glyph " + std::to_string(code) + " of " + mPath);
  FT_GlyphSlot slot = mFace->glyph;
  // This must precede rendering, which replaces the outline with a bitmap. A weight of 0.02 at 50
  // pixels gives 64 units, one pixel; the advance stays as it was.
  if (weight != 0.0f && slot->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&slot->outline, std::lround(weight * emPixels * 64.0f));
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    throw std::runtime_error("cannot render glyph " + std::to_string(code) + " of " + mPath);

  Raster r;
  const FT_Bitmap& bitmap = slot->bitmap;
  r.mWidth = static_cast<int>(bitmap.width);
  r.mHeight = static_cast<int>(bitmap.rows);
  r.mLeft = slot->bitmap_left;
  r.mTop = slot->bitmap_top;
  // The next load overwrites the slot's bitmap, hence the copy, which also drops any row padding
  // included in pitch.
  r.mCoverage.resize(static_cast<size_t>(r.mWidth) * r.mHeight);
  for (int y = 0; y < r.mHeight; ++y)
    for (int x = 0; x < r.mWidth; ++x)
      r.mCoverage[static_cast<size_t>(y) * r.mWidth + x] = bitmap.buffer[y * bitmap.pitch + x];
  r.mAdvance = linearAdvance ? float(slot->linearHoriAdvance) / 65536.0f : float(slot->advance.x) / 64.0f;
  return r;
}

}  // namespace fontbake
