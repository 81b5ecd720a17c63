#pragma once
// A battle unit's behaviour state: ten states with a timer each, the current
// target, the order point and standing orders, and the unit's deed set.

#include <cstdint>

#include "core/math/Vec3.h"

class Deed;
class DeedSet;
class RActor;

enum BrainState : int32_t {
  BS_INITIAL,
  BS_ENGAGE_A,
  BS_ENGAGE_B,
  BS_CLOSE_IN,
  BS_APPROACH,
  BS_SPRINT,
  BS_AIR_IDLE,
  BS_AIR_ENGAGE,
  BS_AIR_APPROACH,
  BS_AIR_CLOSE_IN,
  BS_COUNT
};

// The unit's tick steps its brain: every two seconds in a state it chooses
// its state again, and once a second it may fire and re-plan its course.
class ActorBrain {
 public:
  explicit ActorBrain(RActor* owner);
  ~ActorBrain();
  ActorBrain(const ActorBrain&) = delete;
  ActorBrain& operator=(const ActorBrain&) = delete;

  void GetOrderPoint(Vec3& out) const { out = mOrderPoint; }
  void SetOrderPoint(const Vec3& p);
  // The target's position, else the order point.
  void GetAimPoint(Vec3& out) const;
  // The gathering point the order kind names, else the unit's own position.
  void GetSidePoint(Vec3& out) const;
  void GoToSidePoint(int32_t kind, int32_t value);

  void Tick(float dt);
  void Think();
  void ChooseState();
  void Replan(bool force);
  // The deed set's engagement range and closing range.
  float MaxRange() const;
  float ClosingRange() const;
  // Aims the weapon deed at the target (1.5 above its feet), no farther
  // than the weapon's long range, and pulls its trigger.
  void AimShot(Deed* deed, const RActor* target);

  // An attacked unit of the player's side that was holding back joins the
  // fight, and its squad with it, unless it holds its position or its order
  // is still fresh.
  static void AlertSquad(RActor* unit);

  static bool IsEngagingState(int s) { return s == 1 || s == 2 || s == 7 || s == 9; }
  static bool IsMovingState(int s) { return s >= 3 && s <= 5; }
  static bool IsAirborneState(int s) { return s >= 6 && s <= 9; }
  static bool IsFiringState(int s) { return s == 1 || s == 2 || s == 3 || s == 7 || s == 9; }

  RActor* mOwner = nullptr;
  uint32_t mSpareWord = 0;
  DeedSet* mDeeds = nullptr;
  bool mFreeToEngage = true;
  bool mHoldPosition = false;
  float mAlertDelay = 0.0f;
  int32_t mReservedCell = -1;
  Vec3 mOrderPoint{24.0f, 24.0f, 0.0f};
  RActor* mTarget = nullptr;
  int32_t mOrderKind = 0;
  int32_t mOrderValue = 0;
  // Where the motor was last sent.
  Vec3 mDestination{0.0f, 0.0f, 0.0f};
  float mReplanTimer = 0.0f;
  float mSpareFloat = 0.0f;
  int32_t mSpareInt = 0;
  bool mWasAttacked = false;
  uint32_t mMarker = 0;
  float mStateTimer[BS_COUNT] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  int32_t mState = BS_INITIAL;
  uint8_t mFrameFlags[2] = {0, 0};
};

// Whether a circle of radius 0.3 at p touches blocked cells of the current
// arena's map; false in the open field.
bool GroundCircleBlocked(const Vec3& p);
