#pragma once
// Turns a file name into texture pixels. The extension picks the decoder
// (PNG or BMP), the two letters before it pick a rule ("_H" height map,
// "_N" normal map, "_C" block warp), companion files replace channels, and
// the icon sheet receives its finishing. Also the raw cache of decoded
// pixels under "Cache/tex/".

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/textures/TextureImage.h"

// False when there is no result (a missing or unreadable picture, an
// unknown extension). Counts every decode in the load statistics. A
// picture whose decode DecodeAhead started takes that decode's result.
bool DecodeTexture(const char* name, TextureImage& out);

// Only the size DecodeTexture would give, from the picture's header: for a
// device that never shows the pixels. The same count in the statistics; a
// picture whose header reads but whose pixel data is damaged still has its
// size here.
bool DecodeTextureSize(const char* name, int32_t& width, int32_t& height);
// Whether decoding the picture writes files besides giving pixels (the icon
// sheet's developer dumps), so that it must be decoded in full.
bool DecodeWritesFiles(const char* name);

// Starts decoding the PNG and BMP pictures of these names (other names and
// the built-in cursor are passed over) on worker threads. Every file a
// decode reads (a bitmap's colour and alpha companions too) is read now, on
// the calling thread, since the package layer serves the main thread only;
// the workers decode from those bytes. A result is taken, and its messages
// said, when DecodeTexture asks for that name.
// Only the main thread calls these and DecodeTexture.
void DecodeAhead(const std::vector<std::string>& names);
// Waits for the decodes started ahead and not yet taken, and drops them.
void DropAheadDecodes();

inline constexpr const char* kCursorTextureName = "GUI/Cursor.BMP";
inline constexpr int kBuiltinCursorSide = 32;
inline constexpr const char* kIconSheetName = "GUI/Icons.PNG";
// The built-in 32 x 32 pointer, never read from a file.
void MakeBuiltinCursor(TextureImage& out);

// The heads pasted into the icon sheet come from the GUI renderer's portrait
// names and the story's speaker list. Until those are installed the sheet
// gets no heads.
struct IconSheetSources {
  // "Heads/" + name + ".png" for head i, or "" after the last one.
  std::function<std::string(int)> portraitImageName;
  // Whether head i is shown mirrored left to right.
  std::function<bool(int)> mirrorHead;
};
void SetIconSheetSources(IconSheetSources sources);
const IconSheetSources& GetIconSheetSources();
// Developer dumps of the finished sheet ("Out/Atlas.BMP", "Out/IconDump/").
void SetIconSheetDumps(bool on);

// ---- the texture cache ("CACHE_TEX")
bool TextureCacheEnabled();
// "Cache/tex/" + the name as given + ".tex".
std::string TextureCachePath(const std::string& name);
// The file holds u32 width, u32 height, then width x height x 4 bytes. A
// file whose length does not match what it claims, or that claims an
// unreasonable size, is refused.
bool ReadTextureCache(const std::string& name, TextureImage& out);
// Creates the folders of the path first.
bool WriteTextureCache(const std::string& name, const TextureImage& image);
