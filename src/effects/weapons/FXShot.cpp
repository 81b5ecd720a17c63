/*
 * Manages what a live shot holds, its fade and its sounds. A cue goes from PlayCue through the
 * shot's controller to the installed sound links, and stays silent when the manager, controller or
 * a needed link is absent. A shot tracks one light slot at a time, and Release returns it together
 * with the trail points.
 */
#include "effects/weapons/FXShot.h"

#include <algorithm>

#include "effects/lights/TransientLights.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXShotOwner.h"
#include "effects/weapons/VecOps.h"

namespace {
FXSoundLinks gSound;
}  // namespace

void SetFXSoundLinks(const FXSoundLinks& links) { gSound = links; }
const FXSoundLinks& GetFXSoundLinks() { return gSound; }

int PositionalVolumeOffset(const Vec3& eye, const Vec3& at) {
  // At distance 130 this gives 80, and the offset becomes -1500.
  const float d = std::clamp(vecops::Distance(eye, at) - 50.0f, 0.0f, 160.0f);
  return static_cast<int>(-3000.0f * d / 160.0f);
}

int PlayPositionalSound(const Vec3& at, int cue) {
  if (!gSound.play || !gSound.eye || cue <= 0) return -1;
  return gSound.play(cue, PositionalVolumeOffset(gSound.eye(), at));
}

void StopPositionalSound(int cue, int buffer) {
  if (buffer >= 0 && gSound.stop) gSound.stop(cue, buffer);
}

float CloudDurationFor(const FXShot& shot, float base) {
  return shot.mOwner ? shot.mOwner->CloudDuration(base) : base;
}

float MissileSpeedFor(const FXShot& shot, float base) {
  return shot.mOwner ? shot.mOwner->MissileSpeed(base) : base;
}

void FXShot::Reset() {
  // Drops the trail and light references without giving them back, so a shot in use needs Release
  // first.
  mDone = false;
  mOwner = nullptr;
  for (FXTrailPoint*& t : mTrails) t = nullptr;
  mLight = -1;
}

void FXShot::Release() {
  FXTrail::ReleaseAll(*this);
  ReleaseLight();
}

bool FXShot::ClaimLight(int tag) {
  // Overwrites mLight, so a slot already held must be released before.
  mLight = TransientLights::Get().FindFree(tag);
  return mLight >= 0;
}

void FXShot::ReleaseLight() {
  TransientLights::Get().Release(mLight);
  mLight = -1;
}

void FXShot::SetLight(const Vec3& position, float radius, uint32_t colour, float intensity) {
  if (mLight < 0) return;
  TransientLights::Get().Set(mLight, position, radius, colour, intensity);
}

float FXShot::FadeFactor() const {
  // The linger test avoids dividing by zero. Duration 0.2, linger 1 and elapsed 0.7 give 0.5.
  if (mElapsed <= mDuration || mLinger == 0.0f) return 1.0f;
  return (mLinger + mDuration - mElapsed) / mLinger;
}

void FXShot::PlayCue(int slot, const Vec3& at) const {
  const FXMgr* mgr = FXMgr::Get();
  const FXControl* control = mgr ? mgr->GetControl(mType) : nullptr;
  if (!control || slot < 0 || slot > 3) return;
  if (control->mCues[slot] > 0) PlayPositionalSound(at, control->mCues[slot]);
}
