#pragma once
// The motor of flying units: every frame its goal is the brain's target, or
// a wander point fixed by the unit's random byte; it flies at it
// with limited acceleration, banks into turns, keeps off the map's edges and
// away from other flyers, holds its height between 5 and 20 and turns its
// orientation smoothly toward its flight. What it reports as its position
// trails the simulated one.

#include <cstdint>

#include "battle/RMotor.h"
#include "core/math/Quat.h"

class RMotorFly : public RMotor {
 public:
  static constexpr float kStartHeight = 6.0f;

  RMotorFly();

  void GetPosition(Vec3& out) const override;
  // Both positions go to (p.x, p.y, 6); the given height is not used.
  void SetPosition(const Vec3& p) override;
  // The third row of the orientation's rotation.
  void GetFacing(Vec3& out) const override;
  void SetFacing(const Vec3& d) override;
  void RandomPointNear(Vec3& out, int radius) override;
  void DebugDrawHook() override;
  void ApplyOrientation(xm::Matrix& world) override;
  bool IsManoeuvring() const override;
  void UpdatePose(float dt) override;
  void Stop() override;
  void SetTarget(const Vec3& point, bool order) override;
  void Tick(float dt) override;
  RMotorFly* AsFlyer() override;

  // The camera lean of the drawn flyer, from its velocity and how far the
  // shown position lags behind.
  Vec2 FlyState() const;
  // Slerps the orientation toward the direction of flight, rolled by the bank.
  void TurnToFlight(float dt);

  Vec3 mPosition;  // simulated
  Vec3 mVelocity;
  Vec3 mDesired;  // unit vector toward the goal
  Quat mOrientation;
  float mTurnRateTarget;
  float mTurnBlend;
  Vec3 mSeparationForce;  // the last frame's
  Vec3 mShownPosition;
  uint8_t mGoalBehind;
  float mBank;  // -0.3 .. 0.3
};
