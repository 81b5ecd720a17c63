/*
 * Reads and writes surface bitmaps for tools beside the renderer. SurfaceSet holds the layers of
 * one named set and hands out pointers into them, while AssembleCloudTexture turns raw tiles and
 * joins them into one strip on disk. DecodeBmpRaw parses a bitmap by hand, and LoadTextureBmpRaw
 * uses it as a gate before the texture handler loads the file.
 */
#include "render/textures/SurfaceFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "render/textures/Texturehandler.h"

bool SurfaceSet::Load(const char* name) {
  if (mName == name) return false;
  mName = name;
  for (int i = 0; i < kSurfaceLayers; ++i) {
    const std::string path = std::string("Town/") + name + kSurfaceSuffixes[i];
    mFiles[i].Load(path.c_str(), true);
    // Borrowed from mFiles[i], so a pointer obtained from Pixels() must not be kept across a Load
    // of another name.
    mPixels[i] = mFiles[i].mPixels;
  }
  return true;
}

bool AssembleCloudTexture(const char* name, int tileCount) {
  constexpr int kQuarters = 4;
  BmpFile strip;
  strip.Allocate(kCloudTile * kQuarters, kCloudTile);
  std::memset(strip.mPixels, 0, size_t(strip.mRowBytes) * size_t(strip.mHeight));
  for (int i = 0; i < kQuarters; ++i) {
    // With a tileCount of 2 the quarters use tiles 0, 1, 1, 1.
    const std::string path = std::string("..\\Raw\\") + name + std::to_string(std::min(i, tileCount - 1)) + ".BMP";
    BmpFile tile;
    if (!tile.LoadFileOrder(path.c_str()) || tile.mWidth < kCloudTile || tile.mHeight < kCloudTile) continue;
    for (int r = 0; r < kCloudTile; ++r) {
      uint8_t* out = strip.mPixels + size_t(r) * size_t(strip.mRowBytes) + size_t(i) * kCloudTile * 3;
      for (int c = 0; c < kCloudTile; ++c) {
        // Output row r, column c comes from tile row c, column 511 - r, so a quarter's first pixel
        // is the tile's at row 0, column 511.
        const uint8_t* in = tile.mPixels + size_t(c) * size_t(tile.mRowBytes) + size_t(kCloudTile - 1 - r) * 3;
        std::memcpy(out + size_t(c) * 3, in, 3);
      }
    }
  }
  const std::string out = std::string("Clouds/") + name + ".BMP";
  CreatePathFolders(out);
  return strip.Save(out.c_str());
}

bool DecodeBmpRaw(const char* name, TextureImage& out) {
  FILE* f = PakFOpen(name, "rb");
  if (!f) return false;
  uint8_t header[kBmpHeaderSize];
  bool ok = PakFRead(header, 1, sizeof header, f) == sizeof header;
  int32_t w = 0, h = 0;
  if (ok) {
    std::memcpy(&w, header + 18, 4);
    std::memcpy(&h, header + 22, 4);
    // The 64-bit product can't overflow, and the cap of 2^26 pixels bounds the buffer sized from
    // these header values. A negative height is refused.
    ok = w > 0 && h > 0 && int64_t(w) * h <= int64_t(1) << 26;
  }
  std::vector<uint8_t> raw;
  if (ok) {
    raw.resize(size_t(w) * size_t(h) * 3);
    ok = PakFRead(raw.data(), 1, raw.size(), f) == raw.size();
  }
  PakFClose(f);
  if (!ok) return false;
  out.Allocate(w, h);
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
    const uint8_t* s = &raw[i * 3];
    uint8_t* d = &out.pixels[i * 4];
    if (s[0] > 249 && s[1] <= 5 && s[2] > 249) continue;  // the key: left transparent black
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 255;
  }
  return true;
}

int LoadTextureBmpRaw(const char* name) {
  Texturehandler* handler = Texturehandler::Get();
  if (!handler) return -1;
  // The raw read only vouches for the file: the handler's own decoder makes
  // the texture, so the number is a real texture id.
  TextureImage image;
  if (!DecodeBmpRaw(name, image)) return -1;
  return handler->LoadTexture(name, false);
}
