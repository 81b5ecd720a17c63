/*
 * Derives the rock records from the map's cells and moves them to and from the cache. Build makes
 * three passes: it counts rock walls around open cells into Cover, places rocks from the still
 * unchanged cell types, and then turns the counted cells into obstacles and wipes Cover. Sizes,
 * depths and crag variants come from a hash of the cell's coordinates, so the same cells give the
 * same rocks. Clear and a completed Serialise drop the batched flag, which makes the next batched
 * draw build its mesh again.
 */
#include "terrain/view/RockSet.h"

#include <cmath>

#include "core/files/SArc.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "terrain/CCubeMap.h"
#include "terrain/GridCell.h"

RockSet& RockSet::Get() {
  static RockSet set;
  return set;
}

void RockSet::Clear() {
  mRecords.clear();
  mBatched = false;
}

void RockSet::Build(CCubeMap& map, int32_t rockKind) {
  Clear();
  const int32_t W = map.mWidth, H = map.mHeight;
  if (W < 3 || H < 3) return;
  auto type = [&map](int32_t x, int32_t y) { return map.TypeAt(x, y); };
  // The outermost cells are left out so that all eight neighbours lie inside the map.
  for (int32_t y = 1; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x) {
      GridCell& c = map.CellAt(x, y);
      if (c.Type != kCellOpen) continue;
      int walls = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && type(x + dx, y + dy) == kCellRockWall) ++walls;
      c.Cover = uint8_t(walls);
    }
  for (int32_t y = 2; y <= H - 2; ++y)
    for (int32_t x = 1; x <= W - 2; ++x) {
      const uint8_t t = type(x, y);
      // Stands in for a random number. Cell (2, 3) gives about 1641.53, from which the angle,
      // depth, size and crag variant below all follow.
      const float w = 152.213f * float(x) + 445.7f * float(y);
      const float ground = map.HeightAt(Vec3(float(x), float(y), 0.0f));
      RockRecord r;
      r.angle = w;
      if (t == kCellRockWall) {
        const uint8_t left = type(x - 1, y), right = type(x + 1, y), up = type(x, y - 1), down = type(x, y + 1);
        if (left == kCellRockWall && right == kCellRockWall && up == kCellRockWall && down == kCellRockWall) continue;
        // The four sides and three of the diagonals, as the rocks have
        // always looked for water.
        const uint8_t near[7] = {left, right, up, down, type(x - 1, y - 1), type(x + 1, y - 1), type(x - 1, y + 1)};
        bool nearWater = false, bySea = false;
        for (uint8_t n : near) {
          nearWater = nearWater || n == kCellWater;
          bySea = bySea || n == kCellVoid;
        }
        // Extra depth of 0.25 to 0.55 and a scale of 0.7 to 1.3; for cell (2, 3) about 0.30 and
        // 1.16.
        float d = std::fmod(w, 10.0f) * 0.03f + 0.25f;
        float s = std::fmod(w, 2.0f) * 0.3f + 0.7f;
        float zScale = s;
        r.model = kRock;
        bool skipWater = false;
        if (rockKind == 1) {
          // One case in six is a low crag, two are tall crags where no water was found, and the
          // rest are large ones. Cell (2, 3) gives 11490 % 6 = 0, a low crag.
          const int g = int(int64_t(w * 7.0f) % 6);
          if (g == 0) {
            r.model = kCragLow;
            d += 1.0f;
            s = zScale = std::fmod(w, 2.0f) * 0.4f + 0.4f;
          } else if ((g == 1 || g == 2) && !nearWater) {
            r.model = kCragTall;
            skipWater = true;
          } else {
            r.model = kCragLarge;
          }
        }
        if (nearWater && !skipWater) {
          zScale *= 1.5f;
          d += 2.0f;
        }
        r.position = Vec3(float(x) + 0.5f, float(y) + 0.5f, ground - 2.0f - d);
        r.scale = Vec3(s, s, zScale);
        r.bySea = bySea ? 1 : 0;
        mRecords.push_back(r);
      } else if (t == kCellOpen) {
        if (type(x - 1, y) != kCellWater && type(x + 1, y) != kCellWater && type(x, y - 1) != kCellWater &&
            type(x, y + 1) != kCellWater)
          continue;
        float sink = 0.0f;
        r.model = kRock;
        // The negative sink raises the crag: it stands at ground - 1.75, the plain rock at ground
        // - 2.5.
        if (rockKind == 1) r.model = kCragTall, sink = -0.75f;
        r.position = Vec3(float(x) + 0.5f, float(y) + 0.5f, ground - 2.5f - sink);
        r.scale = Vec3(1, 1, 1);
        mRecords.push_back(r);
      }
    }
  for (int32_t i = 0; i < map.mCount; ++i) {
    GridCell& c = map.mCells[i];
    // Must wait until the rocks are placed: the pass above looks for open cells, and one turned
    // into an obstacle earlier would lose its water's edge rock.
    if (c.Type == kCellOpen && c.Cover > 0) c.Type = kCellObstacle;
    c.Cover = 0;
  }
}

void RockSet::Serialise(SArc& ar) {
  int32_t n = int32_t(mRecords.size());
  // A record takes 33 bytes in the cache: the flag is one byte.
  if (!ar.SerialiseCount(n, kMaxRecords, 33)) return;
  if (ar.IsLoading()) mRecords.assign(size_t(n), RockRecord{});
  for (RockRecord& r : mRecords) {
    ar.SerialiseInt(r.model);
    ar.Bytes(&r.position.x, 4, 3);
    ar.SerialiseFloat(r.angle);
    ar.Bytes(&r.scale.x, 4, 3);
    ar.SerialiseByte(r.bySea);
    if (ar.Failed()) break;
    if (r.model < 0 || r.model >= kStaticSlots) ar.Reject();
    const float v[7] = {r.position.x, r.position.y, r.position.z, r.angle, r.scale.x, r.scale.y, r.scale.z};
    for (float f : v)
      if (!std::isfinite(f)) ar.Reject();
    if (ar.Failed()) break;
  }
  // A refused load leaves no rocks rather than a half-read list.
  if (ar.IsLoading() && ar.Failed()) mRecords.clear();
  mBatched = false;
}
