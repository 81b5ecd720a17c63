/*
 * Flies projectiles along curves that are a function of time alone. Start sets duration, arc and
 * direction; Update samples PathPoint for the head, lays pairs of smoke points behind it and lets
 * them drift; Draw queues passes and DeferredDraw draws their ribbons. The base class calls the
 * virtual PathPoint throughout, so the strands follow whatever curve a subclass gives. PathPoint
 * reads mDuration and mostly mArc, which therefore have to be set first.
 */
#include "effects/weapons/controls/FXLaunchers.h"

#include <algorithm>
#include <cmath>

#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/SpriteSpawns.h"
#include "effects/puffs/PuffBursts.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXShot.h"
#include "effects/weapons/FXShotOwner.h"
#include "effects/weapons/FXTrail.h"
#include "effects/weapons/controls/FXStrands.h"

using namespace fxvec;

namespace {

constexpr float kTwoPi = 6.28318530717959f;

float DistanceOf(const Vec3& a, const Vec3& b) { return (a - b).Length(); }

// 4 h g (1 - g) with h = min(1, 0.392 T²): short flights bend less.
float Lift(const FXShot& shot, float g) {
  // A flight of 1 s rises 0.392 at its middle; from about 1.6 s on the height stays at 1.
  const float h = std::min(1.0f, 0.392f * shot.mDuration * shot.mDuration);
  return 4.0f * h * g * (1.0f - g);
}

// Not clamped: times before the start or after the duration carry the curve on past its ends,
// which Update needs when it looks back in time. A zero duration counts as arrived.
float Phase(const FXShot& shot, float t) { return shot.mDuration > 0.0f ? t / shot.mDuration : 1.0f; }

}  // namespace

Vec3 FXMortarTubes::Line(const FXShot& shot, float g) { return shot.mSource * (1.0f - g) + shot.mTarget * g; }

void FXMortarTubes::Start(FXShot& shot) {
  const float d = DistanceOf(shot.mPosition, shot.mTarget);
  // b grows with distance up to 45 and makes long shots higher and slower. At d = 22.5 it is 0.5:
  // mArc is 5.625 high, the speed 12.58 and the flight about 1.79 s.
  const float b = std::min(d / 45.0f, 1.0f);
  shot.mArc = Vec3(0.0f, 0.0f, b * d / 2.0f);
  shot.mDuration = d / (14.8f * (1.0f - 0.3f * b));
  shot.mLinger = mLinger;
  // Has to come last, because PathPoint reads the arc and the duration set above.
  shot.mDirection = Normalised(PathPoint(shot, 0.1f) - shot.mPosition);
}

Vec3 FXMortarTubes::PathPoint(const FXShot& shot, float t) const {
  const float g = Phase(shot, t);
  // The factor peaks at 0.5 halfway, so the shell climbs half of mArc above the straight line.
  return Line(shot, g) + shot.mArc * (2.0f * g * (1.0f - g));
}

void FXMortarTubes::Update(FXShot& shot, float dt) {
  shot.mPosition = PathPoint(shot, shot.mElapsed);
  // The heading is the chord over the last half second, not the exact tangent. In the first half
  // second the earlier point lies on the curve's extension behind the source.
  shot.mDirection = Normalised(shot.mPosition - PathPoint(shot, shot.mElapsed - 0.5f));
  // Landing stops new strand points, but the old ones are still advected so that the smoke drifts
  // on through the linger.
  const bool flying = shot.mElapsed < shot.mDuration && !shot.mDone;
  for (int i = 0; i < 3; ++i) {
    if (flying) EmitStrand(shot, i);
    FXTrail::Advect(shot, i, dt);
  }
  if (mSmokeTrail && !shot.mDone) {
    FXTrail::EmitExhaust(shot, 3, dt, mSmokeLife, 0.5f);
    if (shot.mElapsed < shot.mDuration) SpawnTrailSparks(shot.mPosition, Vec3(0.0f, 0.0f, 0.0f), dt, mLinger * 0.5f);
  }
}

// Lays two points, r for 0.045 s ago and s for now, and gives them a drift that turns around the
// flight line. The order counts: the positions give the direction, the direction gives the side
// axes, and Wobble changes velocities already set.
void FXMortarTubes::EmitStrand(FXShot& shot, int i) {
  using namespace fxstrands;
  if (!ShouldEmit(shot, i, 0.05f, 0.0165f)) return;
  const float now = shot.mElapsed, then = now - 0.045f;
  const Pair pair = PushPair(shot, i);
  FXTrailPoint& r = *pair.r;
  FXTrailPoint& s = *pair.s;
  for (auto [point, time] : {std::pair{&r, then}, std::pair{&s, now}}) {
    point->mBirth = time;
    point->mPosition = PathPoint(shot, time);
    point->mDirection = kUp;
    point->mWidth = mStrandWidth;
  }
  const Vec3 d2 = Normalised(s.mPosition - r.mPosition);
  const Vec3 e = HorizontalSide(shot);
  const Vec3 n = Normalised(Cross(e, d2));
  // The strands differ in thickness: 0.4, 0.7 and 1.0 of mStrandWidth, times a random 0.5 to 1.5
  // shared by both points.
  const float w = RandFxRange(0.5f, 1.5f) * (0.3f * float(i) + 0.4f) * mStrandWidth;
  r.mWidth = s.mWidth = w;
  // Half a turn a second, with the strands a third of a turn apart: strand 1 at 1 s stands at
  // 0.833 of a turn.
  auto angle = [i](float t) { return (0.5f * t + 0.333f * float(i)) * kTwoPi; };
  const float f = 0.15f * float(i) + 0.2f;
  r.mVelocity = f * Rot(angle(then), e, n);
  s.mVelocity = f * Rot(angle(now), e, n);
  Wobble(r, i, now - 0.05f, e, n);
  Wobble(s, i, now, e, n);
  // Done after the wobble, so r blends final values and joins the strand to its previous pair
  // without a kink. The first pair has nothing to join.
  if (pair.before) BlendTowards(r, *pair.before, s);
}

