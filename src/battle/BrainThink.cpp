// The brain's frame: choosing its state, firing its deeds and re-planning
// the unit's course.

#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RMotor.h"
#include "battle/TargetChoice.h"
#include "core/data/DebugOpts.h"
#include "core/math/Random.h"
#include "effects/weapons/VecOps.h"
#include "terrain/CCubeMap.h"

namespace {
// Shots are aimed 1.5 above the target's feet.
constexpr float kAimLift = 1.5f;
}  // namespace

float ActorBrain::MaxRange() const { return mDeeds->MaxRange(); }
float ActorBrain::ClosingRange() const { return mDeeds->ClosingRange(); }

void ActorBrain::Tick(float dt) {
  mFrameFlags[0] = mFrameFlags[1] = 0;
  if (mState >= 0 && mState < BS_COUNT) mStateTimer[mState] += dt;
  if (mOwner->mAlive) Think();
  mDeeds->Tick(dt);
}

void ActorBrain::Think() {
  // ChooseState zeroes the timer of a state it switches to, so that state lasts more than two
  // seconds before the next choice, and the test below fails until it is a second old. Past two
  // seconds the choice is made again every frame until the state changes.
  if (mStateTimer[mState] > 2.0f) ChooseState();
  if (!mOwner->StatSet(AS_INCAPACITATED) && mStateTimer[mState] > 1.0f) Replan(false);
}

void ActorBrain::ChooseState() {
  int next = mState;
  if (RActor* t = FindTarget(mOwner)) {
    mTarget = t;
    const Vec3 at = mOwner->Position(), there = t->Position();
    const float d = vecops::Distance(at, there);
    if (mDeeds->CanHitFrom(at, there, t->mKindFlags)) {
      // A unit that is not free to engage closes in even with its target in reach, until it stands
      // within 0.1 of its order point, height left out.
      if (MaxRange() < d || (!mFreeToEngage && vecops::Distance2D(mOrderPoint, at) > 0.1f)) {
        next = BS_CLOSE_IN;
      } else if (!IsEngagingState(mState)) {
        // The style is asked for only on entering an engaging state; a unit already engaging keeps
        // what it has, so the random choice below is not redrawn every frame.
        const int e = mOwner->EngageStyle();
        if (e == 0) next = BS_ENGAGE_A;
        else if (e == 2) next = BS_ENGAGE_B;
        else next = (RandGameU32() & 1u) == 0 ? BS_ENGAGE_B : BS_ENGAGE_A;
      }
    } else {
      next = ClosingRange() <= d && mOwner->mCanSprint ? BS_SPRINT : BS_APPROACH;
    }
  } else {
    next = mOwner->mCanSprint ? BS_SPRINT : BS_APPROACH;
  }
  if (next >= BS_INITIAL && next <= BS_SPRINT) {
    if (mOwner->mKindFlags & CF_FLY) {
      // The state's number is the index, so BS_INITIAL to BS_SPRINT have to stay within 0 to 5 and
      // in this table's order. A kept state outside that range passes both tables unchanged.
      static const int kFly[6] = {BS_AIR_IDLE, BS_AIR_ENGAGE, BS_AIR_ENGAGE, BS_AIR_CLOSE_IN, BS_AIR_APPROACH,
                                  BS_AIR_APPROACH};
      next = kFly[next];
    } else if (mOwner->mKindFlags & CF_HOVER) {
      static const int kHover[6] = {BS_AIR_IDLE, BS_AIR_ENGAGE, BS_AIR_ENGAGE, BS_AIR_ENGAGE, BS_AIR_IDLE, BS_AIR_IDLE};
      next = kHover[next];
    }
  }
  // This comes last so that it overrides range, orders and the flying tables: a turret with a
  // target engages from where it stands.
  if ((mOwner->mKindFlags & CF_TURRET) && mTarget) next = BS_ENGAGE_A;
  if (next != mState) {
    mState = next;
    mStateTimer[next] = 0.0f;
  }
}

