#pragma once
// The turning state of a ship, a turret or a tracked head, and the eased turn
// that swings it toward a point. The lander and the turret motor share it.

#include "core/math/Quat.h"
#include "core/math/Vec3.h"

struct ShipTrack {
  float yaw;          // radians, from the orientation's first axis
  float pitch;        // radians, not below -0.1
  float speed;        // turn speed 0..1
  float wantedSpeed;  // 0..1
  float heading;      // radians; set by the record's owner, Init keeps it
  Quat orientation;

  // Angles and speeds 0, orientation the identity; the heading is kept.
  void Init();
};

// The orientation whose first axis is d normalised, whose second is the
// horizontal (d.y, -d.x) and whose third is their cross product.
Quat LookRotation(const Vec3& d);
// The first row of the quaternion's rotation matrix: where its first axis points.
Vec3 QuatAxisX(const Quat& q);

class ArenaShip {
 public:
  // One eased turn of the track from `from` toward `to`: the turn speed
  // climbs by `rate` per call up to what the remaining error asks for, and
  // the orientation slerps by 2 x rate x speed of that error.
  static void FlyTowards(ShipTrack& track, const Vec3& from, const Vec3& to, float rate);
};
