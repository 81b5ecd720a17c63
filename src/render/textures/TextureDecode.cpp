// Interim decoder: only the built-in pointer until the picture readers and
// the package files are in the tree; every file gives no result, which the
// texture handler takes as an entry without texture.

#include "render/textures/TextureDecode.h"

#include <cstring>

#include "render/gfx/RenderStats.h"

namespace {
IconSheetSources gSheetSources;
bool gSheetDumps = false;
}  // namespace

void SetIconSheetSources(IconSheetSources sources) { gSheetSources = std::move(sources); }
void SetIconSheetDumps(bool on) { gSheetDumps = on; }

bool DecodeTexture(const char* name, TextureImage& out) {
  out = TextureImage{};
  if (!name) return false;
  RenderStats::Increment(RenderStats::IMAGE_DECODES);
  if (std::strcmp(name, kCursorTextureName) != 0) return false;
  MakeBuiltinCursor(out);
  return true;
}

bool TextureCacheEnabled() { return false; }
std::string TextureCachePath(const std::string& name) { return "Cache/tex/" + name + ".tex"; }
bool ReadTextureCache(const std::string&, TextureImage&) { return false; }
bool WriteTextureCache(const std::string&, const TextureImage&) { return false; }
