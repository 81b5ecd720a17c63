#pragma once
// The ground of a battle map painted into one 1024 x 1024 texture, 8 texels
// per cell: three patch textures of the preset mixed by the distance to the
// nearest blocked cell and two noise fields, rock walls taking the third;
// then the alpha lowered around plants, rocks, wall feet and the enemy base.
// The texels live on the CPU (the cache saves them, tests read them) and go
// to a device texture when bound.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vec3.h"

class CCubeMap;
struct FoliageItem;

namespace gfx {
class Texture;
}

// A 1024 x 1024 picture of three bytes a texel, rows in file order; empty
// when not loaded.
struct LandPicture {
  std::vector<uint8_t> bytes;
  bool Loaded() const { return !bytes.empty(); }
  const uint8_t* At(int x, int y) const { return &bytes[(size_t(y) * 1024 + size_t(x)) * 3]; }
  // Reads a 24-bit BMP of exactly 1024 x 1024 (bytes in file order); any
  // other size is refused and leaves the picture empty.
  bool Load(const std::string& path);
  // Every texel the colour (blue, green, red).
  void Fill(uint8_t blue, uint8_t green, uint8_t red);
};

// The inputs of one painting.
struct LandInputs {
  std::array<LandPicture, 3> patches;  // sets 0, 1, 2
  LandPicture noise;                   // bytes 0 and 1 the two noise fields
  const std::vector<FoliageItem>* plants = nullptr;
  const std::vector<FoliageItem>* rocks = nullptr;
  bool shadePlants = false;  // the preset's "ShouldRenderPlants"
  Vec3 enemyMain{0, 0, 0};
};

class LandTexture {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kTexelsPerCell = 8;

  LandTexture();
  ~LandTexture();

  // Paints the texels from the grid (see the header comment).
  void Build(const CCubeMap& grid, const LandInputs& in);
  // The colour of texel (x, y) before any darkening, bytes blue, green, red.
  static std::array<uint8_t, 3> Texel(const CCubeMap& grid, const LandInputs& in, int x, int y);
  // Multiplies the alpha of the texels within radius r (texels) of the
  // point (cell units) by 1 - (1 - t) s, t the distance over r capped at 1.
  void Darken(const Vec3& p, float strength, int radius);
  void ShadeFoliage(const LandInputs& in);
  void ShadeEdges(const CCubeMap& grid);

  // Writes base + "Col.BMP" and its alpha companion, or reads both back;
  // true only when both files were written or read (and were 1024 x 1024).
  bool SaveOrLoad(bool load, const std::string& base);

  // Sets the effect texture "g_txLandTex", uploading the texels first when
  // they changed; nothing without a device or an effect.
  void Bind();
  void Release();

  // Blue, green, red, alpha per texel, row by row; empty until painted.
  std::vector<uint8_t> mTexels;

 private:
  std::unique_ptr<gfx::Texture> mTexture;
  bool mDirty = false;
};

// The open-field grid: 128 x 128 void with a disc of rock wall of radius 12
// around cell (64, 64).
void PrepareOpenFieldGrid(CCubeMap& grid);
