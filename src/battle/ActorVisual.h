#pragma once
// The presentation state of one battle unit: its model kind and textures,
// the animation track and the optional legged gait, idle and death clocks,
// hit flashes, the muzzle points its shots leave from and the counters
// behind its floating numbers. The unit, its attacks and its deeds write
// it; the unit drawing (battle/view/UnitDraw) reads it and writes the two
// matrices. Nothing here draws.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "models/anim/AnimTrack.h"
#include "models/anim/Gait.h"

class RActor;
// The optional legged gait of a walking unit.
using ProceduralGait = Gait;

class ActorVisual {
 public:
  explicit ActorVisual(RActor* owner);
  ~ActorVisual();
  ActorVisual(const ActorVisual&) = delete;
  ActorVisual& operator=(const ActorVisual&) = delete;

  // The model kind (0..40, -1 none) from the crew member's armour or the
  // unit's class, then its textures.
  void PickModelKind();
  void PickTextures(int32_t kind);

  // One unit step of dt scaled seconds: the recoil, the idle and death
  // clocks and the two-second hold of the floating counters.
  void Tick(float dt);
  void AddHealing(float x);
  void AddDamage(float x);
  void AddCritical(float x);
  void ShieldFlash();
  void CastFlash(int32_t kind);
  // The attack resolution hit the unit: the hit pose plays for a moment.
  void OnHit() { mSinceHit = 0.0f; }
  // The battle placed the unit: home is where it stands, the walk starts
  // at a random phase.
  void OnPlaced();
  float DisplayScale() const;
  float MarkerHeight() const;
  // The motor's drawing position with the hover bob of flyers.
  void GetDrawPosition(Vec3& out) const;
  // Where a shot leaves the unit; value is the shot's recoil time.
  void MuzzlePoint(Vec3& out, float value);
  // Makes the walker's gait (not for the model kinds 20 and 21).
  void CreateGait();
  // Drops an invalid gait: frees it and clears the pointer.
  void DestroyGait();
  // The motor's debug hook.
  void MotorDebugHook();

  RActor* mOwner = nullptr;
  int32_t mModelKind = -1;
  std::string mDiffuseName;
  std::string mNormalName;
  AnimTrack mAnim;
  ProceduralGait* mPoseCache = nullptr;
  // What the gait reads of the unit, filled by the drawing before each step.
  GaitActor mGaitInputs;
  float mFireTimer = 0.0f;
  float mShotValue = 0.25f;
  float mRecoilSide = 1.0f;
  float mRecoilAmount = 0.5f;
  int32_t mGunSide = 0;
  Vec3 mHome{0.0f, 0.0f, 0.0f};
  Vec3 mAimDir{0.0f, 0.0f, 0.0f};
  float mFlash = 0.0f;
  uint32_t mFlashColour = 0;
  // The cast flash is the overlays' second flash: its intensity counts down
  // in the closing pass, and the value given with it is its colour (ARGB).
  float mCastFlash = 0.0f;
  int32_t mCastKind = 0;
  // Where the unit's squad icon sits; x below -1000 is unset.
  Vec3 mDisplayAnchor{-1001.0f, 0.0f, 0.0f};
  float mIdleClock = 0.0f;
  float mDeathClock = 0.0f;
  // Seconds since the last hit (the hit pose); long ago at construction.
  float mSinceHit = 1000.0f;
  float mWorldMatrix[16] = {};
  float mHeadMatrix[16] = {};
  float mLook[9] = {-1001, 0, 0, -1001, 0, 0, -1001, 0, 0};
  float mHealCounter = 0.0f;
  float mDamageCounter = 0.0f;
  float mCritCounter = 0.0f;
  float mSinceChange = 1000.0f;
};

// Where a projectile of the speed fired from the muzzle meets a target at
// `at` moving at constant `velocity`: the earlier positive root of the
// meeting time, else the other; false (and `at`) when they never meet.
bool InterceptPoint(const Vec3& muzzle, const Vec3& at, const Vec3& velocity, float speed, Vec3& out);

// The model kind of a crew member's armour by the armour item's icon; any
// icon outside the armour list gives the default body (35).
int32_t CrewModelKind(int32_t armourIcon);
// The model kind of a creature class; -1 above the class table.
int32_t ClassModelKind(int32_t classIndex);
// The rigged slot a model kind draws with, before the stand-by of an empty
// slot (ActorModelSlot in the unit drawing).
int32_t ModelKindSlot(int32_t kind);
// The diffuse and normal textures of a model kind (empty outside 0..40).
void ActorTexturePaths(int32_t kind, std::string& diffuse, std::string& normal);
// The slot whose mesh stands in when a kind 21..40 has none; -1 for other kinds.
int32_t StandbyModelKind(int32_t kind);
