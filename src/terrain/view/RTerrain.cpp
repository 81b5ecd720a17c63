/*
 * Turns a location's settings into a playable map and keeps the occupancy counts of its cells.
 * Setup fixes the settings and decides whether a build is needed, Build takes the map from the
 * cache or generates it, and Generate runs the stages in dependency order. Results go both into
 * the grid and, through the site pointers, into fields that an arena may own. Attach fills every
 * missing pointer, so the rest of the code dereferences them unchecked.
 */
#include "terrain/view/RTerrain.h"

#include <cmath>
#include <cstdio>

#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/math/Random.h"
#include "terrain/MapGen.h"
#include "terrain/MapPalette.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/LandPatches.h"
#include "terrain/view/LandTexture.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/RockSet.h"
#include "terrain/view/Water.h"

namespace {

RTerrain::Getter gGetter = nullptr;
RTerrain::BuiltHook gBuiltHook = nullptr;

// The C library's generator, with a state of its own so that a location's
// structure points come out the same whatever drew from the shared one.
struct LocalCRand {
  // Only bits 16 to 30 are returned, giving 0 to 32767. A state of 1 becomes 2745024, and the
  // first number is 41.
  uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
  }
};

}  // namespace

std::string MapCacheName(int32_t location, bool terrain) {
  // The open field has one file whatever the location number.
  if (!terrain) return "Cache/Map/FakeCity.mch";
  char buf[40];
  std::snprintf(buf, sizeof buf, "Cache/Map/Loc%03d.mch", int(location));
  return buf;
}

std::string LocationMapName(int32_t location) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "Map/Loc/Map%03d.BMP", int(location));
  return buf;
}

RTerrain::RTerrain() : mLand(std::make_unique<LandTexture>()), mOwn(std::make_unique<OwnSite>()) {
  // Points every link at the terrain's own fields, so mOwn has to exist by now.
  Attach({});
}

RTerrain::~RTerrain() = default;

void RTerrain::ReleaseDeviceObjects() {
  mLand->Release();
  // The meshes' and the water's models upload again on the next device
  // when drawn.
  for (const auto& mesh : mMeshes) mesh->ReleaseModel();
  CWater::Get().ReleaseModel();
  mLastBuilt = -1;
}

// Falls back to the standalone terrain both when no getter is set and when the getter returns
// null.
RTerrain& RTerrain::Get() {
  if (gGetter)
    if (RTerrain* t = gGetter()) return *t;
  static RTerrain standalone;
  return standalone;
}

void RTerrain::SetGetter(Getter getter) { gGetter = getter; }

void RTerrain::SetBuiltHook(BuiltHook hook) { gBuiltHook = hook; }

// The pointers are kept, not the values, so the arena's fields must outlive the attachment.
// Attaching an empty site returns the terrain to its own fields.
void RTerrain::Attach(const TerrainSite& site) {
  mSite = site;
  OwnSite& o = *mOwn;
  if (!mSite.terrainFlag) mSite.terrainFlag = &o.terrainFlag;
  if (!mSite.settings) mSite.settings = &o.settings;
  if (!mSite.playerSpawns) mSite.playerSpawns = &o.playerSpawns;
  if (!mSite.enemySpawns) mSite.enemySpawns = &o.enemySpawns;
  if (!mSite.playerMain) mSite.playerMain = &o.playerMain;
  if (!mSite.enemyMain) mSite.enemyMain = &o.enemyMain;
  if (!mSite.structurePoints) mSite.structurePoints = &o.structurePoints;
}

MeshRelief RTerrain::Relief() const { return MeshRelief{mSite.settings, *mSite.playerMain, *mSite.enemyMain}; }

void RTerrain::Setup(GenCtx* settings) {
  GenCtx& ctx = settings ? *settings : GenCtx::Default();
  ctx.Verbose = false;
  ctx.Randomise(ctx.Seed, false);
  // The applier has made the settings the arena's; a terrain of its own
  // keeps them itself.
  if (mSite.settings != &ctx) *mSite.settings = ctx;
  *mSite.terrainFlag = ctx.Terrain ? 1 : 0;
  // Picked before the early return below, so the preset row is refreshed even when the map is
  // kept.
  mPresetRow = EnvPresets::Pick(ctx.Config.RigMode);
  if (ctx.Terrain) {
    // The same location again keeps the existing map, and the built hook is not called. The open
    // field is rebuilt on every set-up.
    if (ctx.Seed == mLastBuilt) return;
    mLastBuilt = ctx.Seed;
  } else {
    mLastBuilt = -1;
  }
  Build(ctx);
}

