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
  if (speed > 0.0f && length > 0.0f) shot.mDuration = length / speed;
  shot.mLinger = mLinger;
}

void FXControl::Update(FXShot& shot, float) {
  // Straight from the source to the target over the flight time.
  const float t = shot.mDuration > 0.0f ? std::min(shot.mElapsed / shot.mDuration, 1.0f) : 1.0f;
  shot.mPosition = vecops::Add(shot.mSource, vecops::Scale(vecops::Sub(shot.mTarget, shot.mSource), t));
}

void FXControl::Impact(FXShot& shot) { shot.PlayCue(FXC_IMPACT, shot.mPosition); }
