#pragma once
// The owner of face generation: the two layer sets, the face warp and the
// 1024 x 1024 face atlas of 97 x 97 crew tiles, filled from the face sheet
// for a new crew, refreshed tile by tile and saved with the player state.

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/faces/CrewFace.h"

class FaceImage;
class FaceWarp;
class Layers;
class SArc;
namespace gfx {
class Texture;
}

inline constexpr int32_t kAtlasSize = 1024;
inline constexpr int32_t kTileSize = 97;
inline constexpr int32_t kTilePitch = 99;
inline constexpr int32_t kAtlasColumns = 10;
inline constexpr int32_t kAtlasTiles = 100;
inline constexpr int32_t kSheetColumns = 41;
inline constexpr int32_t kSheetRows = 31;
inline constexpr int32_t kSheetFaces = kSheetColumns * kSheetRows;  // 1271
inline constexpr int32_t kSheetWidth = 4096;
inline constexpr int32_t kSheetHeight = 3072;

struct TilePos {
  int32_t x, y;
};
inline TilePos AtlasTilePos(int32_t n) { return {(n % kAtlasColumns) * kTilePitch + 1, (n / kAtlasColumns) * kTilePitch + 1}; }
inline TilePos SheetTilePos(int32_t n) { return {(n % kSheetColumns) * kTilePitch + 1, (n / kSheetColumns) * kTilePitch + 1}; }

class FaceFactory {
 public:
  FaceFactory();
  ~FaceFactory();
  FaceFactory(const FaceFactory&) = delete;
  FaceFactory& operator=(const FaceFactory&) = delete;

  static FaceFactory* Get();

  Layers& Female() { return *mFemale; }
  Layers& Male() { return *mMale; }
  FaceWarp& Warp() { return *mWarp; }
  FaceImage& Atlas() { return *mAtlas; }

 private:
  std::unique_ptr<Layers> mFemale;
  std::unique_ptr<Layers> mMale;
  std::unique_ptr<FaceWarp> mWarp;
  std::unique_ptr<FaceImage> mAtlas;
};

// The crew id of the portrait last uploaded; -1 forgets it, so the next draw
// composes again.
extern int32_t gLastPortraitId;
inline void ForgetLastPortrait() { gLastPortraitId = -1; }

// Fills the atlas from "Randoms/All.png" for the crew list: each member's
// tile goes at its id; ids outside 0..99 and sheet indices outside 0..1270
// get no tile.
void PrepMaster(const std::vector<CrewFace>& crew);
// Composes the member's portrait; refreshes its tile (and clears the flag)
// when mFaceTile is set; uploads it into the texture when one is given.
void PrepareRandom(CrewFace& crew, gfx::Texture* texture);
// Shrinks a 512 x 512 portrait (its pixels are spent) into a 97 x 97 tile.
bool ShrinkToTile(FaceImage& portrait, FaceImage& tile);
void PutFaceTile(int32_t n, FaceImage& portrait);
// Writes the whole face sheet, "Randoms/All.png", below the given folder
// (the per-user folder at run time, the data folder for the build's tool).
bool GenerateFaceSheet(const char* sheetPath, const char* sampleFolder);

namespace FaceAtlas {
// A vertically flipped copy of the atlas into the texture of slot 12.
void Upload();
void GetTileUV(int32_t n, float topLeft[2], float bottomRight[2]);
// The atlas's section of a saved game, staged: a copy of the pixels (empty
// without an atlas), the section moved through the archive, and the loaded
// pixels put into the atlas once the whole game has read.
std::vector<uint32_t> CapturePixels();
// The pixel count, then the pixels (from save version 140 their zlib
// stream, after its byte count); saving writes a count of 0 for none.
// Loading accepts 0 (a game that had no atlas: the atlas keeps what it
// shows) or the atlas's own count; any other count, fewer bytes than it
// claims, or a stream that does not inflate to exactly the atlas fails the
// archive.
void SerialisePixels(SArc& archive, std::vector<uint32_t>& pixels);
// Copies loaded pixels into the atlas and uploads it; none change nothing.
void ApplyPixels(const std::vector<uint32_t>& pixels);
// The three in one: saves the atlas, or loads the section into it.
bool Serialise(SArc& archive);
}  // namespace FaceAtlas