void RTerrain::Build(GenCtx& ctx) {
  const std::string path = MapCacheName(ctx.Seed, ctx.Terrain);
  const bool caching = IsDebugOpt(DBG_CACHE_LOC);
  if (caching && LoadCache(path)) {
    // Needed on the cache path only, as Generate ends with the same call.
    PrepareOpenField();
  } else {
    Generate(ctx);
    if (caching) SaveCache(path);
  }
  if (gBuiltHook) gBuiltHook();
}

void RTerrain::LoadGrid(const MapGrid& grid) {
  Resize({grid.width, grid.height});
  // Entry 0 is reserved for the main point, so further spawns are appended behind it even if the
  // scan meets them first.
  mSite.playerSpawns->assign(1, Vec3(0, 0, 0));
  mSite.enemySpawns->assign(1, Vec3(0, 0, 0));
  // The boulders' turns come from a stream of the location's own, so that
  // the same location always gives the same cells.
  MTRand turns;
  turns.Seed(uint32_t(mSite.settings->Seed));
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const int code = grid.At(x, y);
      const MapPaletteRow* row = MapPalette::Row(code);
      GridCell& c = CellAt(x, y);
      // A code without a palette row becomes rock.
      c.Type = row ? row->type : uint8_t{kCellRockWall};
      c.Mark = c.PropModel = c.PropTurn = 0;
      const Vec3 p(float(x) + 0.5f, float(y) + 0.5f, 0.0f);
      switch (code) {
        case kMapLoneRock:
          c.PropModel = kPropBoulder;
          c.PropTurn = uint8_t(turns.NextU32() & 0xFF);
          break;
        case kMapMainA:
          *mSite.playerMain = p;
          (*mSite.playerSpawns)[0] = p;
          break;
        case kMapMainB:
          *mSite.enemyMain = p;
          (*mSite.enemySpawns)[0] = p;
          break;
        case kMapFurtherA: mSite.playerSpawns->push_back(p); break;
        case kMapFurtherB: mSite.enemySpawns->push_back(p); break;
        default: break;
      }
    }
  CWater::Get().GenMesh(*this, Relief());
}

// Each stage reads what earlier ones left in the grid. The rocks turn open cells into obstacles,
// so clearance, gradients and structure points have to come after them.
void RTerrain::Generate(GenCtx& ctx) {
  ++mGenerations;
  if (ctx.Terrain) {
    MapGrid grid;
    MapGen::GenerateGrid(grid, ctx);
    // The map image is kept for the developer; the cells come from the grid
    // itself, whose palette colours read back to the same codes.
    MapGen::WriteImage(grid, "Map/Auto.BMP");
    LoadGrid(grid);
    mMeshes.clear();
    mMeshes.push_back(std::make_unique<MapMesh>());
    Map2Mesh(*mMeshes.back(), *this, Relief());
    FoliageLook look;
    look.desert = EnvPresets::RowInt(mPresetRow, kEnvDesertPlants) != 0;
    look.plants = EnvPresets::RowInt(mPresetRow, kEnvRenderPlants) != 0;
    look.lava = ctx.Lava;
    Foliage& f = Foliage::Get();
    f.Plant(*this, look);
    // The rocks along the walls; the open cells beside a wall become
    // obstacles.
    RockSet::Get().Build(*this, ctx.Config.CliffMode);
    mFoliageCells.clear();
    // Records the cell of every plant and rock, plants first.
    for (const auto* list : {&f.mPlants, &f.mRocks})
      for (const FoliageItem& it : *list) mFoliageCells.push_back(CellIndexAt(it.position));
    ComputeClearance();
    ComputeGradients();
    LandInputs in = LoadLandInputs(mPresetRow);
    in.plants = &f.mPlants;
    in.rocks = &f.mRocks;
    in.shadePlants = look.plants;
    in.enemyMain = *mSite.enemyMain;
    mLand->Build(*this, in);
    PickStructurePoints();
  }
  PrepareOpenField();
}

void RTerrain::PrepareOpenField() {
  if (*mSite.terrainFlag == 0) PrepareOpenFieldGrid(*this);
}

