#include "battle/RMotorTurret.h"

#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/CityRing.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "core/math/Random.h"
#include "terrain/CCubeMap.h"

namespace {

constexpr float kEighthTurn = 0.7853982f;
constexpr int kFaceSteps = 20;
constexpr float kFaceRate = 0.1f;
constexpr float kHeldStateTime = 5.0f;
constexpr int kDefenceSlots = 8;

}  // namespace

RMotorTurret::RMotorTurret() : mPosition(0.0f, 0.0f, 0.0f), mTurn{}, mAimPoint(0.0f, 0.0f, 0.0f) {
  mTurn.Init();
  mTurn.heading = float(RandGameU32() & 7u) * kEighthTurn;
}

void RMotorTurret::GetPosition(Vec3& out) const { out = mPosition; }

void RMotorTurret::SetPosition(const Vec3& p) {
  mPosition = p;
  // On a battle map the turret stands on the ground.
  if (const CCubeMap* map = RArena::Get()->Map()) mPosition.z = map->HeightAt(p);
}

void RMotorTurret::SetFacing(const Vec3& d) {
  mTurn.heading = std::atan2(d.y, d.x);
  // Outward: the horizontal bearing from the player's main point.
  const Vec3& base = RArena::Get()->MainPoint(1);
  const Vec3 outward = xm::Normalise(Vec3(mPosition.x - base.x, mPosition.y - base.y, 0.0f));
  const Vec3 v(10.0f * (0.5f * d.x + outward.x), 10.0f * (0.5f * d.y + outward.y),
               10.0f * (0.5f * d.z + outward.z + 0.2f));
  mAimPoint = xm::Add(mPosition, v);
  for (int i = 0; i < kFaceSteps; ++i) ArenaShip::FlyTowards(mTurn, mPosition, mAimPoint, kFaceRate);
}

void RMotorTurret::RandomPointNear(Vec3& out, int) { out = mPosition; }

void RMotorTurret::StandOnMount() {
  // Without a battle map a turret with a defence slot stands on that slot's
  // mount of the city ring, which turns with the city.
  const RArena* arena = RArena::Get();
  if (!arena || arena->Map() || !mOwner) return;
  const int slot = mOwner->mStructureSlot;
  if (slot < 0 || slot >= kDefenceSlots) return;
  const CityRing::Mount& mount = CityRing::Get().MountAt(slot);
  if (mount.mPlaced) mPosition = mount.mPosition;
}

void RMotorTurret::ApplyOrientation(xm::Matrix&) { StandOnMount(); }

void RMotorTurret::UpdatePose(float) {
  if (!mOwner) return;
  mOwner->mBrain->GetAimPoint(mAimPoint);
  mAimPoint.z += 1.0f;
}

void RMotorTurret::Tick(float) {
  StandOnMount();
  if (!mOwner || !mOwner->mAlive) return;
  ActorBrain& brain = *mOwner->mBrain;
  brain.mState = BS_ENGAGE_A;
  brain.mStateTimer[BS_ENGAGE_A] = kHeldStateTime;
}

ShipTrack* RMotorTurret::GetTurretPart() { return &mTurn; }
