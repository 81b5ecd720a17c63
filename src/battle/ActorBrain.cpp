/*
 * Handles a unit's orders: reserving the map cell of its order point, choosing the point to aim at
 * or gather at, and releasing a squad to fight when one of its members is attacked. The order kind
 * and value saved by GoToSidePoint are what GetSidePoint later picks a spawn point from. The brain
 * owns its deed set but only refers to its owner.
 */
#include "battle/ActorBrain.h"

#include <cmath>

#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "core/math/Random.h"
#include "terrain/CCubeMap.h"

namespace {
// Truncated toward zero; far-off or non-finite values give a cell off the map.
int32_t TruncToCell(float v) { return std::fabs(v) < 1e6f ? static_cast<int32_t>(v) : -1; }
}  // namespace

ActorBrain::ActorBrain(RActor* owner) : mOwner(owner) {
  mReplanTimer = RandGameFloat(0.5f);
  mDeeds = new DeedSet(owner);
  mStateTimer[BS_INITIAL] = RandGameFloat(0.2f);
}

ActorBrain::~ActorBrain() { delete mDeeds; }

void ActorBrain::SetOrderPoint(const Vec3& p) {
  RArena* arena = RArena::Get();
  CCubeMap* map = arena ? arena->Map() : nullptr;
  if (!map) {
    mOrderPoint = p;
    mReservedCell = -1;
    return;
  }
  // The cell's occupied byte marks it reserved for this unit's order point.
  auto cellOf = [map](int32_t i) -> GridCell& { return map->CellAt(i % map->mWidth, i / map->mWidth); };
  // The old cell is freed before the new one is marked; the other way round, a new point in the
  // same cell would end up unreserved. The range test covers an index left from a larger map.
  if (mReservedCell >= 0 && mReservedCell < map->mWidth * map->mHeight) cellOf(mReservedCell).Occupied = 0;
  const int32_t x = TruncToCell(p.x), y = TruncToCell(p.y);
  if (map->InBounds(x, y)) {
    // On a map 64 wide, point (10.7, 3.2) gives 3 * 64 + 10 = 202, and cellOf turns 202 back into
    // column 10, row 3.
    mReservedCell = y * map->mWidth + x;
    mOrderPoint = p;
    mOrderPoint.z = map->HeightAt(p);
    cellOf(mReservedCell).Occupied = 1;
  } else {
    mReservedCell = -1;
    mOrderPoint = p;
  }
}

void ActorBrain::GetAimPoint(Vec3& out) const {
  if (mTarget) mTarget->GetPosition(out);
  else out = mOrderPoint;
}

void ActorBrain::GetSidePoint(Vec3& out) const {
  const RArena* arena = RArena::Get();
  if ((mOrderKind == 1 || mOrderKind == 2) && arena) {
    const std::vector<Vec3>& points = arena->SpawnPoints(mOrderKind);
    const int n = static_cast<int>(points.size());
    if (n > 2) {
      // Point 0 is left out when there are more than two: with 5 points, value 6 gives 6 % 4 + 1 =
      // 3.
      out = points[static_cast<size_t>(mOrderValue % (n - 1) + 1)];
      return;
    }
    if (n > 0) {
      out = points[0];
      return;
    }
  }
  mOwner->GetPosition(out);
}

void ActorBrain::GoToSidePoint(int32_t kind, int32_t value) {
  mOrderKind = kind;
  mOrderValue = value;
  Vec3 p;
  GetSidePoint(p);
  if (mOwner->mMotor) mOwner->mMotor->SetTarget(p, false);
}

void ActorBrain::AlertSquad(RActor* unit) {
  if (!unit || !unit->mBrain) return;
  ActorBrain& brain = *unit->mBrain;
  brain.mWasAttacked = true;
  // Only the attacked unit is tested here; its squad mates are then freed even if they hold
  // position themselves.
  if (unit->mEnemy || brain.mFreeToEngage || brain.mHoldPosition || brain.mAlertDelay >= 1e-9f) return;
  brain.mFreeToEngage = true;
  const int squad = unit->GetSquad();
  if (squad < 0) return;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE, 1);
  while (RActor* other = it.Next())
    if (other->mBrain && other->GetSquad() == squad) other->mBrain->mFreeToEngage = true;
}
