#pragma once
// The controller of one kind of weapon effect: its weapon values from the
// "FX" table, its sound cues and its look. The controllers' own flight
// shapes (arcs, twisting beams, bolts) and their drawing come with the
// effect visuals and are not built: every controller flies its shot
// straight at the speed of its class, and a type without a speed keeps the
// shot's 0.2 s.

#include <cstdint>
#include <string>

struct FXShot;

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

  // Sets the direction and the flight time.
  virtual void Start(FXShot& shot);
  // Moves the shot along its flight.
  virtual void Update(FXShot& shot, float dt);
  // The landing; its look comes with the effect visuals.
  virtual void Impact(FXShot& shot);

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
