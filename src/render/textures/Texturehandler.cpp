#include "render/textures/Texturehandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/SurfaceFiles.h"
#include "render/textures/TextureBudget.h"
#include "render/textures/TextureDecode.h"

namespace {

Texturehandler* gHandler = nullptr;
int gSizeLimit = kDefaultTextureSizeLimit;
bool gSizesOnly = false;

// Slots 0 to 12 and 20, in the order they are loaded.
struct SlotFile {
  int slot;
  const char* name;
};
constexpr SlotFile kStartupTextures[] = {
    {TEX_FONT, "Fonts/Normal.bmp"},
    {TEX_GUI, "GUI/DedovuGUI.BMP"},
    {TEX_ICONS, "GUI/Icons.PNG"},
    {TEX_BACK, "GUI/Back2.BMP"},
    {TEX_LAVA, "Tex/Lava.BMP"},
    {TEX_CURSOR, "GUI/Cursor.BMP"},
    {TEX_SHADES, "Tex/Shades.BMP"},
    {TEX_MAP_CLOUD, "Clouds/MapCloud.bmp"},
    {TEX_MAP_CLOUD1, "Clouds/MapCloud1.bmp"},
    {TEX_STARS, "Stars.BMP"},
    {TEX_CIRRUS, "Clouds/Cirrus.BMP"},
    {TEX_MOON, "Tex/Moon.png"},
    {TEX_FACE_ATLAS, "Randoms/Master.PNG"},
    {TEX_FACE_BASE, "Randoms/cg_female512_png/cg_female512.psd.png"},
};

constexpr const char* kRecentFiles[kRecentTextureCount] = {
    "GUI/quilmere.BMP", "GUI/black.BMP", "GUI/red.BMP", "GUI/tcol.BMP", "GUI/Smash.BMP", "GUI/Stripe.png",
};

}  // namespace

std::unique_ptr<gfx::Texture> CreateMipmappedTexture(TextureImage& image) {
  if (!D3DDevice || image.Empty()) return nullptr;
  std::unique_ptr<gfx::Texture> tex = D3DDevice->CreateTexture(image.width, image.height, 0);
  if (!tex) return nullptr;
  // Each lower level halves the one before, in the buffer it is handed.
  auto writeLowerLevels = [](gfx::Texture& texture, uint8_t* pixels) {
    int w = texture.Width(), h = texture.Height();
    for (int level = 1; level < texture.Levels(); ++level) {
      ShrinkInPlace(pixels, w, h);
      texture.WriteLevel(level, pixels);
    }
  };
  // Most textures are never drawn through a mip filter: their lower levels
  // are made from level 0 when one first is. Where the device cannot defer
  // them they are made now, straight from the image's buffer.
  const bool deferred = tex->DeferLowerLevels([writeLowerLevels](gfx::Texture& texture, std::vector<uint8_t>& level0) {
    writeLowerLevels(texture, level0.data());
  });
  tex->WriteLevel(0, image.pixels.data());
  if (!deferred) writeLowerLevels(*tex, image.pixels.data());
  return tex;
}

void TextureEntry::Release() {
  mTexture.reset();
  RefundTextureBudget(mCharged);
  mCharged = 0;
}

namespace {

// The decoded pixels from the cache or the decoder, writing the cache when
// it is on.
bool DecodePixels(const std::string& name, TextureImage& image) {
  const bool cached = TextureCacheEnabled();
  if (cached && ReadTextureCache(name, image)) return true;
  if (!DecodeTexture(name.c_str(), image)) return false;
  if (cached) WriteTextureCache(name, image);
  return true;
}

// Whether the size alone makes the entry: pixels nobody shows are not
// decoded, unless decoding has effects of its own (the cache's files, the
// icon sheet's dumps).
bool SizeIsEnough(const std::string& name) {
  return gSizesOnly && !TextureCacheEnabled() && !DecodeWritesFiles(name.c_str());
}

}  // namespace

void TextureEntry::Load(const std::string& name) {
  mName = name;
  Release();
  mWidth = mHeight = 0;
  TextureImage image;
  int32_t width = 0, height = 0;
  if (SizeIsEnough(name)) {
    if (!DecodeTextureSize(name.c_str(), width, height)) return;
  } else {
    if (!DecodePixels(name, image)) return;
    width = image.width;
    height = image.height;
  }
  // The picture's size is known here, by either way.
  HalveToLimit(image, gSizeLimit);
  HalveSizeToLimit(width, height, gSizeLimit);
  // The size is known: the texture must fit the budget before it is made.
  const int64_t bytes = TextureBytes(width, height);
  if (!ChargeTextureBudget(name, bytes)) return;
  mCharged = bytes;
  mWidth = width;
  mHeight = height;
  if (image.Empty())
    mTexture = D3DDevice && width > 0 && height > 0 ? D3DDevice->CreateTexture(width, height, 0) : nullptr;
  else
    mTexture = CreateMipmappedTexture(image);
  if (!mTexture) Release();  // without a device nothing is held
}

