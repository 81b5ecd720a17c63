#pragma once
// Every texture of the game is known by an id: an index into the handler's
// one list. The same file name always gives the same id, ids are never
// removed while the game runs, and an entry whose file failed to load keeps
// its id and simply has no texture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "render/textures/TextureImage.h"

// The fixed slots filled at start-up.
enum TextureSlot : int {
  TEX_FONT = 0,
  TEX_GUI = 1,
  TEX_ICONS = 2,
  TEX_BACK = 3,
  TEX_LAVA = 4,
  TEX_CURSOR = 5,
  TEX_SHADES = 6,
  TEX_MAP_CLOUD = 7,
  TEX_MAP_CLOUD1 = 8,
  TEX_STARS = 9,
  TEX_CIRRUS = 10,
  TEX_MOON = 11,
  TEX_FACE_ATLAS = 12,
  TEX_RECENT_FIRST = 13,  // 13 to 18: the recent set
  TEX_FACE_BASE = 20,
  TEX_SLOT_COUNT = 32,
};

inline constexpr int kRecentTextureCount = 6;
inline constexpr int kDefaultTextureSizeLimit = 8192;

struct TextureEntry {
  std::string mName;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::unique_ptr<gfx::Texture> mTexture;
  int64_t mCharged = 0;  // what the texture holds of the texture budget

  TextureEntry() = default;
  TextureEntry(const TextureEntry&) = delete;
  TextureEntry& operator=(const TextureEntry&) = delete;
  ~TextureEntry() { Release(); }

  // Cache or decoder, halving to the size limit, the texture budget, then
  // every mip level. A picture that would pass the budget is left out.
  void Load(const std::string& name);
  void Release();
};

class Texturehandler {
 public:
  Texturehandler();
  ~Texturehandler();
  Texturehandler(const Texturehandler&) = delete;
  Texturehandler& operator=(const Texturehandler&) = delete;

  // The one handler; null before it is made and after it is destroyed.
  static Texturehandler* Get();

  // The id of the entry named exactly so (case counts), made and loaded when
  // there is none, even when loading fails. With reload the entry's texture
  // is loaded again first.
  int LoadTexture(const std::string& name, bool reload);
  gfx::Texture* GetTexture(int id) const;
  void GetSize(int id, int32_t& width, int32_t& height) const;
  const std::string& GetName(int id) const;
  // A negative id (or one the handler never gave) unbinds the stage.
  void Bind(int id, int stage) const;
  // The effect's "g_txScene" on the shader path, else the texture that
  // fixed-function draws bind.
  void SetSceneTexture(int id) const;
  // Loads another file into the same entry, which takes the new name.
  void Reload(int id, const std::string& name);
  // Device created again: every entry from its own name.
  void ReloadAll();
  // Device destroyed: textures go, entries and ids stay.
  void ReleaseAll();
  // Shut-down: every entry goes.
  void Clear();
  int GetCount() const { return int(mEntries.size()); }

  void loadtextures();
  int gettextureid(int slot) const;
  // Puts the texture id LoadTextureBmpRaw gives for the file into a fixed
  // slot and says so on the standard output; a slot outside the table is
  // left alone.
  void SetSlotTexture(int slot, const char* name);
  void LoadExtraTextures();
  // An id showing that file through the six recent entries, reusing the
  // least recently asked one.
  int GetRecentTexture(const std::string& name);
  const std::vector<int>& GetRecentSet() const { return mRecent; }

  // The limit textures are halved to at load; the shell lowers it to the
  // device's maximum.
  static void SetSizeLimit(int limit);
  static int GetSizeLimit();
  // For a device that never shows pixels (the shell's null device): entries
  // take their size from the picture's header and get a texture of that
  // size with nothing uploaded. Off at start; turning it on drops the
  // decodes started ahead.
  static void SetSizesOnly(bool on);
  static bool GetSizesOnly();

  // Starts decoding these pictures on worker threads, so that a later load
  // of the same name takes the result (DecodeAhead of TextureDecode.h);
  // nothing while only sizes are loaded or the texture cache is on.
  void DecodeAhead(const std::vector<std::string>& names);
  // DecodeAhead for the fixed slots' and the recent set's files.
  void DecodeStartupTexturesAhead();

 private:
  int Append(const std::string& name);

  std::vector<std::unique_ptr<TextureEntry>> mEntries;
  int mSlots[TEX_SLOT_COUNT];
  std::vector<int> mRecent;  // oldest first
};

// LoadTexture on the handler without reload; -1 when there is no handler.
int LoadTexture(const char* name);

// Creates the device texture of decoded pixels with its full mip chain.
// Levels 1 and up are made when first needed where the device can defer
// them (from level 0 read back), else now by shrinking the buffer in place
// level by level. Null without a device.
std::unique_ptr<gfx::Texture> CreateMipmappedTexture(TextureImage& image);
