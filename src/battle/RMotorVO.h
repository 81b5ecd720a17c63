#pragma once
// The motor of walking units. A target becomes the brain's spot; the walker
// dashes straight at it or follows a thinned route of waypoints, and close
// to other units it steers with the velocity-obstacle rule every 0.05 s. A
// second, purely visual position is pushed apart from nearby units and
// trails the real one, so crowds look spread out where real positions meet.

#include <cstdint>

#include "battle/RMotor.h"
#include "battle/WayPoints.h"

class RMotorVO : public RMotor {
 public:
  static constexpr float kStartGround = 3.0f;

  RMotorVO();

  void GetPosition(Vec3& out) const override;
  // Puts the point on the ground under it.
  void SetPosition(const Vec3& p) override;
  // SetPosition, and the shown position jumps there too.
  void Teleport(const Vec3& p) override;
  void GetVelocity(Vec3& out) const override;
  void GetSmoothedPosition(Vec3& out) const override;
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
  void Move(float dt) override;
  // The walk is over: no path, the spot on the point, no velocity (so the
  // walker stands rather than walks on the spot, and its neighbours steer
  // round a body at rest), and the facing (the pose turning after it) to the
  // point unless it is under 0.01 away.
  void Arrive(float distance, const Vec3& point) override;

  // The spot becomes the point; a point 6 or more away over clear ground
  // gets a two-point dash half-way there (at least 4), else it fails.
  bool TryDirect(const Vec3& point);
  // A route from the grid search, thinned; at most once every 2 s.
  void RequestRoute(const Vec3& point);
  // The point to walk at next: the waypoint under the cursor, the spot on
  // the last leg, or the spot once the path is done.
  // How hard a neighbour pushes this walker off in the steering rule: its
  // motor's avoid weight, halved when its random byte is the greater, so
  // that two walkers pressed together do not push each other equally.
  static float NeighbourWeight(const RActor& self, const RActor& other);
  static void NextWaypoint(const Vec3& position, Vec3& out, const Vec3& spot, WayPoints& path);

  struct HeadingAngle {
    float current;  // radians
    float target;
  };

  float mDwellTime;  // seconds in the current cell
  Vec3 mPosition;    // real; z is the ground height
  Vec3 mSteerPoint;  // the current waypoint or the solver's aim
  Vec3 mVelocity;    // only the solver changes it
  Vec3 mFacing;      // horizontal unit vector
  float mGround;
  Vec3 mShownPosition;
  uint8_t mMoving;
  HeadingAngle mAngle;
  float mRouteCooldown;  // seconds until a new route may be asked for
  WayPoints mPath;
  float mDebugHeight;  // where the developer circles are drawn
  int32_t mCellX, mCellY;  // the cell the unit was last counted in
};
