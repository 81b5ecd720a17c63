#pragma once
// The battle-map terrain of one arena: the cell grid with its map mesh, land
// texture, preset row and the link to the arena fields the build fills
// (spawn, main and structure points). RTerrain::Setup turns a location's
// settings into a whole map: settings drawn from the location index, then
// the terrain cache or the generator, cells, mesh, foliage, derived fields,
// land texture, structure points. The same location gives the same map.
//
// Once a map is built or loaded from its cache, the build calls the built
// hook: the cutscene table installs it (the current cutscene's
// OnTerrainBuilt) when it is made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vec3.h"
#include "terrain/CCubeMap.h"
#include "terrain/GenCtx.h"
#include "terrain/view/TerrainOverlays.h"

class DataRow;
class LandTexture;
class MapMesh;
class SArc;
struct MapGrid;
struct MeshRelief;

// The arena fields a terrain build fills; the arena points these at its own
// members when it attaches its terrain. A terrain that is not attached uses
// fields of its own.
struct TerrainSite {
  uint8_t* terrainFlag = nullptr;
  GenCtx* settings = nullptr;
  std::vector<Vec3>* playerSpawns = nullptr;
  std::vector<Vec3>* enemySpawns = nullptr;
  Vec3* playerMain = nullptr;
  Vec3* enemyMain = nullptr;
  std::vector<Vec3>* structurePoints = nullptr;
};

class RTerrain : public CCubeMap {
 public:
  // Caches are made for the generator's map size only.
  static constexpr int32_t kMapSide = 128;
  // Written after the terrain flag of every cache: a cache of another
  // generator or layout is stale and rebuilt.
  static constexpr uint32_t kCacheStamp = 0x3248434Du;  // "MCH2"

  RTerrain();
  ~RTerrain() override;

  // The terrain of the current arena; a terrain of its own until the battle
  // installs the arena's.
  static RTerrain& Get();
  using Getter = RTerrain* (*)();
  static void SetGetter(Getter getter);
  // Called once at the end of every Build (null: none).
  using BuiltHook = void (*)();
  static void SetBuiltHook(BuiltHook hook);

  void Attach(const TerrainSite& site);
  const TerrainSite& Site() const { return mSite; }

  // Builds the map for a location (null: the shared default settings); the
  // arena's set-up (RArena::Setup) calls it.
  void Setup(GenCtx* settings);
  void Build(GenCtx& settings);
  void Generate(GenCtx& settings);
  // The cells, entrance points and water from a generated grid of codes.
  void LoadGrid(const MapGrid& grid);
  void PickStructurePoints();
  // After a build or a cache hit: the open field's grid when the terrain
  // flag is clear.
  void PrepareOpenField();

  // Cache file of the whole map (see the cache source for its layout). A
  // cache that cannot be opened, is stale, damaged or of another size gives
  // false and leaves the terrain to be generated.
  bool LoadCache(const std::string& path);
  bool SaveCache(const std::string& path);
  void Serialise(SArc& ar) override;

  // The ground of a battle map (TerrainDraw::Ground) and, inside a quad
  // batch the caller has opened, the walkable boundary round the focus.
  void Draw();
  void DrawBoundary(const Vec3& focus) const;
  // The shore marks of the built location, made again when the terrain
  // holds another location than the one they were made for.
  const std::vector<ShoreShadow>& ShoreShadowList();
  // The shore marks as dark ground decals, then the effect pass.
  void DrawShoreShadows();
  // The developer overlays: with `score` culling off and blending on (it
  // prints nothing itself); with `proximity` every cell's Clearance, else
  // with `highClearance` every cell's HighClearance, printed on the cells
  // with depth testing off.
  struct OverlaySwitches {
    bool score = false, proximity = false, highClearance = false;
  };
  void DrawOverlay(const OverlaySwitches& on);

  void MoveOccupant(int32_t& recordedCell, int32_t x, int32_t y);
  void ClearOccupants();
  void ReserveEnemyBase();

  // The relief the mesh and the water add, with this terrain's settings.
  MeshRelief Relief() const;
  MapMesh* Mesh() { return mMeshes.empty() ? nullptr : mMeshes.front().get(); }
  LandTexture& Land() { return *mLand; }
  // The device is going: the land texture, the meshes' models and the
  // water's are released (the next draw makes them again on the device then
  // in use) and the built location forgotten, so that the next set-up builds
  // the map's buffers again even for the same location.
  void ReleaseDeviceObjects();

  int32_t mLastBuilt = -1;
  std::vector<std::unique_ptr<MapMesh>> mMeshes;
  std::unique_ptr<LandTexture> mLand;
  // The environment preset row; read through Env::Row, which refuses a row
  // of an earlier load.
  DataRow* mPresetRow = nullptr;
  // Counts full generations, for the tests of the rebuild rules.
  int32_t mGenerations = 0;

 private:
  TerrainSite mSite;
  std::vector<ShoreShadow> mShore;
  int32_t mShoreLocation = -1;
  // The site of a terrain no arena has attached.
  struct OwnSite {
    uint8_t terrainFlag = 1;
    GenCtx settings;
    std::vector<Vec3> playerSpawns, enemySpawns, structurePoints;
    Vec3 playerMain{0, 0, 0}, enemyMain{0, 0, 0};
  };
  std::unique_ptr<OwnSite> mOwn;
};

// The developer export: every location's map image as LocationMapName
// gives it, from settings drawn as a battle would draw them. No command is
// bound to it; it returns the number of images written (the process goes
// on).
int ExportAllLocations();

// "Cache/Map/Loc" + index in 3 digits + ".mch", or the open field's file.
std::string MapCacheName(int32_t location, bool terrain);
std::string LocationMapName(int32_t location);
