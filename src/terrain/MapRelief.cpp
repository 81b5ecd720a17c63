// The relief the map mesh and the water add to a generated battle map:
// gentle noise, flattened around the main entrances, with a hill or a pit.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/data/DebugOpts.h"
#include "core/math/Noise.h"
#include "terrain/MapGen.h"

// Eases from 0 to 1 along half a cosine, level at both ends, so slopes join flat ground without a
// crease. Halfway, at start + width / 2, it gives 0.5.
float CosineRamp(float a, float start, float width) {
  if (a <= start) return 0.0f;
  if (a < start + width) return 0.5f - 0.5f * std::cos((a - start) * std::numbers::pi_v<float> / width);
  return 1.0f;
}

namespace {

float GroundDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

float EntranceProximity(const Vec3& p, const Vec3& mainA, const Vec3& mainB) {
  const float d = std::min(GroundDistance(p, mainA), GroundDistance(p, mainB));
  // Full strength within 5 units of the nearer main entrance and none from 10 on; 7.5 units away
  // gives 0.5.
  return std::clamp((10.0f - d) / 5.0f, 0.0f, 1.0f);
}

float TerrainNoiseHeight(const Vec3& p, const GenCtx& ctx, const Vec3& mainA, const Vec3& mainB) {
  if (!IsDebugOpt(DBG_NOISY)) return 0.0f;
  float r = ValueNoiseOctaves(p.x, p.y) * 4.0f + 1.0f;
  const float e = EntranceProximity(p, mainA, mainB);
  // Pulls the noise towards height 3, reached exactly where e is 1. The hill or pit is added
  // afterwards, so it can still shift this ground.
  if (e > 0.0f) r += e * (3.0f - r);
  if (ctx.HeightFeature == 0) return r;

  Vec3 centre = ctx.FeatureLocation == 1   ? mainA
                : ctx.FeatureLocation == 2 ? mainB
                                           : Vec3{(mainA.x + mainB.x) * 0.5f, (mainA.y + mainB.y) * 0.5f,
                                                  (mainA.z + mainB.z) * 0.5f};
  float v = std::sqrt((p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y) +
                      (p.z - centre.z) * (p.z - centre.z));
  // Both features fade out towards the map edge.
  const float u = 2.0f * std::min({p.x, p.y, 128.0f - p.x, 128.0f - p.y});
  float w = 0.0f;
  if (ctx.HeightFeature == 2) {
    // Near an edge v is raised to at least 40, where the pit's sum is 3 + 4 - 7 = 0. Up to v = 16
    // the depth is -7, with a ledge at -3 from 24 to 28.
    if (u < 40.0f && v < 40.0f - u) v = 40.0f - u;
    w = 3.0f * CosineRamp(v, 28.0f, 12.0f) + 4.0f * CosineRamp(v, 16.0f, 8.0f) - 7.0f;
  } else if (ctx.HeightFeature == 1) {
    // The hill uses the same edge trick with 65: v = 65 gives a = 0 and no height, while v up to
    // 10 gives a of 55 or more and the full 7.
    if (u < 65.0f && v < 65.0f - u) v = 65.0f - u;
    const float a = std::max(65.0f - v, 0.0f);
    w = 3.0f * CosineRamp(a, 30.0f, 25.0f) + 4.0f * CosineRamp(a, 16.0f, 20.0f);
  }
  return r + w;
}