Texturehandler::Texturehandler() {
  std::fill(std::begin(mSlots), std::end(mSlots), -1);
  gHandler = this;
}

Texturehandler::~Texturehandler() {
  DropAheadDecodes();
  if (gHandler == this) gHandler = nullptr;
}

Texturehandler* Texturehandler::Get() { return gHandler; }

void Texturehandler::SetSizeLimit(int limit) { gSizeLimit = std::max(limit, 1); }
int Texturehandler::GetSizeLimit() { return gSizeLimit; }
void Texturehandler::SetSizesOnly(bool on) {
  gSizesOnly = on;
  // Pixels decoded ahead would never be taken.
  if (on) DropAheadDecodes();
}
bool Texturehandler::GetSizesOnly() { return gSizesOnly; }

void Texturehandler::DecodeAhead(const std::vector<std::string>& names) {
  // Without pixels there is nothing to decode; the cache is read at load.
  if (gSizesOnly || TextureCacheEnabled()) return;
  ::DecodeAhead(names);
}

void Texturehandler::DecodeStartupTexturesAhead() {
  std::vector<std::string> names;
  for (const auto& f : kStartupTextures) names.push_back(f.name);
  for (const char* name : kRecentFiles) names.push_back(name);
  DecodeAhead(names);
}

int Texturehandler::Append(const std::string& name) {
  auto entry = std::make_unique<TextureEntry>();
  entry->Load(name);
  mEntries.push_back(std::move(entry));
  return int(mEntries.size()) - 1;
}

int Texturehandler::LoadTexture(const std::string& name, bool reload) {
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (mEntries[i]->mName != name) continue;
    if (reload) mEntries[i]->Load(name);
    return int(i);
  }
  return Append(name);
}

gfx::Texture* Texturehandler::GetTexture(int id) const {
  if (id < 0 || id >= GetCount()) return nullptr;
  return mEntries[id]->mTexture.get();
}

void Texturehandler::GetSize(int id, int32_t& width, int32_t& height) const {
  width = height = 0;
  if (id < 0 || id >= GetCount()) return;
  width = mEntries[id]->mWidth;
  height = mEntries[id]->mHeight;
}

const std::string& Texturehandler::GetName(int id) const {
  static const std::string none;
  if (id < 0 || id >= GetCount()) return none;
  return mEntries[id]->mName;
}

void Texturehandler::Bind(int id, int stage) const {
  if (!D3DDevice) return;
  D3DDevice->SetTexture(stage, GetTexture(id));
}

void Texturehandler::SetSceneTexture(int id) const {
  const gfx::BaseTexture* tex = GetTexture(id);
  if (Gfx::IsShaderPath()) {
    if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetTexture("g_txScene", tex);
  } else {
    Gfx::SetFixedFunctionTexture(tex);
  }
}

void Texturehandler::Reload(int id, const std::string& name) {
  if (id < 0 || id >= GetCount()) return;
  mEntries[id]->Load(name);
}

void Texturehandler::ReloadAll() {
  for (auto& e : mEntries) e->Load(e->mName);
}

void Texturehandler::ReleaseAll() {
  for (auto& e : mEntries) e->Release();
}

void Texturehandler::Clear() {
  DropAheadDecodes();
  mEntries.clear();
  mRecent.clear();
  std::fill(std::begin(mSlots), std::end(mSlots), -1);
}

void Texturehandler::loadtextures() {
  for (const auto& f : kStartupTextures) mSlots[f.slot] = LoadTexture(f.name, false);
}

int Texturehandler::gettextureid(int slot) const {
  if (slot < 0 || slot >= TEX_SLOT_COUNT) return -1;
  return mSlots[slot];
}

void Texturehandler::SetSlotTexture(int slot, const char* name) {
  if (slot < 0 || slot >= TEX_SLOT_COUNT || !name) return;
  mSlots[slot] = LoadTextureBmpRaw(name);
  std::printf("Texture loaded, tex:%d id:%d\n", slot, mSlots[slot]);
}

void Texturehandler::LoadExtraTextures() {
  mRecent.clear();
  for (int i = 0; i < kRecentTextureCount; ++i) {
    mSlots[TEX_RECENT_FIRST + i] = LoadTexture(kRecentFiles[i], false);
    mRecent.push_back(mSlots[TEX_RECENT_FIRST + i]);
  }
}

int Texturehandler::GetRecentTexture(const std::string& name) {
  if (mRecent.empty()) LoadExtraTextures();
  auto found = std::find_if(mRecent.begin(), mRecent.end(), [&](int id) { return GetName(id) == name; });
  int id;
  if (found != mRecent.end()) {
    id = *found;
    mRecent.erase(found);
  } else {
    id = mRecent.front();
    mRecent.erase(mRecent.begin());
    Reload(id, name);
  }
  mRecent.push_back(id);
  return id;
}

int LoadTexture(const char* name) {
  Texturehandler* h = Texturehandler::Get();
  return h ? h->LoadTexture(name, false) : -1;
}