void FXMortarTubes::Draw(FXShot& shot) {
  FXQueueShotPass(&shot, FXL_STRANDS);
  if (mSmokeTrail) FXQueueShotPass(&shot, FXL_EXHAUST);
}

void FXMortarTubes::DeferredDraw(FXShot& shot, int list) {
  if (list == FXL_EXHAUST) {
    FXTrail::DrawExhaust(shot, 3, mSmokeLife);
    return;
  }
  const Vec3 fog = ParticleLinked::FogColour();
  for (int i = 0; i < 3; ++i) FXTrail::DrawRibbon(shot, i, i, mLinger, fog * 0.5f, fog * 0.25f);
}

void FXMortarTubes::Impact(FXShot& shot) {
  FXControl::Impact(shot);
  PuffBursts::SpawnExplosion(shot.mPosition, 1.5f, 32);
}

// Goes straight to FXControl::Impact, past FXMortarTubes::Impact, so the canister releases its
// cloud without the explosion.
void FXSmokeLauncher::Impact(FXShot& shot) {
  FXControl::Impact(shot);
  const float duration = CloudDurationFor(shot, 12.0f);
  const float radius = shot.mOwner ? shot.mOwner->AreaBase() : 0.0f;
  // The puffs take the whole seconds of the duration; the battlefield's
  // cloud that blocks sight lasts 12.
  PuffBursts::SpawnSmokeCloud(shot.mPosition, radius, int(std::clamp(duration, 0.0f, 4096.0f)), 12.0f);
}

void FXPoisonLauncher::Impact(FXShot& shot) {
  FXControl::Impact(shot);
  const float duration = CloudDurationFor(shot, 10.0f);
  const float radius = shot.mOwner ? shot.mOwner->AreaBase() : 0.0f;
  // The clamp comes before the cast because a float outside int's range has no defined result; the
  // cast drops fractions, so 7.9 s gives 7.
  PuffBursts::SpawnPoisonCloud(shot.mPosition, radius, int(std::clamp(duration, 0.0f, 4096.0f)), 10.0f);
}

void FXCannonTubes::Start(FXShot& shot) {
  shot.mArc = kUp;
  shot.mDuration = DistanceOf(shot.mPosition, shot.mTarget) / 24.0f;
  shot.mLinger = mLinger;
  shot.mDirection = Normalised(shot.mTarget - shot.mPosition);
}

Vec3 FXCannonTubes::PathPoint(const FXShot& shot, float t) const {
  const float g = Phase(shot, t);
  return Line(shot, g) + shot.mArc * Lift(shot, g);
}

void FXRocketLauncherTubes::Start(FXShot& shot) {
  shot.mArc = kUp;
  const float v = MissileSpeedFor(shot, mSpeed);
  shot.mDuration = v > 0.0f ? DistanceOf(shot.mPosition, shot.mTarget) / v : 0.2f;
  shot.mLinger = mLinger;
  shot.mDirection = Normalised(shot.mTarget - shot.mPosition);
}

Vec3 FXRocketLauncherTubes::PathPoint(const FXShot& shot, float t) const {
  const float phase = Phase(shot, t);
  // Squaring the phase makes the rocket start slowly and speed up: at half the time it has covered
  // a quarter of the way.
  const float g = phase * phase;
  return Line(shot, g) + shot.mArc * Lift(shot, g);
}

void FXHomingRocketTubes::Start(FXShot& shot) {
  shot.mDirection = Normalised(shot.mTarget - shot.mPosition);
  const float v = MissileSpeedFor(shot, 12.0f);
  const float d = DistanceOf(shot.mPosition, shot.mTarget);
  float t = v > 0.0f ? d / v : 0.2f;
  // The three rockets of a volley (values 0, 1, 2) bend up, to one side and
  // to the other.
  const Vec3 side = fxstrands::Cross(shot.mDirection, kUp);
  Vec3 arc = kUp;
  if (shot.mValue == 1) arc = arc + side;
  if (shot.mValue == 2) arc = arc - side;
  shot.mArc = Normalised(arc) * (0.2f * d);
  // Adds time for the detour of the bend. With d = 30 and v = 12 that is 2.5 s + 6 / 12 = 3 s,
  // which the random factor stretches to between 3 and 4.5 s.
  if (v > 0.0f) t += shot.mArc.Length() / v;
  shot.mDuration = t * RandGameRange(1.0f, 1.5f);
  shot.mLinger = mLinger;
}

Vec3 FXHomingRocketTubes::PathPoint(const FXShot& shot, float t) const {
  const float phase = Phase(shot, t);
  const float g = phase * phase;
  const float k = (1.0f - g) * (1.0f - g);
  // The bend is zero at both ends and strongest early: its weight is about 0.93 at g = 0.25 and
  // 0.625 at g = 0.5, so the rockets fan out and then close in on the target.
  return Line(shot, g) + shot.mArc * ((1.0f - g) * 4.0f * k * (1.0f - k) + g * (1.0f - g));
}
