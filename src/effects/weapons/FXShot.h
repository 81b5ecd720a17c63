#pragma once
// One live weapon effect of the battle scene: a tracer, a rocket, a beam, a
// spell bolt. Records come from a pool and are linked into the manager's
// live list, newest first.

#include <cstdint>

#include "core/math/Vec3.h"
#include "effects/weapons/FXTrail.h"

class FXShotOwner;

struct FXShot {
  int32_t mType = 0;
  Vec3 mSource{0.0f, 0.0f, 0.0f};
  Vec3 mTarget{0.0f, 0.0f, 0.0f};
  Vec3 mPosition{0.0f, 0.0f, 0.0f};
  Vec3 mDirection{0.0f, 0.0f, 0.0f};
  Vec3 mArc{0.0f, 0.0f, 0.0f};
  float mElapsed = 0.0f;
  float mDuration = 0.2f;
  float mLinger = 0.0f;
  int32_t mValue = 0;
  bool mDone = false;
  FXTrailPoint* mTrails[FXTrail::kLists] = {nullptr, nullptr, nullptr, nullptr};
  FXShotOwner* mOwner = nullptr;
  FXShot* mNext = nullptr;
  int32_t mLight = -1;

  // The clearing a shot gets when it is fired.
  void Reset();
  // Gives back the trail points and the light.
  void Release();
  // Claims a free light slot of the tag; false when none is free.
  bool ClaimLight(int tag);
  void ReleaseLight();
  void SetLight(const Vec3& position, float radius, uint32_t colour, float intensity);
  // 1 during the flight (or without linger), then falling to 0 over the linger.
  float FadeFactor() const;
  // Plays cue slot 0..3 of the shot's controller at the point.
  void PlayCue(int slot, const Vec3& at) const;
};

// The firing unit's rules for a shot's base cloud duration and missile
// speed; the base itself for a shot without a weapon.
float CloudDurationFor(const FXShot& shot, float base);
float MissileSpeedFor(const FXShot& shot, float base);

// The sound the battle's effects play and the eye they are heard from; the
// shell installs both when the sound manager exists. Without them nothing
// plays.
struct FXSoundLinks {
  Vec3 (*eye)() = nullptr;
  // cue, volume offset in hundredths of a decibel; the buffer or -1.
  int (*play)(int cue, int offset) = nullptr;
  void (*stop)(int cue, int buffer) = nullptr;
};
void SetFXSoundLinks(const FXSoundLinks& links);
const FXSoundLinks& GetFXSoundLinks();

// Full volume within 50 units of the eye, falling linearly to -3000
// (-30 dB) at 210 units and beyond.
int PositionalVolumeOffset(const Vec3& eye, const Vec3& at);
// The cue at the point, quieter with distance; -1 when nothing plays.
int PlayPositionalSound(const Vec3& at, int cue);
// Stops a looping cue that PlayPositionalSound started; buffer -1 does nothing.
void StopPositionalSound(int cue, int buffer);
