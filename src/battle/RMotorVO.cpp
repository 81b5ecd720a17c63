#include "battle/RMotorVO.h"

#include <cmath>

#include "core/math/Random.h"
#include "render/gfx/Gfx.h"

RMotorVO::RMotorVO()
    : mDwellTime(0.0f),
      mPosition(0.0f, 0.0f, 0.0f),
      mSteerPoint(0.0f, 0.0f, 0.0f),
      mVelocity(RandGameVec3()),
      mFacing(0.0f, 0.0f, 0.0f),
      mGround(kStartGround),
      mShownPosition(0.0f, 0.0f, 0.0f),
      mMoving(0),
      mAngle{0.0f, 0.0f},
      mRouteCooldown(0.0f),
      mDebugHeight(0.0f) {}

void RMotorVO::GetPosition(Vec3& out) const { out = mPosition; }

void RMotorVO::SetPosition(const Vec3& p) {
  // The ground is the height last taken from the map.
  // mGround = RArena::GroundHeightAt(p);
  mPosition = Vec3(p.x, p.y, mGround);
}

void RMotorVO::Teleport(const Vec3& p) {
  SetPosition(p);
  mShownPosition = mPosition;
}

void RMotorVO::GetVelocity(Vec3& out) const { out = mVelocity; }

void RMotorVO::GetSmoothedPosition(Vec3& out) const { out = mShownPosition; }

void RMotorVO::GetFacing(Vec3& out) const { out = mFacing; }

void RMotorVO::SetFacing(const Vec3& d) {
  mFacing = d;
  mAngle.current = std::atan2(-d.y, d.x);
}

void RMotorVO::RandomPointNear(Vec3& out, int) { out = mPosition; }

void RMotorVO::DebugDrawHook() { mDebugHeight = mPosition.z + 1.0f; }

void RMotorVO::ApplyOrientation() { Gfx::RotateRad(mAngle.current, 0.0f, 0.0f, 1.0f); }

bool RMotorVO::IsManoeuvring() const { return mMoving != 0 && mDwellTime < 1.0f; }

void RMotorVO::UpdatePose(float) {}

void RMotorVO::Stop() { mPath.Clear(); }

void RMotorVO::SetTarget(const Vec3&, bool) {}

void RMotorVO::Tick(float dt) {
  if (mRouteCooldown >= 0.0f) mRouteCooldown -= dt;
}

void RMotorVO::Move(float) {}
