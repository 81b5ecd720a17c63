/*
 * Keeps the crew's face tiles in a CPU-side atlas and pushes that atlas to its texture after a
 * change. A new crew gets its tiles cut from a prebuilt sheet, a single member gets a freshly
 * composed portrait shrunk into its tile, and a saved game replaces the pixels as a whole. The
 * free functions reach the atlas through the one registered factory, and those that need it do
 * nothing, or return nothing, without one. Portraits are used up by shrinking and uploading, so
 * the order of those steps and the copies between them matter.
 */
#include "imaging/faces/FaceFactory.h"

#include <cstdio>
#include <cstdint>
#include <vector>
#include <cstring>
#include <string>

#include <zlib.h>

#include "core/dev/ProfileTimer.h"
#include "core/files/SArc.h"
#include "imaging/PngFile.h"
#include "imaging/faces/ComposePortrait.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/Layers.h"
#include "render/textures/Texturehandler.h"

int32_t gLastPortraitId = -1;

namespace {

FaceFactory* gFactory = nullptr;

}  // namespace

// One factory at a time: gFactory points to the latest one built, and the destructor clears it.
// The portrait composer receives raw pointers to the layer sets, which stay owned here.
FaceFactory::FaceFactory()
    : mFemale(std::make_unique<LayersF>()), mMale(std::make_unique<LayersM>()), mAtlas(std::make_unique<FaceImage>()) {
  gFactory = this;
  ReadAssetTable("Randoms/AssetDesc1.csv", *mFemale, *mMale);
  mFemale->LoadList();
  mMale->LoadList();
  SetPortraitLayers(mFemale.get(), mMale.get());
  mWarp = std::make_unique<FaceWarp>();
  if (mAtlas->Resize(kAtlasSize, kAtlasSize)) mAtlas->Clear();
}

FaceFactory::~FaceFactory() {
  // The body runs before the members are destroyed, so the composer's pointers are withdrawn while
  // the layer sets still exist.
  SetPortraitLayers(nullptr, nullptr);
  gFactory = nullptr;
}

FaceFactory* FaceFactory::Get() { return gFactory; }

void PrepMaster(const std::vector<CrewFace>& crew) {
  FaceFactory* factory = FaceFactory::Get();
  if (!factory) return;
  ProfileTimer timer;
  timer.Start("PrepMaster");
  FaceImage sheet;
  sheet.LoadPng("Randoms/All.png");
  FaceImage& atlas = factory->Atlas();
  // Opaque black first, so that ids without a member do not keep a tile of the previous crew.
  for (int32_t i = 0; i < atlas.mCount; ++i) atlas.mPixels[i] = 0xFF000000u;
  for (const CrewFace& member : crew) {
    const int32_t b = member.mFaceSheetIndex;
    if (member.mId < 0 || member.mId >= kAtlasTiles || b < 0 || b >= kSheetFaces) continue;
    // Both grids have a pitch of 99 and start at 1. Id 37 is column 7, row 3 of the atlas, at
    // (694, 298); sheet face 100 is column 18, row 2, at (1783, 199).
    const TilePos from = SheetTilePos(b), to = AtlasTilePos(member.mId);
    atlas.CopyRect(sheet, kTileSize, kTileSize, from.x, from.y, to.x, to.y);
  }
  FaceAtlas::Upload();
}

// Halves 512 to 256 to 128, then resamples to 97. The portrait must be square and reach exactly
// 128 by halving, else the result is false.
bool ShrinkToTile(FaceImage& portrait, FaceImage& tile) {
  FaceImage small;
  if (!ShrinkByHalving(portrait, 128, small) || !tile.Resize(kTileSize, kTileSize)) return false;
  // The last tile pixel, 96, samples at about 126.7, still between the source's last two columns.
  const float step = 128.0f / 97.0f;
  for (int32_t y = 0; y < kTileSize; ++y)
    for (int32_t x = 0; x < kTileSize; ++x) tile.At(x, y) = small.Sample(float(x) * step, float(y) * step);
  return true;
}

void PutFaceTile(int32_t n, FaceImage& portrait) {
  FaceFactory* factory = FaceFactory::Get();
  FaceImage tile;
  // The id is tested before ShrinkToTile, so a rejected id leaves the portrait's pixels intact.
  if (!factory || n < 0 || n >= kAtlasTiles || !ShrinkToTile(portrait, tile)) return;
  const TilePos at = AtlasTilePos(n);
  tile.mX = at.x;
  tile.mY = at.y;
  // Composite blends by alpha, so clear tile pixels let the earlier tile show. The texture is not
  // updated here; the caller uploads.
  factory->Atlas().Composite(tile);
}

