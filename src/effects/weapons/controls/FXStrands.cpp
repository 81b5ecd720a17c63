/*
 * Holds the steps that the strand emitters share and keeps no state of its own. A caller asks
 * ShouldEmit, pushes a pair, fills in both points and blends the older one last.
 */
#include "effects/weapons/controls/FXStrands.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/Noise.h"
#include "effects/particles/FxVec.h"
#include "effects/weapons/FXShot.h"

using namespace fxvec;

namespace fxstrands {

Vec3 HorizontalSide(const FXShot& shot) {
  // The line's ground direction turned by a right angle: a shot along +x gives (0, -1, 0).
  return Normalised(Vec3(shot.mTarget.y - shot.mSource.y, -(shot.mTarget.x - shot.mSource.x), 0.0f));
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vec3 Rot(float angle, const Vec3& e, const Vec3& n) { return std::sin(angle) * e + std::cos(angle) * n; }

void Wobble(FXTrailPoint& point, int strand, float time, const Vec3& e, const Vec3& n) {
  const float q = float(GameClock::EffectTime()) + time;
  const float seed = 77.77f * float(strand);
  const float na = ValueNoise2D(15.123f * q, seed + 17.765f * q, true) - 0.5f;
  const float nb = ValueNoise2D(17.123f * q, 19.765f * q + seed, true) - 0.5f;
  // The factor also enlarges the velocity the point already has, so the caller sets that first.
  point.mVelocity = (point.mVelocity + e * na + n * nb) * 1.5f;
}

bool ShouldEmit(const FXShot& shot, int strand, float interval, float stagger) {
  const FXTrailPoint* head = shot.mTrails[strand];
  // The rhythm depends on the caller storing the current time as the newest point's mBirth.
  return head ? shot.mElapsed - head->mBirth > interval : shot.mElapsed > stagger * float(strand);
}

Pair PushPair(FXShot& shot, int strand) {
  // The old head is read before the pushes replace it.
  Pair pair{nullptr, nullptr, shot.mTrails[strand]};
  pair.r = FXTrail::Push(shot, strand);
  pair.s = FXTrail::Push(shot, strand);
  return pair;
}

void BlendTowards(FXTrailPoint& r, const FXTrailPoint& before, const FXTrailPoint& s) {
  r.mPosition = 0.9f * before.mPosition + 0.1f * s.mPosition;
  r.mVelocity = 0.9f * before.mVelocity + 0.1f * s.mVelocity;
  r.mWidth = 0.9f * before.mWidth + 0.1f * s.mWidth;
}

}  // namespace fxstrands
