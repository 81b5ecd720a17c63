#include "battle/RMotorFly.h"

#include <cmath>

#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"

namespace {

const Vec3 kZero(0.0f, 0.0f, 0.0f);

}  // namespace

RMotorFly::RMotorFly()
    : mPosition(kZero),
      mVelocity(kZero),
      mDesired(kZero),
      mOrientation{0.0f, 0.0f, 0.0f, 1.0f},
      mTurnRateTarget(0.0f),
      mTurnBlend(0.0f),
      mSeparationForce(kZero),
      mShownPosition(kZero),
      mGoalBehind(0),
      mBank(0.0f) {}

void RMotorFly::GetPosition(Vec3& out) const { out = mShownPosition; }

void RMotorFly::SetPosition(const Vec3& p) {
  mPosition = Vec3(p.x, p.y, kStartHeight);
  mShownPosition = mPosition;
}

void RMotorFly::GetFacing(Vec3& out) const {
  xm::Matrix m;
  QuatToMatrix(mOrientation, m);
  out = Vec3(m.m[2][0], m.m[2][1], m.m[2][2]);
}

void RMotorFly::SetFacing(const Vec3& d) {
  mOrientation = xm::QuaternionAxisAngle(Vec3(0.0f, 0.0f, 1.0f), std::atan2(d.y, d.x));
}

void RMotorFly::RandomPointNear(Vec3& out, int radius) {
  const float r = float(radius);
  auto offset = [r] { return -r + 2.0f * r * float(os::CRand()) / float(os::CRAND_MAX); };
  const float dy = offset();
  const float dx = offset();
  out = Vec3(mShownPosition.x + dx, mShownPosition.y + dy, mShownPosition.z);
}

void RMotorFly::DebugDrawHook() {}

void RMotorFly::ApplyOrientation() { Gfx::RotateQuaternion(mOrientation); }

bool RMotorFly::IsManoeuvring() const { return mGoalBehind != 0 || std::fabs(mBank) > 0.2f; }

void RMotorFly::UpdatePose(float) {}

void RMotorFly::Stop() {
  mGoalBehind = 0;
  mVelocity = kZero;
  mDesired = kZero;
}

void RMotorFly::SetTarget(const Vec3&, bool) {}

void RMotorFly::Tick(float) {}

RMotorFly* RMotorFly::AsFlyer() { return this; }

Vec2 RMotorFly::FlyState() const {
  const Vec3 a = xm::Normalise(mVelocity);
  const Vec3 b = xm::Normalise(xm::Subtract(mPosition, mShownPosition));
  const Vec3 c = xm::Subtract(a, b);
  const Vec3 s = xm::Normalise(Vec3(b.y, -b.x, 0.0f));
  const float r = xm::Length(mVelocity) * 0.0625f + 0.5f;
  return Vec2{-r * xm::Dot(s, c), -0.5f * r * c.z};
}
