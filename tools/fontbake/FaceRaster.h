#pragma once
// Glyph outlines of one font face, rasterised through FreeType.

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace fontbake {

class FreeTypeLibrary {
 public:
  FreeTypeLibrary();
  ~FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_LibraryRec_* Get() const { return mLibrary; }

 private:
  FT_LibraryRec_* mLibrary = nullptr;
};

// A rasterised glyph: coverage rows from the top; left and top place the
// bitmap's top-left corner relative to the pen on the baseline (y up).
struct Raster {
  int mWidth = 0;
  int mHeight = 0;
  int mLeft = 0;
  int mTop = 0;
  std::vector<uint8_t> mCoverage;
  float mAdvance = 0.0f;  // pixels at the requested size
};

class Face {
 public:
  // Throws std::runtime_error when the file cannot be opened as a face.
  Face(const FreeTypeLibrary& library, const std::string& path);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool HasGlyph(int32_t code) const;
  // Descender below the baseline, as a fraction of the em (positive).
  float Descent() const;

  // Grid-fitted at a whole-pixel em, for glyphs drawn at their own size.
  // `weight` widens (or, negative, thins) every stroke by that fraction of
  // the em.
  Raster RenderCrisp(int32_t code, int emPixels, float weight) const;
  // Unhinted at `factor` times the em, for distance fields; the advance is
  // given at the em itself.
  Raster RenderFine(int32_t code, float emPixels, int factor, float weight) const;

 private:
  Raster Render(int32_t code, int loadFlags, float emPixels, float weight, bool linearAdvance) const;

  FT_FaceRec_* mFace = nullptr;
  std::string mPath;
};

}  // namespace fontbake
