#pragma once
// A battle unit's locomotion: the object that holds the unit's position and
// moves it. Walkers (RMotorVO), flyers (RMotorFly) and turrets (RMotorTurret)
// share this interface; the virtual operations are declared in their slot
// order, and the unit's frame step runs Tick, UpdatePose and Move in turn.

#include "core/math/Vec3.h"

class CCubeMap;
class RActor;
class RMotorFly;
struct ShipTrack;

class RMotor {
 public:
  RMotor() = default;
  RMotor(const RMotor&) = delete;
  RMotor& operator=(const RMotor&) = delete;

  virtual ~RMotor();
  virtual void GetPosition(Vec3& out) const = 0;
  virtual void SetPosition(const Vec3& p) = 0;
  // Set-up's move: SetPosition unless the motor also snaps what it shows.
  virtual void Teleport(const Vec3& p);
  virtual void GetVelocity(Vec3& out) const;
  virtual float GetAvoidWeight() const;
  // Where the unit is drawn; the real position unless the motor trails it.
  virtual void GetSmoothedPosition(Vec3& out) const;
  virtual void GetFacing(Vec3& out) const;
  virtual void SetFacing(const Vec3& d) = 0;
  virtual void RandomPointNear(Vec3& out, int radius) = 0;
  virtual void DebugDrawHook();
  // The battlefield's separation pass calls the three push operations; no
  // motor acts on them, each avoids the others by its own means.
  virtual void ResetPush(const Vec3& v);
  virtual void VectorQuery(Vec3& out) const;
  virtual void AddPush(const Vec3& v);
  virtual void GetSeparationPosition(Vec3& out) const;
  virtual void AddWallPush(const Vec3& v);
  // Turns a drawing matrix to the motor's orientation: world := rotation x
  // world, as the drawing matrix stack's own rotations do. The actor drawing
  // passes the top of the world stack and loads the result; the battle
  // itself draws nothing.
  virtual void ApplyOrientation(xm::Matrix& world);
  virtual bool IsManoeuvring() const;
  virtual void UpdatePose(float dt) = 0;
  virtual void OnHit();
  virtual void Stop();
  // order: a player's order rather than the brain's own choice.
  virtual void SetTarget(const Vec3& point, bool order);
  virtual void Tick(float dt) = 0;
  virtual void Move(float dt);
  // The turret's aim record; null for other motors.
  virtual ShipTrack* GetTurretPart();
  virtual RMotorFly* AsFlyer();
  // A walk ends `distance` short of `point` (a scene's walk that got there):
  // the motor stops there, facing the point. Stop, for motors that do not
  // walk.
  virtual void Arrive(float distance, const Vec3& point);

  // The motor's share of the unit's frame, with the unit's scaled step.
  void Update(float dt);
  // The unit's ground speed: its base speed raised by walking-speed effects
  // (stat 6, percent) through the "ActorSpeed" rule, evaluated once per unit.
  float GetSpeed() const;

  // The developer toggle "motor.StickToSpot": while on, walkers and flyers
  // stay where they are.
  static bool IsStuckToSpot();

  // The walker's ground step toward target on the map: at most 0.1 s of
  // speed per call; a body of radius 0.3 that meets a blocked cell slides
  // along the free axis.
  static void MoveToward(const CCubeMap& map, float dt, float speed, Vec3& pos, const Vec3& target);
  // MoveToward, but a move along one axis first probes half a cell ahead
  // and to either side and turns 45 degrees away from a blocked corner.
  static void StepToward(const CCubeMap& map, float dt, float speed, Vec3& pos, const Vec3& target);
  // The same on the current arena's grid.
  static void MoveToward(float dt, float speed, Vec3& pos, const Vec3& target);
  static void StepToward(float dt, float speed, Vec3& pos, const Vec3& target);
  // The grid the motors walk and fly over: the current arena's.
  static CCubeMap& ArenaMap();

  // A shared cursor over the battlefield's list of all units that yields
  // the units of flying classes (FLY or HOVER).
  static void FlyerCursorReset();
  static RActor* NextFlyer();

  RActor* mOwner = nullptr;
};
