#include "battle/RMotorTurret.h"

#include <cmath>

#include "core/math/Random.h"

namespace {

constexpr float kEighthTurn = 0.7853982f;
constexpr int kFaceSteps = 20;
constexpr float kFaceRate = 0.1f;

}  // namespace

RMotorTurret::RMotorTurret() : mPosition(0.0f, 0.0f, 0.0f), mTurn{}, mAimPoint(0.0f, 0.0f, 0.0f) {
  mTurn.Init();
  mTurn.heading = float(RandGameU32() & 7u) * kEighthTurn;
}

void RMotorTurret::GetPosition(Vec3& out) const { out = mPosition; }

void RMotorTurret::SetPosition(const Vec3& p) {
  mPosition = p;
  // On a live map the turret stands on the ground:
  // if (RArena::Get().IsLive()) mPosition.z = map.HeightAt(p);
}

void RMotorTurret::SetFacing(const Vec3& d) {
  mTurn.heading = std::atan2(d.y, d.x);
  // Outward: the horizontal bearing from the player's main point.
  Vec3 outward(0.0f, 0.0f, 0.0f);
  // outward = normalise((mPosition - RArena::Get().MainPoint(1)) with z = 0);
  const Vec3 v(10.0f * (0.5f * d.x + outward.x), 10.0f * (0.5f * d.y + outward.y),
               10.0f * (0.5f * d.z + outward.z + 0.2f));
  mAimPoint = xm::Add(mPosition, v);
  for (int i = 0; i < kFaceSteps; ++i) ArenaShip::FlyTowards(mTurn, mPosition, mAimPoint, kFaceRate);
}

void RMotorTurret::RandomPointNear(Vec3& out, int) { out = mPosition; }

void RMotorTurret::ApplyOrientation() {
  // Without a live map a turret with a defence slot stands on that slot's mount:
  // if (!RArena::Get().IsLive() && slot in 0..7) SetPosition(CityRing mount of the slot);
}

void RMotorTurret::UpdatePose(float) {
  // mAimPoint = the brain's aim point raised by 1;
}

void RMotorTurret::Tick(float) {
  // A living turret's brain is held in state 1 with that state's timer at 5:
}

ShipTrack* RMotorTurret::GetTurretPart() { return &mTurn; }
