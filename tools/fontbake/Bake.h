#pragma once
// Bakes the 13 glyph fonts and their shared texture from font faces.

#include <string>

namespace fontbake {

struct BakeResult {
  int mGlyphs = 0;
  int mAtlasWidth = 0;
  int mAtlasHeight = 0;
};

// Reads the faces from `faceFolder`, writes Normal0.Fnt .. Normal12.Fnt,
// Normal.bmp (colour) and Normal_A.BMP (alpha, the texture loader's alpha
// companion) into `outFolder`. Throws std::runtime_error on failure.
BakeResult BakeFonts(const std::string& faceFolder, const std::string& outFolder);

}  // namespace fontbake
