#pragma once
// The motor of units that neither walk nor fly: a fixed position and a
// turning head that swings toward the aim point. It never moves by itself.

#include "battle/RMotor.h"
#include "battle/ShipTrack.h"

class RMotorTurret : public RMotor {
 public:
  RMotorTurret();

  void GetPosition(Vec3& out) const override;
  void SetPosition(const Vec3& p) override;
  // Face: looks outward from the player's base, bent half-way toward d and
  // a little upward, and turns the head there.
  void SetFacing(const Vec3& d) override;
  // A turret goes nowhere: its own position.
  void RandomPointNear(Vec3& out, int radius) override;
  // In a battle without a map a turret with a defence slot (0..7) stands on
  // that slot's mount of the city ring (once the ring has placed it): at
  // every step and again when it is drawn, as the city turns.
  void StandOnMount();
  void ApplyOrientation(xm::Matrix& world) override;
  // The aim point follows the brain's.
  void UpdatePose(float dt) override;
  // Stands on its mount, and keeps a living turret's brain in the engage state.
  void Tick(float dt) override;
  ShipTrack* GetTurretPart() override;

  Vec3 mPosition;
  ShipTrack mTurn;  // its heading is the turret's
  Vec3 mAimPoint;
};
