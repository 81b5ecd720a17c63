/*
 * Gives a weapon shot its default flight. Start has to run first: it derives the direction and
 * duration from source and target, and Update then places the shot from the elapsed time, which it
 * reads but does not advance. Impact ends the flight, and the free functions help with fading and
 * unclamped motion.
 */
#include "effects/weapons/FXControl.h"

#include <algorithm>

#include "effects/weapons/FXShot.h"
#include "effects/weapons/VecOps.h"

void FXControl::Start(FXShot& shot) {
  const Vec3 d = vecops::Sub(shot.mTarget, shot.mSource);
  shot.mDirection = vecops::Unit(d);
  const float length = vecops::Length(d);
  // Rockets fly at the firing unit's missile speed.
  const float speed = mSmokeTrail && mSpeed > 0.0f ? MissileSpeedFor(shot, mSpeed) : mSpeed;
  // A distance of 50 at speed 100 takes 0.5 s. With zero speed or distance the shot keeps the
  // duration it came with.
  if (speed > 0.0f && length > 0.0f) shot.mDuration = length / speed;
  shot.mLinger = mLinger;
}

void FXControl::Update(FXShot& shot, float) {
  // Straight from the source to the target over the flight time.
  const float t = shot.mDuration > 0.0f ? std::min(shot.mElapsed / shot.mDuration, 1.0f) : 1.0f;
  shot.mPosition = vecops::Add(shot.mSource, vecops::Scale(vecops::Sub(shot.mTarget, shot.mSource), t));
}

void FXControl::Draw(FXShot&) {}

void FXControl::DeferredDraw(FXShot&, int) {}

void FXControl::Impact(FXShot& shot) {
  shot.mDone = true;
  shot.PlayCue(FXC_IMPACT, shot.mTarget);
}

Vec3 FXControl::PathPoint(const FXShot& shot, float) const { return shot.mPosition; }

void FXControl::ShapeStrands(FXShot&, int, FXTrailPoint&, FXTrailPoint&, const Vec3&, const Vec3&) {}

uint32_t ScaleAlpha(uint32_t colour, int factor) {
  // The shift divides by 256, so even factor 255 turns alpha 255 into 254.
  const uint32_t a = ((colour >> 24) * uint32_t(std::clamp(factor, 0, 255))) >> 8;
  return (a << 24) | (colour & 0x00FFFFFFu);
}

int FadeByte(const FXShot& shot) {
  const float f = 255.0f * shot.FadeFactor();
  // NaN falls to 0, and the limits apply before the cast.
  return !(f > 0.0f) ? 0 : f >= 255.0f ? 255 : int(f);
}

void LerpPosition(FXShot& shot) {
  const float t = shot.mDuration > 0.0f ? shot.mElapsed / shot.mDuration : 1.0f;
  shot.mPosition = vecops::Add(vecops::Scale(shot.mSource, 1.0f - t), vecops::Scale(shot.mTarget, t));
}