void PrepareRandom(CrewFace& crew, gfx::Texture* texture) {
  // A draw of the remembered id returns at once, before the tile flag is looked at. A call without
  // a texture for that id forgets it instead, so the next draw composes the face anew.
  if (texture) {
    if (crew.mId == gLastPortraitId) return;
    gLastPortraitId = crew.mId;
  } else if (crew.mId == gLastPortraitId) {
    gLastPortraitId = -1;
  }
  ProfileTimer timer;
  timer.Start("PrepareRandom");
  FaceImage portrait, scratch, palette;
  ComposePortrait(crew, crew.mFaceSeed, portrait, scratch, palette);
  if (!portrait.HasPixels()) return;
  portrait.SwapRedBlue();
  if (crew.mFaceTile) {
    crew.mFaceTile = false;
    // ShrinkToTile halves in place, and the full-size portrait is still needed for the texture
    // below.
    FaceImage copy;
    if (copy.CopyFrom(portrait)) {
      PutFaceTile(crew.mId, copy);
      FaceAtlas::Upload();
    }
  }
  if (texture) {
    // Flipped only now, since the atlas tile above is taken from the upright picture. The upload
    // comes last because it overwrites the pixels with smaller levels.
    portrait.FlipVertical();
    portrait.UploadToTexture(texture);
  }
}

// The loop index is both the seed of the face and its cell in the sheet, the index by which
// PrepMaster later picks a tile.
bool GenerateFaceSheet(const char* sheetPath, const char* sampleFolder) {
  FaceImage portrait, scratch, palette, tile, sheet;
  if (!sheet.Resize(kSheetWidth, kSheetHeight)) return false;
  for (int32_t i = 0; i < sheet.mCount; ++i) sheet.mPixels[i] = 0xFF000000u;
  const CrewFace blank = BlankCrewFace();
  for (int32_t i = 0; i < kSheetFaces; ++i) {
    ComposePortrait(blank, i, portrait, scratch, palette);
    if (!portrait.HasPixels()) return false;
    // A full-size sample of every hundredth face, 0 to 1200, when a folder is given. It is saved
    // before ShrinkToTile spends the portrait.
    if (sampleFolder && i % 100 == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "/test_out%02d_%d.png", i, i);
      SavePng((std::string(sampleFolder) + name).c_str(), portrait.mPixels, 512, 512);
    }
    if (!ShrinkToTile(portrait, tile)) return false;
    const TilePos at = SheetTilePos(i);
    tile.mX = at.x;
    tile.mY = at.y;
    sheet.Composite(tile);
  }
  return SavePng(sheetPath, sheet.mPixels, kSheetWidth, kSheetHeight);
}

