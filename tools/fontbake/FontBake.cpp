// fontbake --faces DIR --out DIR
// Bakes the game's glyph fonts from TrueType faces.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "fontbake/Bake.h"

// Exit code 2 means bad arguments, 1 a failure while creating the folder or baking, and 0 success.
int main(int argc, char** argv) {
  std::string faces, out;
  for (int i = 1; i < argc; ++i) {
    // An option in last place has no value to take and falls through to the usage message; a
    // repeated option keeps its last value.
    if (std::strcmp(argv[i], "--faces") == 0 && i + 1 < argc) {
      faces = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: fontbake --faces DIR --out DIR\n");
      return 2;
    }
  }
  if (faces.empty() || out.empty()) {
    std::fprintf(stderr, "usage: fontbake --faces DIR --out DIR\n");
    return 2;
  }
  try {
    // An existing folder is accepted; a failure throws and ends in the catch below.
    std::filesystem::create_directories(out);
    const fontbake::BakeResult result = fontbake::BakeFonts(faces, out);
    std::printf("fontbake: %d glyphs, texture %d x %d, in %s\n", result.mGlyphs, result.mAtlasWidth,
                result.mAtlasHeight, out.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontbake: %s\n", e.what());
    return 1;
  }
  return 0;
}
