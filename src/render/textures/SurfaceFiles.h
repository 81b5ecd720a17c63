#pragma once
// Developer loaders that stand beside the renderer: a painted surface set
// read back by name, a cloud texture assembled from raw tiles, and a raw
// bitmap loaded for a texture slot. Nothing in the running game calls them.

#include <string>

#include "imaging/BmpFile.h"
#include "render/textures/SurfacePainter.h"
#include "render/textures/TextureImage.h"

class SurfaceSet {
 public:
  // Reads "Town/" + name + each suffix with red and blue exchanged. False,
  // and nothing read, when the name is the one already loaded. A missing
  // file leaves its layer without pixels.
  bool Load(const char* name);
  const std::string& Name() const { return mName; }
  // Pixels of a layer (rows in file order, 3 bytes each), null when absent.
  const uint8_t* Pixels(int layer) const { return mPixels[layer]; }
  const BmpFile& Layer(int layer) const { return mFiles[layer]; }

 private:
  BmpFile mFiles[kSurfaceLayers];
  std::string mName;
  const uint8_t* mPixels[kSurfaceLayers] = {};
};

// A 2048 x 512 strip of four 512 x 512 tiles "..\\Raw\\" + name + n + ".BMP"
// (n the smaller of the quarter's index and tileCount - 1), each turned a
// quarter turn, written as "Clouds/" + name + ".BMP". A missing tile (or one
// smaller than 512 x 512) leaves its quarter black. Returns whether the file
// was written.
bool AssembleCloudTexture(const char* name, int tileCount);

inline constexpr int kCloudTile = 512;

// A raw 24-bit bitmap: the 54 header bytes, then width x height pixels
// without row padding, rows as stored. Pixels become blue, green, red, 255,
// except the colour key (first byte above 249, second at most 5, third
// above 249), which becomes transparent black. False when the file cannot
// be opened or is short.
bool DecodeBmpRaw(const char* name, TextureImage& out);

// A texture id for the file through the texture handler (the same id for the
// same name), for a fixed slot; -1 without a handler or when the file cannot
// be opened.
int LoadTextureBmpRaw(const char* name);