namespace FaceAtlas {

void Upload() {
  FaceFactory* factory = FaceFactory::Get();
  Texturehandler* textures = Texturehandler::Get();
  if (!factory || !textures) return;
  gfx::Texture* texture = textures->GetTexture(textures->gettextureid(TEX_FACE_ATLAS));
  // Flipping and uploading both change the pixels, so they work on a copy and the atlas stays
  // upright and complete.
  FaceImage copy;
  if (!texture || !copy.CopyFrom(factory->Atlas())) return;
  copy.FlipVertical();
  copy.UploadToTexture(texture);
}

// Texture coordinates of tile n, with v counted from the bottom because the upload is flipped.
// Tile 37 gives u from 694/1024 to 790/1024; 790 is the tile's last column, so the range stays off
// its neighbours.
void GetTileUV(int32_t n, float topLeft[2], float bottomRight[2]) {
  const float x = float((n % kAtlasColumns) * kTilePitch), y = float((n / kAtlasColumns) * kTilePitch);
  topLeft[0] = (x + 1.0f) / 1024.0f;
  topLeft[1] = 1.0f - (y + 1.0f) / 1024.0f;
  bottomRight[0] = (x + 97.0f) / 1024.0f;
  bottomRight[1] = 1.0f - (y + 97.0f) / 1024.0f;
}

std::vector<uint32_t> CapturePixels() {
  FaceFactory* factory = FaceFactory::Get();
  if (!factory) return {};
  const FaceImage& atlas = factory->Atlas();
  // An atlas that could not be allocated has a count of 0 and is saved as an empty section.
  if (atlas.mCount != kAtlasSize * kAtlasSize) return {};
  return std::vector<uint32_t>(atlas.mPixels, atlas.mPixels + atlas.mCount);
}

namespace {

// Saves from this version on hold the atlas deflated.
constexpr int kDeflatedAtlasVersion = 140;

// Folds in one whole pixel per step, so order matters. The value serves as the cache key and is
// not written to the save.
uint64_t PixelHash(const std::vector<uint32_t>& pixels) {
  uint64_t h = 14695981039346656037ull;
  for (uint32_t p : pixels) h = (h ^ p) * 1099511628211ull;
  return h;
}

// The last atlas deflated, by the hash of its pixels: the faces change only
// when someone joins or is edited, so most saves reuse the bytes.
struct DeflatedAtlas {
  uint64_t hash = 0;
  size_t count = 0;
  std::vector<unsigned char> bytes;
};

// The result points into the static cache: the caller does not own it, and the next call may
// change it. Null means that compression failed.
const std::vector<unsigned char>* Deflate(const std::vector<uint32_t>& pixels) {
  static DeflatedAtlas cache;
  const uint64_t hash = PixelHash(pixels);
  if (cache.count == pixels.size() && cache.hash == hash && !cache.bytes.empty()) return &cache.bytes;
  const uLong raw = static_cast<uLong>(pixels.size() * 4);
  uLongf size = compressBound(raw);
  cache.bytes.resize(size);
  if (compress2(cache.bytes.data(), &size, reinterpret_cast<const Bytef*>(pixels.data()), raw, Z_BEST_SPEED) != Z_OK) {
    // The buffer was already overwritten while the old hash and count still stood, so the entry is
    // dropped whole.
    cache = DeflatedAtlas{};
    return nullptr;
  }
  cache.bytes.resize(size);
  cache.hash = hash;
  cache.count = pixels.size();
  return &cache.bytes;
}

}  // namespace

void SerialisePixels(SArc& archive, std::vector<uint32_t>& pixels) {
  constexpr int32_t expected = kAtlasSize * kAtlasSize;
  int32_t count = static_cast<int32_t>(pixels.size());
  // Loading replaces the count taken from the vector with the stored one, which is why it is
  // checked next.
  archive.SerialiseInt(count);
  if (archive.IsLoading()) {
    if (archive.Failed()) return;
    if (count != 0 && count != expected) {
      archive.Reject();
      return;
    }
  }
  if (count == 0) {
    if (archive.IsLoading()) pixels.clear();
    return;
  }
  if (SaveVersion < kDeflatedAtlasVersion) {
    // Older saves: the raw pixels.
    if (archive.IsLoading()) {
      // Tested before allocating: a full atlas needs 1048576 x 4 = 4194304 bytes.
      if (archive.Remaining() / 4 < static_cast<size_t>(count)) {
        archive.Reject();
        return;
      }
      pixels.assign(static_cast<size_t>(count), 0u);
    }
    archive.Bytes(pixels.data(), 4, pixels.size());
    return;
  }
  // The byte count of the zlib stream, then the stream.
  if (archive.IsSaving()) {
    const std::vector<unsigned char>* deflated = Deflate(pixels);
    if (!deflated) {
      archive.Reject();
      return;
    }
    uint32_t size = static_cast<uint32_t>(deflated->size());
    archive.SerialiseUInt(size);
    archive.Bytes(const_cast<unsigned char*>(deflated->data()), 1, deflated->size());
    return;
  }
  uint32_t size = 0;
  archive.SerialiseUInt(size);
  const uLong raw = static_cast<uLong>(count) * 4u;
  // compressBound is the largest size Deflate can produce for this atlas, so a greater claim is
  // refused before the buffer is allocated.
  if (archive.Failed() || size == 0 || size > archive.Remaining() || size > compressBound(raw)) {
    archive.Reject();
    return;
  }
  std::vector<unsigned char> stream(size);
  archive.Bytes(stream.data(), 1, size);
  if (archive.Failed()) return;
  // Inflated into a separate vector, so a bad stream leaves the caller's pixels as they were.
  std::vector<uint32_t> loaded(static_cast<size_t>(count));
  // Goes in as the room available and comes back as the bytes produced, which must match raw.
  uLongf out = raw;
  // The stream must inflate to exactly the atlas: no more, no less.
  if (uncompress(reinterpret_cast<Bytef*>(loaded.data()), &out, stream.data(), size) != Z_OK || out != raw) {
    archive.Reject();
    return;
  }
  pixels = std::move(loaded);
}

void ApplyPixels(const std::vector<uint32_t>& pixels) {
  FaceFactory* factory = FaceFactory::Get();
  if (!factory || pixels.empty()) return;
  FaceImage& atlas = factory->Atlas();
  if (atlas.mCount != static_cast<int32_t>(pixels.size())) return;
  std::memcpy(atlas.mPixels, pixels.data(), pixels.size() * 4);
  // Dev tools: no upload while a balance trial runs;
  Upload();
}

bool Serialise(SArc& archive) {
  std::vector<uint32_t> pixels;
  if (archive.IsSaving()) pixels = CapturePixels();
  SerialisePixels(archive, pixels);
  if (archive.Failed()) return false;
  // A stored count of 0 leaves the vector empty, and ApplyPixels then keeps the current atlas.
  if (archive.IsLoading()) ApplyPixels(pixels);
  return true;
}

}  // namespace FaceAtlas
