/*
 * Scatters rocks and plants over a map's open ground from jittered lattices, and saves or reloads
 * the result. Plant takes its draws from the gameplay random stream in a fixed order, and a
 * rejected spot uses fewer draws than an accepted one, so moving a test or a draw shifts whatever
 * is placed after it. Placing and loading both start from Clear, which also resets the batch
 * flags.
 */
#include "terrain/view/Foliage.h"

#include <cmath>

#include "core/data/DebugOpts.h"
#include "core/files/SArc.h"
#include "core/math/Random.h"
#include "terrain/CCubeMap.h"

namespace {

// The comparisons are negated so that NaN also reads as rock and does not reach the integer
// conversion, which is undefined for it.
uint8_t TypeAtPoint(const CCubeMap& g, float x, float y) {
  // Far-off points are off the map, which reads as rock.
  if (!(std::fabs(x) < 1e6f) || !(std::fabs(y) < 1e6f)) return kCellRockWall;
  return g.TypeAt(int32_t(x), int32_t(y));
}

// The first probe that is not open settles it. The point (10.5, 20.5) probes x 9.5 and 11.5, at y
// 20.5 and 22.5.
bool OnEdge(const CCubeMap& g, float x, float y) {
  const float probes[4][2] = {{x - 1, y}, {x + 1, y}, {x + 1, y + 2}, {x - 1, y + 2}};
  for (const auto& p : probes)
    if (TypeAtPoint(g, p[0], p[1]) != kCellOpen) return true;
  return false;
}

FoliageItem Item(const CCubeMap& g, float x, float y) {
  FoliageItem it;
  it.position = Vec3(x, y, 0.0f);
  it.position.z = g.HeightAt(it.position);
  return it;
}

// Both ends are included: {25, 29} gives 25 plus a remainder of 0 to 4. hi must not be below lo,
// or the divisor can become zero.
struct Range {
  int lo, hi;
  int Draw() const { return lo + int(RandGameU32() % uint32_t(hi - lo + 1)); }
};

}  // namespace

Foliage& Foliage::Get() {
  static Foliage foliage;
  return foliage;
}

void Foliage::Clear() {
  mPlants.clear();
  mRocks.clear();
  mPlantsBatched = mRocksBatched = false;
}

void Foliage::Plant(const CCubeMap& g, const FoliageLook& look) {
  Clear();
  const Range cluster = look.desert ? Range{25, 29} : Range{1, 24};
  const Range rare = look.desert ? Range{25, 27} : Range{1, 5};
  const Range common = look.desert ? Range{28, 29} : Range{6, 24};
  const int perCluster = look.desert ? 4 : 12;

  // Switching rocks off skips their draws too, so the plants then start from another point in the
  // stream.
  if (IsDebugOpt(DBG_ROCKS)) {
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) {
        // One node in 18 passes on average; the second draw is made only when the first gives
        // zero.
        if (RandGameU32() % 6 != 0 || RandGameU32() % 3 != 0) continue;
        const float x = (RandGameRange(-0.5f, 0.5f) + float(c)) * 4.0f;
        const float y = (RandGameRange(-0.5f, 0.5f) + float(r)) * 4.0f;
        FoliageItem it = Item(g, x, y);
        if (TypeAtPoint(g, x, y) != kCellOpen) continue;
        it.angle = RandGameFloat(360.0f);
        it.model = int32_t(RandGameU32() & 7) + 30;
        mRocks.push_back(it);
      }
    for (int r = 0; r < 128; ++r)
      for (int c = 0; c < 128; ++c) {
        if (RandGameU32() % 3 != 0 || RandGameU32() % 3 != 0) continue;
        const float x = RandGameRange(-0.5f, 0.5f) + float(c);
        const float y = RandGameRange(-0.5f, 0.5f) + float(r);
        FoliageItem it = Item(g, x, y);
        if (TypeAtPoint(g, x, y) != kCellOpen || !OnEdge(g, x, y)) continue;
        it.angle = RandGameFloat(360.0f);
        it.model = int32_t(RandGameU32() % 6) + 31;
        mRocks.push_back(it);
      }
  }
  if (!IsDebugOpt(DBG_PLANTS) || !look.plants) return;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      // Lava keeps about a quarter of the clusters. The flag is tested first, so a map without
      // lava spends no draw here.
      if (look.lava && (RandGameU32() & 3) != 0) continue;
      if (RandGameU32() % 3 != 0) continue;
      if (look.desert && RandGameU32() % 7 != 0) continue;
      const float cx = (RandGameRange(-0.5f, 0.5f) + float(c)) * 8.0f;
      const float cy = (RandGameRange(-0.5f, 0.5f) + float(r)) * 8.0f;
      for (int k = 0; k < perCluster; ++k) {
        const float x = cx + RandGameRange(-2.0f, 2.0f);
        const float y = cy + RandGameRange(-2.0f, 2.0f);
        FoliageItem it = Item(g, x, y);
        if (TypeAtPoint(g, x, y) != kCellOpen) continue;
        it.angle = RandGameFloat(360.0f);
        it.model = cluster.Draw();
        mPlants.push_back(it);
      }
    }
  for (int r = 0; r < 128; ++r)
    for (int c = 0; c < 128; ++c) {
      if (look.lava && (RandGameU32() & 3) != 0) continue;
      if ((RandGameU32() & 1) != 0) continue;
      if (look.desert && RandGameU32() % 7 != 0) continue;
      const float x = RandGameRange(-0.5f, 0.5f) + float(c);
      const float y = RandGameRange(-0.5f, 0.5f) + float(r);
      FoliageItem it = Item(g, x, y);
      if (TypeAtPoint(g, x, y) != kCellOpen || !OnEdge(g, x, y)) continue;
      it.angle = RandGameFloat(360.0f);
      // The common range is used about 19 times in 20; choosing the range and choosing the model
      // are separate draws.
      it.model = (RandGameU32() % 20 != 0 ? common : rare).Draw();
      mPlants.push_back(it);
    }
}

namespace {

bool SerialiseItems(SArc& ar, std::vector<FoliageItem>& list, int32_t lo, int32_t hi) {
  int32_t count = int32_t(list.size());
  if (!ar.SerialiseCount(count, Foliage::kMaxItems, 20)) return false;
  // The count has passed its limit by now, so a damaged cache cannot ask for a huge list.
  if (ar.IsLoading()) list.assign(size_t(count), FoliageItem{});
  for (FoliageItem& it : list) {
    ar.SerialiseVec3(it.position);
    ar.SerialiseFloat(it.angle);
    ar.SerialiseInt(it.model);
    if (ar.Failed()) return false;
    if (ar.IsLoading() && (!std::isfinite(it.position.x) || !std::isfinite(it.position.y) ||
                           !std::isfinite(it.position.z) || !std::isfinite(it.angle) || it.model < lo ||
                           it.model > hi)) {
      ar.Reject();
      return false;
    }
  }
  return true;
}

}  // namespace

void Foliage::Serialise(SArc& ar) {
  if (ar.IsLoading()) Clear();
  // Rocks are not read once the plants have failed, and a failure in the rocks also discards
  // plants that loaded correctly.
  const bool ok = SerialiseItems(ar, mPlants, kFirstPlant, kLastPlant) && SerialiseItems(ar, mRocks, kFirstRock, kLastRock);
  if (ar.IsLoading() && !ok) Clear();
}
