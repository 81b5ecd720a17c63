// The terrain cache: one routine moves the whole generated map both ways.
//
// Layout, little-endian through SArc:
//   u32 stamp "MCH2" (kCacheStamp; another value is a stale cache)
//   bool terrain flag
//   list player spawn points, list enemy spawn points (i32 count + 3 x f32)
//   3-vector player main point, 3-vector enemy main point
//   list structure points
//   -- the open field's cache ends here --
//   map mesh block (MapMesh::Serialise)
//   i32 width, i32 height (128 x 128 only)
//   i32 cell size (104)
//   width x height raw 104-byte cells
//   foliage: plants list, rocks list
//   rock set: i32 count + 33-byte records (model slot, position, angle,
//   scale, in-water flag byte)
// Every count is capped, every cell's type and prop model slot checked, its
// floats finite and its directions no longer than a unit; a cache that fails
// any check is refused and the map is generated again.

#include <cmath>

#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "models/table/RModels.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/LandTexture.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/RockSet.h"
#include "terrain/view/Water.h"

namespace {

constexpr int32_t kCellBytes = 104;
// Spawn lists hold one point per entrance; structure points four at most.
constexpr int32_t kMaxPoints = 64;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Points(SArc& ar, std::vector<Vec3>& list) {
  int32_t n = int32_t(list.size());
  if (!ar.SerialiseCount(n, kMaxPoints, 12)) return false;
  if (ar.IsLoading()) list.assign(size_t(n), Vec3(0, 0, 0));
  for (Vec3& p : list) ar.SerialiseVec3(p);
  if (ar.IsLoading())
    for (const Vec3& p : list)
      if (!Finite(p)) ar.Reject();
  return !ar.Failed();
}

// A component of a unit vector or of zero; NaN fails too. A cache hit
// keeps the cells' wall directions and clearance gradients as stored (they
// are not derived again), and the battle pushes units along the gradient.
bool UnitComponent(float v) { return v >= -1.001f && v <= 1.001f; }

bool CellsSound(const RTerrain& t) {
  for (int32_t i = 0; i < t.mCount; ++i) {
    const GridCell& c = t.mCells[i];
    if (c.Type > kCellRockWall || c.PropModel >= kStaticSlots || !std::isfinite(c.Elevation)) return false;
    for (const Vec3& p : c.MeshPoints)
      if (!Finite(p)) return false;
    for (float v : {c.EdgeDir.x, c.EdgeDir.y, c.EdgeDir.z, c.Gradient.x, c.Gradient.y})
      if (!UnitComponent(v)) return false;
  }
  return true;
}


}  // namespace

void RTerrain::Serialise(SArc& ar) {
  uint32_t stamp = kCacheStamp;
  ar.SerialiseUInt(stamp);
  if (ar.IsLoading() && !ar.Failed() && stamp != kCacheStamp) ar.Reject();
  bool flag = *mSite.terrainFlag != 0;
  ar.SerialiseBool(flag);
  if (ar.Failed()) return;
  // The file of a battle map never holds an open field, nor the reverse.
  if (ar.IsLoading() && flag != (*mSite.terrainFlag != 0)) {
    ar.Reject();
    return;
  }
  if (!Points(ar, *mSite.playerSpawns) || !Points(ar, *mSite.enemySpawns)) return;
  ar.SerialiseVec3(*mSite.playerMain);
  ar.SerialiseVec3(*mSite.enemyMain);
  if (ar.IsLoading() && (!Finite(*mSite.playerMain) || !Finite(*mSite.enemyMain))) ar.Reject();
  if (ar.Failed() || !Points(ar, *mSite.structurePoints)) return;
  if (!flag) return;

  if (ar.IsLoading()) {
    mMeshes.clear();
    mMeshes.push_back(std::make_unique<MapMesh>());
  }
  if (mMeshes.empty()) mMeshes.push_back(std::make_unique<MapMesh>());
  mMeshes.front()->Serialise(ar);
  int32_t size[2] = {mWidth, mHeight};
  ar.Bytes(size, 4, 2);
  int32_t cellBytes = kCellBytes;
  ar.SerialiseInt(cellBytes);
  if (ar.Failed()) return;
  if (ar.IsLoading()) {
    if (size[0] != kMapSide || size[1] != kMapSide || cellBytes != kCellBytes ||
        ar.Remaining() < size_t(kMapSide) * kMapSide * kCellBytes) {
      ar.Reject();
      return;
    }
    Resize({size[0], size[1]});
  }
  ar.Bytes(mCells.get(), kCellBytes, size_t(mCount));
  if (ar.IsLoading() && !ar.Failed() && !CellsSound(*this)) ar.Reject();
  if (ar.Failed()) return;
  Foliage::Get().Serialise(ar);
  if (ar.Failed()) return;
  RockSet::Get().Serialise(ar);
  if (ar.Failed()) return;
  if (ar.IsLoading()) {
    mFoliageCells.clear();
    for (const auto* list : {&Foliage::Get().mPlants, &Foliage::Get().mRocks})
      for (const FoliageItem& it : *list) mFoliageCells.push_back(CellIndexAt(it.position));
  }
  CWater::Get().GenMesh(*this, Relief());
}

bool RTerrain::LoadCache(const std::string& path) {
  bool ok = false;
  {
    SArc ar(true, path.c_str(), kArcPakFile);
    if (!ar.Stream()) return false;
    Serialise(ar);
    // Bytes past the last field mean the file is not what this build wrote.
    ok = !ar.Failed() && ar.Remaining() == 0;
  }
  if (!ok) {
    // A damaged map is generated again over whatever was read.
    Foliage::Get().Clear();
    mMeshes.clear();
    return false;
  }
  if (*mSite.terrainFlag == 0) return true;
  const std::string base = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0);
  return mLand->SaveOrLoad(true, base);
}

bool RTerrain::SaveCache(const std::string& path) {
  CreatePathFolders(path);
  bool ok = false;
  {
    SArc ar(false, path.c_str(), kArcPakFile);
    if (!ar.Stream()) return false;
    Serialise(ar);
    ok = ar.Close() && !ar.Failed();
  }
  if (*mSite.terrainFlag == 0) return ok;
  const std::string base = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0);
  return mLand->SaveOrLoad(false, base) && ok;
}
