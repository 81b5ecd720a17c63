#pragma once
// The controller of one kind of weapon effect: its weapon values from the
// "FX" table, its sound cues and its look. It sets a shot's flight time when
// the shot starts, moves it each frame, queues its sprites when the scene is
// drawn and reacts to its landing. This base flies a shot straight at its
// class's speed (a type without a speed keeps the shot's 0.2 s) and draws
// nothing; the controllers of the effect classes derive from it
// (weapons/controls/).

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

struct FXShot;
struct FXTrailPoint;

// The 13 weapon values of a row of the "FX" table, in the table's order.
struct FXWeaponParams {
  float mPause = 0.0f;
  float mCriticals = 0.0f;
  float mMulti = 0.0f;
  float mBurst = 0.0f;
  float mBurstSep = 0.0f;
  float mPreShoot = 0.0f;
  float mInsta = 0.0f;
  float mRL = 0.0f;
  float mRM = 0.0f;
  float mRS = 0.0f;
  float mHitMod = 0.0f;
  float mScatter = 0.0f;
  float mAoE = 0.0f;
};

// Cue slots.
enum FXCue : int { FXC_FIRE = 0, FXC_IMPACT = 1, FXC_LAUNCH = 2, FXC_SPARE = 3 };

class FXControl {
 public:
  FXControl() = default;
  virtual ~FXControl() = default;
  FXControl(const FXControl&) = delete;
  FXControl& operator=(const FXControl&) = delete;

  // Sets the direction, the flight time and the linger.
  virtual void Start(FXShot& shot);
  // Moves the shot along its flight.
  virtual void Update(FXShot& shot, float dt);
  // Queues the shot's sprites or deferred passes (effects/queue/FXQueue.h).
  virtual void Draw(FXShot& shot);
  // Draws immediate geometry inside the render pass's batch of a list.
  virtual void DeferredDraw(FXShot& shot, int list);
  // The landing: the shot is done and cue 1 plays at the target.
  virtual void Impact(FXShot& shot);
  // The point of the flight path t seconds after firing (the curved and
  // twisting classes); the base answers the shot's position.
  virtual Vec3 PathPoint(const FXShot& shot, float t) const;
  // The twisting classes shape a pair of strand points.
  virtual void ShapeStrands(FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                            const Vec3& n);

  int32_t mType = -1;
  std::string mName;
  int32_t mCues[4] = {0, 0, 0, 0};
  FXWeaponParams mParams;
  // The class the controller stands for, and its look.
  const char* mClass = "FXControl";
  uint32_t mColour = 0xFFFFFFFFu;
  float mSpeed = 0.0f;  // units per second; 0 keeps the 0.2 s flight
  bool mRandomSpeed = false;
  float mHead = 0.0f;
  float mStreak = 0.0f;
  // The launchers' smoke: trail on or off, strand width, smoke life, linger.
  bool mSmokeTrail = false;
  float mStrandWidth = 0.0f;
  float mSmokeLife = 0.0f;
  float mLinger = 0.0f;
};

// The colour with its alpha byte replaced by alpha x factor / 256.
uint32_t ScaleAlpha(uint32_t colour, int factor);
// clamp(int(255 x FadeFactor), 0, 255).
int FadeByte(const FXShot& shot);
// source x (1 - t) + target x t with t = elapsed / duration, not clamped.
void LerpPosition(FXShot& shot);
