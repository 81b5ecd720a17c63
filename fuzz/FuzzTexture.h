#pragma once
// The texture decoder over a fuzz input: the first byte picks the name's
// rule letter and whether the picture is also its own alpha companion, the
// rest is the picture file. Whatever decodes is a sane texture.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTempFile.h"
#include "core/files/PakFile.h"
#include "imaging/ImageLimits.h"
#include "render/textures/TextureDecode.h"

// The package layer reads loose files by their lower-case names.
inline std::string FuzzLowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// `companion` makes the alpha companion's name from the picture's.
template <typename CompanionName>
void FuzzDecodeTexture(const uint8_t* data, size_t size, const char* extension, bool rules,
                       CompanionName companion) {
  if (size == 0) return;
  static const char* const kRules[] = {"", "_H", "_N", "_C"};
  const std::string name = FuzzTempPath(rules ? kRules[data[0] & 3] : "") + extension;
  const std::string alpha = companion(name);
  PakManager::sDiskFallback = true;
  if (!FuzzWriteFile(FuzzLowerCase(name), data + 1, size - 1)) return;
  const bool withAlpha = data[0] & 4;
  if (withAlpha && !FuzzWriteFile(FuzzLowerCase(alpha), data + 1, size - 1)) return;
  TextureImage image;
  if (DecodeTexture(name.c_str(), image)) {
    FUZZ_CHECK(ImageSizeAllowed(image.width, image.height));
    FUZZ_CHECK(image.pixels.size() == size_t(image.width) * size_t(image.height) * 4);
  } else {
    FUZZ_CHECK(image.Empty());
  }
  std::remove(FuzzLowerCase(name).c_str());
  if (withAlpha) std::remove(FuzzLowerCase(alpha).c_str());
}
