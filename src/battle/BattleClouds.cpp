// The battlefield's clouds and tracers, the region query, the focus by squad
// icon and the bounds of the units on the field.

#include <algorithm>
#include <limits>
#include <cmath>

#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/math/Geometry.h"
#include "gui/pages/PageSelection.h"

namespace {
constexpr uint32_t kTracerBlocked = 0xFFFF0000u;
constexpr uint32_t kTracerClear = 0xFF0088FFu;

// Drops the records whose age passed their lifetime, keeping the order of the rest.
template <typename Record>
void Age(std::vector<Record>& records, float dt) {
  for (Record& r : records) r.mAge += dt;
  records.erase(std::remove_if(records.begin(), records.end(), [](const Record& r) { return r.mAge > r.mLifetime; }),
                records.end());
}
}  // namespace

void RBattlefield::AddCloudZone(const Vec3& centre, float radius, float lifetime, int kind) {
  CloudZone zone;
  zone.mLifetime = lifetime;
  zone.mCentre = centre;
  zone.mRadius = radius;
  zone.mKind = kind;
  mClouds.push_back(zone);
}

int RBattlefield::CountCloudZones(int side, const void* deed) const {
  // Only a zone with an owner would look at the side and the deed, and zones have none.
  (void)side;
  (void)deed;
  return static_cast<int>(mClouds.size());
}

bool RBattlefield::LineThroughClouds(const Vec3& from, const Vec3& to) {
  bool blocked = false;
  const Vec2 a{from.x, from.y}, b{to.x, to.y};
  for (const CloudZone& zone : mClouds) {
    if (SegmentDistance(a, b, Vec2{zone.mCentre.x, zone.mCentre.y}) <= zone.mRadius) {
      blocked = true;
      break;
    }
  }
  const Vec3 up(0.0f, 0.0f, 1.0f);
  AddTracer(Vec3(from.x, from.y, from.z + up.z), Vec3(to.x, to.y, to.z + up.z), 2.0f,
            blocked ? kTracerBlocked : kTracerClear);
  return blocked;
}

void RBattlefield::AddTracer(const Vec3& from, const Vec3& to, float lifetime, uint32_t colour) {
  Tracer t;
  t.mLifetime = lifetime;
  t.mFrom = from;
  t.mTo = to;
  t.mColour = colour;
  mTracers.push_back(t);
}

void RBattlefield::AgeCloudZones(float dt) { Age(mClouds, dt); }
void RBattlefield::AgeTracers(float dt) { Age(mTracers, dt); }

// ---- region query

void RBattlefield::RegionBegin(int x, int y, int reach) {
  int width = 0, height = 0;
  if (const RArena* arena = RArena::Get())
    if (const CCubeMap* map = arena->Map()) {
      width = map->mWidth;
      height = map->mHeight;
    }
  // The bounds in 64 bits: a reach or a cell near the ends of int cannot wrap.
  auto clampSpan = [](int64_t lo, int64_t hi, int size, int& outLo, int& outHi) {
    const int64_t top = std::max(size - 1, 0);
    outLo = static_cast<int>(std::clamp<int64_t>(lo, 0, top));
    outHi = static_cast<int>(std::clamp<int64_t>(hi, 0, top));
    if (outLo > outHi) outLo = outHi;
  };
  const int64_t r = int64_t{reach} + 1;
  if (width > 0 && height > 0) {
    clampSpan(x - r, x + r, width, mRegion.x0, mRegion.x1);
    clampSpan(y - r, y + r, height, mRegion.y0, mRegion.y1);
  } else {
    // Without a map the square is not narrowed to cells, only kept in int.
    auto fit = [](int64_t v) {
      return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    mRegion.x0 = fit(x - r);
    mRegion.x1 = fit(x + r);
    mRegion.y0 = fit(y - r);
    mRegion.y1 = fit(y + r);
  }
  mRegion.next = 0;
  mRegion.collected = false;
}

RActor* RBattlefield::RegionNext() {
  // The grid's candidates are gathered on the first step of the walk.
  if (!mRegion.collected) {
    mRegion.collected = true;
    mRegion.narrowed = mGrid.Collect(float(mRegion.x0), float(mRegion.y0), float(mRegion.x1), float(mRegion.y1),
                                     mRegion.candidates);
  }
  const std::vector<RActor*>& all = mLists[0];
  const size_t count = mRegion.narrowed ? mRegion.candidates.size() : all.size();
  while (mRegion.next < count) {
    const size_t at = mRegion.narrowed ? mRegion.candidates[mRegion.next++] : mRegion.next++;
    if (at >= all.size()) continue;
    RActor* unit = all[at];
    const Vec3 p = unit->Position();
    if (p.x >= static_cast<float>(mRegion.x0) && p.x <= static_cast<float>(mRegion.x1) &&
        p.y >= static_cast<float>(mRegion.y0) && p.y <= static_cast<float>(mRegion.y1))
      return unit;
  }
  return nullptr;
}

void RBattlefield::UnitsNear(float x0, float y0, float x1, float y1, std::vector<uint32_t>& out) const {
  if (mGrid.Collect(x0, y0, x1, y1, out)) return;
  out.resize(mLists[0].size());
  for (uint32_t i = 0; i < out.size(); ++i) out[i] = i;
}

// ---- focus and bounds

void RBattlefield::FocusByIcon(int icon, bool quiet) {
  SideIter it;
  it.Begin(SIF_GROUP_HEAD, 1);
  while (RActor* unit = it.Next()) {
    if (unit->GetSquad() != icon) continue;
    RActor::SetFocused(unit, quiet);
    // The strategy pages' unit-tap toggle (the battle unit's details) goes off.
    GetPageSelection().mUnitDetail = false;
    return;
  }
  RActor::SetFocused(nullptr, true);
}

bool RBattlefield::BoundsOf(int filter, Vec3& centre, float& radius) const {
  Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  bool any = false;
  for (const RActor* unit : mLists[0]) {
    if (!SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE | filter)) continue;
    const Vec3 p = unit->Position();
    lo = Vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    any = true;
  }
  if (!any) return false;
  centre = Vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
  radius = 0.5f * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) + (hi.z - lo.z) * (hi.z - lo.z));
  return true;
}