// Places one point 6 units from the enemy main point at a random angle, then adds up to three open
// cells in shuffled order that keep the separation from all points chosen so far.
void RTerrain::PickStructurePoints() {
  std::vector<Vec3>& out = *mSite.structurePoints;
  out.clear();
  if (*mSite.terrainFlag == 0) return;
  std::vector<int32_t> open;
  for (int32_t i = 0; i < mCount; ++i)
    if (mCells[i].Type == kCellOpen) open.push_back(i);
  LocalCRand rand{uint32_t(mSite.settings->Seed)};
  for (size_t k = 1; k < open.size(); ++k) {
    uint64_t r = uint64_t(rand.Next());
    // One draw has 15 bits. More are appended only when k exceeds 32767, which a 128 x 128 map
    // with its 16384 cells does not reach.
    for (uint64_t range = 0x7FFF; range < k; range = (range << 15) | 0x7FFF) r = (r << 15) | uint64_t(rand.Next());
    std::swap(open[k], open[size_t(r % (k + 1))]);
  }
  // The factor is 2 pi / 32767, mapping the draw onto a full circle.
  const float theta = float(rand.Next()) * 0.00019175345567263243f;
  const Vec3& e = *mSite.enemyMain;
  out.push_back(Vec3(e.x + 6.0f * std::sin(theta), e.y + 6.0f * std::cos(theta), e.z));
  float sep = mSite.settings->Config.Structure.Sep;
  // Written as a negated comparison so that NaN falls back to 22 along with zero and negative
  // values.
  if (!(sep > 0.0f)) sep = 22.0f;
  for (int32_t i : open) {
    if (out.size() >= 4) break;
    const Vec3 c = CellCentre(i);
    bool near = false;
    for (const Vec3& q : out) near = near || (c.x - q.x) * (c.x - q.x) + (c.y - q.y) * (c.y - q.y) < sep * sep;
    if (!near) out.push_back(Vec3(c.x, c.y, 0.0f));
  }
  // The height above ground grows by half with each point: 6, 9, 13.5 and 20.25.
  for (size_t k = 0; k < out.size(); ++k) out[k].z = HeightAt(out[k]) + 6.0f * std::pow(1.5f, float(k));
}

// Moves one occupant from its recorded cell to the cell at (x, y), clamped to the grid, and
// updates the record. A record outside the grid, such as -1, counts as not placed yet, so nothing
// is taken off.
void RTerrain::MoveOccupant(int32_t& recorded, int32_t x, int32_t y) {
  if (mCount == 0) return;
  x = std::clamp(x, 0, mWidth - 1);
  y = std::clamp(y, 0, mHeight - 1);
  if (recorded >= 0 && recorded < mCount) --mCells[recorded].Occupants;
  recorded = x + y * mWidth;
  ++mCells[recorded].Occupants;
}

void RTerrain::ClearOccupants() {
  const int32_t n = std::min(mCount, kMapSide * kMapSide);
  for (int32_t i = 0; i < n; ++i) mCells[i].Occupants = 0;
}

void RTerrain::ReserveEnemyBase() {
  const Vec3& e = *mSite.enemyMain;
  // Checked before the conversion to int, which is undefined for NaN and for values out of range.
  if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::fabs(e.x) > 1e6f || std::fabs(e.y) > 1e6f) return;
  const int ex = int(e.x - 0.5f), ey = int(e.y - 0.5f);
  // Covers 13 x 13 cells: a main point at (40.5, 60.5) reserves columns 34 to 46 and rows 54 to
  // 66. The count is set to 1, replacing any earlier count.
  for (int y = ey - 6; y <= ey + 6; ++y)
    for (int x = ex - 6; x <= ex + 6; ++x)
      if (InBounds(x, y)) CellAt(x, y).Occupants = 1;
}

int ExportAllLocations() {
  int written = 0;
  for (int32_t i = 0; i < 212; ++i) {
    // A fresh context for each location keeps settings from carrying over to the next.
    GenCtx ctx;
    ctx.Live = 1;
    ctx.Verbose = false;
    ctx.Structure = 0;
    ctx.City = false;
    ctx.Terrain = true;
    ctx.Config = MapConfig();
    ctx.Randomise(i, false);
    const std::string path = LocationMapName(i);
    CreatePathFolders(path);
    MapGrid grid;
    MapGen::GenerateGrid(grid, ctx);
    if (MapGen::WriteImage(grid, path.c_str())) ++written;
  }
  return written;
}
