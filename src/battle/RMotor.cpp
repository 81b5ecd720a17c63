#include "battle/RMotor.h"

#include "core/tweaks/TweakVal.h"

RMotor::~RMotor() = default;

void RMotor::Teleport(const Vec3& p) { SetPosition(p); }

void RMotor::GetVelocity(Vec3& out) const { out = Vec3(0.0f, 0.0f, 0.0f); }

float RMotor::GetAvoidWeight() const { return 1.0f; }

void RMotor::GetSmoothedPosition(Vec3& out) const { GetPosition(out); }

void RMotor::GetFacing(Vec3& out) const { out = Vec3(0.0f, 1.0f, 0.0f); }

void RMotor::DebugDrawHook() {}

void RMotor::ResetPush(const Vec3&) {}

void RMotor::VectorQuery(Vec3& out) const { out = Vec3(0.0f, 0.0f, 0.0f); }

void RMotor::AddPush(const Vec3&) {}

void RMotor::GetSeparationPosition(Vec3& out) const { GetPosition(out); }

void RMotor::AddWallPush(const Vec3&) {}

void RMotor::ApplyOrientation() {}

bool RMotor::IsManoeuvring() const { return false; }

void RMotor::OnHit() {}

void RMotor::Stop() {}

void RMotor::SetTarget(const Vec3&, bool) {}

void RMotor::Move(float) {}

ShipTrack* RMotor::GetTurretPart() { return nullptr; }

RMotorFly* RMotor::AsFlyer() { return nullptr; }

void RMotor::Update(float dt) {
  Tick(dt);
  UpdatePose(dt);
  Move(dt);
}

bool RMotor::IsStuckToSpot() {
  static TweakToggleRec stick("motor.StickToSpot", -1, 0);
  return stick.IsOn();
}