void ActorBrain::Replan(bool force) {
  const bool mayFire = IsFiringState(mState) && !mOwner->StatSet(AS_INCAPACITATED) && mStateTimer[mState] > 1.0f;
  if (IsDebugOpt(DBG_ACTORS_SHOOT) && (IsDebugOpt(DBG_ENEMIES_SHOOT) || !mOwner->mEnemy)) mDeeds->Fire(mayFire);
  // After victory every unit re-plans whatever its state.
  if (GetBattleResult() == BR_VICTORY) force = true;
  RArena* arena = RArena::Get();
  CCubeMap* map = arena ? arena->Map() : nullptr;
  if ((IsMovingState(mState) || force) && map) {
    RMotor* motor = mOwner->mMotor;
    // Tested ahead of the timer, so even a forced call stops a held unit.
    if (mOwner->StatSet(AS_HELD)) {
      if (motor) motor->Stop();
      mReplanTimer = 1.0f;
      return;
    }
    // A fleeing unit would go home here (to its own side's point, for four
    // seconds) while held; the held test above ends the call first, so no
    // unit flees.
    if (mReplanTimer > 0.0f) return;
    // Refreshed before the speed and motor test, so a unit that cannot move still gets a current
    // target, or null when there is none.
    mTarget = FindTarget(mOwner);
    if (mOwner->GetMoveSpeed() < 1e-9f || !motor) return;
    if (mOwner->StatSet(AS_WANDERING)) {
      Vec3 p = mOwner->Position();
      motor->RandomPointNear(p, 24);
      motor->SetTarget(p, false);
      mReplanTimer = 6.0f;
      return;
    }
    if (!mFreeToEngage) return;
    if (mTarget) {
      Vec3 p;
      ChooseFiringCell(p, mOwner, mTarget);
      const int32_t cell = map->CellIndexAt(p);
      // A course to the cell already ordered is renewed only when forced or when RandGameInt(100)
      // gives 0. The draw is made only if the cells match, so reordering these tests would shift
      // the game's random sequence.
      if (cell == map->CellIndexAt(mOrderPoint) && RandGameInt(100) != 0 && !force) return;
      motor->SetTarget(p, force);
      return;
    }
    if (mOrderKind == 0) {
      GoToSidePoint(mOwner->mEnemy ? 1 : 2, mOwner->mSerial);
    } else {
      Vec3 side;
      GetSidePoint(side);
      // Nothing new is ordered until the unit is within 1.0 of its side point; then it is sent to
      // the opposite one.
      if (vecops::Distance2D(side, mOwner->Position()) < 1.0f)
        GoToSidePoint(mOrderKind == 1 ? 2 : 1, mOwner->mSerial);
    }
    return;
  }
  // Every path through the block above returns, so this is reached only without a map, or unforced
  // in a state that is not a moving one.
  if (!IsAirborneState(mState) && mOwner->mMotor) mOwner->mMotor->Stop();
}

void ActorBrain::AimShot(Deed* deed, const RActor* target) {
  WeaponState* state = deed ? deed->GetWeaponState() : nullptr;
  if (!state || !target) return;
  // The shot leaves the unit's muzzle, with the weapon's pause as its recoil time.
  Vec3 m;
  mOwner->mVisual->MuzzlePoint(m, state->mPause);
  const Vec3 tp = target->Position();
  const Vec3 t(tp.x, tp.y, tp.z + kAimLift);
  Vec3 end = t;
  const float reach = state->MaxRange();
  const float d = vecops::Distance(m, t);
  // A target out of reach shortens the shot along the same line: with reach 10 and distance 25 the
  // end lies 0.4 of the way from muzzle to aim point.
  if (d > reach && d > 0.0f) end = vecops::Add(m, vecops::Scale(vecops::Sub(t, m), reach / d));
  state->SetShot(m, end);
  state->PullTrigger();
  RActor::ResetShotClock();
}

bool GroundCircleBlocked(const Vec3& p) {
  const RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  return map && map->CircleHitsCells(Vec2{p.x, p.y}, 0.3f);
}
