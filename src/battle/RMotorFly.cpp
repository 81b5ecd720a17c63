/*
 * Flies one unit per call of Tick: it picks a goal, steers a simulated position and velocity
 * toward it, then lets a shown position trail behind. Steering runs in a fixed order: limited
 * acceleration, forces from edges and other flyers, a speed limit, the position step,
 * TurnToFlight, spreading, and last the height floor and the trailing. The gap between the two
 * positions is state that the next frame reads back, for the bank in Tick and the lean in
 * FlyState. Tick needs an owner with a brain.
 */
#include "battle/RMotorFly.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/TargetChoice.h"
#include "core/math/Random.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"
#include "terrain/CCubeMap.h"

namespace {

const Vec3 kZero(0.0f, 0.0f, 0.0f);
// Top speed is 2.5 times GetSpeed; with the goal ahead Tick asks for half of that, 1.25 times
// GetSpeed.
constexpr float kTopSpeedFactor = 2.5f;
constexpr float kMaxBank = 0.3f;
constexpr float kCruiseHeight = 10.0f;
constexpr float kDiveDepth = -5.0f;
constexpr float kAcceleration = 16.0f;
constexpr float kEdgeMargin = 30.0f;
constexpr float kEdgeReach = 10.0f;
constexpr float kEdgePush = 25.0f;
constexpr float kMaxHeight = 20.0f;
constexpr float kFloorHeight = 5.0f;
constexpr float kSpreadReach = 20.0f;
constexpr float kBankRoll = 2.3561945f;  // 3/4 pi: how far a full bank rolls the body

Vec3 Scaled(const Vec3& v, float s) { return xm::Scale(v, s); }

// Pushes back from four walls 30 cells outside the map, harder the nearer.
Vec3 EdgeForce(const Vec3& p, float w, float h) {
  struct Wall {
    Vec3 point, normal;
  };
  const Wall walls[4] = {{Vec3(-kEdgeMargin, -kEdgeMargin, 0.0f), Vec3(1.0f, 0.0f, 0.0f)},
                         {Vec3(-kEdgeMargin, -kEdgeMargin, 0.0f), Vec3(0.0f, 1.0f, 0.0f)},
                         {Vec3(w + kEdgeMargin, h + kEdgeMargin, 0.0f), Vec3(-1.0f, 0.0f, 0.0f)},
                         {Vec3(w + kEdgeMargin, h + kEdgeMargin, 0.0f), Vec3(0.0f, -1.0f, 0.0f)}};
  Vec3 force = kZero;
  for (const Wall& wall : walls) {
    // Clamped at 0, so beyond a wall the push stays at its full 25. At x = -26 the left wall is 4
    // away and pushes with (1 - 4/10) * 25 = 15; from x = -20 inward it adds nothing.
    const float d = std::max(0.0f, xm::Dot(wall.normal, xm::Subtract(p, wall.point)));
    if (d < kEdgeReach) force = xm::Add(force, Scaled(wall.normal, (1.0f - d / kEdgeReach) * kEdgePush));
  }
  return force;
}

bool HasFlyingBit(const RActor& unit) { return (unit.mKindFlags & AMK_FLY) != 0; }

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

// Moving both positions together removes the lag, so the flyer appears at the new spot instead of
// gliding there. Velocity and orientation are kept.
void RMotorFly::SetPosition(const Vec3& p) {
  mPosition = Vec3(p.x, p.y, kStartHeight);
  mShownPosition = mPosition;
}

void RMotorFly::GetFacing(Vec3& out) const {
  xm::Matrix m;
  QuatToMatrix(mOrientation, m);
  out = Vec3(m.m[2][0], m.m[2][1], m.m[2][2]);
}

// Keeps only the horizontal bearing of d; any pitch or roll is dropped.
void RMotorFly::SetFacing(const Vec3& d) {
  mOrientation = xm::QuaternionAxisAngle(Vec3(0.0f, 0.0f, 1.0f), std::atan2(d.y, d.x));
}

void RMotorFly::RandomPointNear(Vec3& out, int radius) {
  const float r = float(radius);
  auto offset = [r] { return -r + 2.0f * r * float(os::CRand()) / float(os::CRAND_MAX); };
  // y is drawn before x; swapping the two calls would give other points from the same random
  // sequence. The result lies in a square, not a circle, and is not checked against the map.
  const float dy = offset();
  const float dx = offset();
  out = Vec3(mShownPosition.x + dx, mShownPosition.y + dy, mShownPosition.z);
}

void RMotorFly::DebugDrawHook() {}

void RMotorFly::ApplyOrientation() { Gfx::RotateQuaternion(mOrientation); }

bool RMotorFly::IsManoeuvring() const { return mGoalBehind != 0 || std::fabs(mBank) > 0.2f; }

void RMotorFly::UpdatePose(float) {}

// Only a pause: the next Tick picks a goal and accelerates again.
void RMotorFly::Stop() {
  mGoalBehind = 0;
  mVelocity = kZero;
  mDesired = kZero;
}

void RMotorFly::SetTarget(const Vec3& point, bool order) {
  // The flyer keeps flying at the goal it picks itself; an order only moves the spot.
  if (order && mOwner) mOwner->mBrain->SetOrderPoint(point);
}

void RMotorFly::Tick(float dt) {
  if (IsStuckToSpot()) return;
  RActor& unit = *mOwner;
  ActorBrain& brain = *unit.mBrain;
  const CCubeMap& map = ArenaMap();
  const int w = map.mWidth, h = map.mHeight;

  xm::Matrix rot;
  QuatToMatrix(mOrientation, rot);
  Vec3 heading(rot.m[0][0], rot.m[0][1], rot.m[0][2]);
  const float top = GetSpeed() * kTopSpeedFactor;
  const float flat = std::hypot(mVelocity.x, mVelocity.y);
  {
    const Vec3 a = xm::Normalise(mVelocity);
    const Vec3 b = xm::Normalise(xm::Subtract(mPosition, mShownPosition));
    // The sine of the horizontal angle between the velocity and the lag direction when both are
    // level. Straight flight gives 0, and the sign tells which way the path curves.
    const float turn = a.x * b.y - b.x * a.y;
    // A unit without speed has nothing to bank with.
    mBank = std::clamp(top > 0.0f ? flat / top * turn : 0.0f, -kMaxBank, kMaxBank);
  }

  // The goal: the target, else a wander point fixed by the unit's random
  // byte; a dead flyer dives to the ground under it and stays there.
  Vec3 goal;
  RActor* target = nullptr;
  if (unit.mAlive) {
    brain.mTarget = FindTarget(&unit);
    target = brain.mTarget;
    if (target) {
      target->GetPosition(goal);
    } else {
      // The same byte and map give the same point every frame, so nothing needs storing. With byte
      // 0 on a 64 x 64 map, n = 50727 and the point is (39, 24).
      const int n = (int(unit.mVariation) + 37) * 1371;
      goal = w > 0 && h > 0 ? Vec3(float(n % w), float((n / w) % h), kCruiseHeight) : Vec3(0.0f, 0.0f, kCruiseHeight);
    }
  } else {
    // The goal lies below zero so that the shown height really crosses it; from then on the dead
    // flyer is no longer updated.
    goal = Vec3(mShownPosition.x, mShownPosition.y, kDiveDepth);
    if (mShownPosition.z < 0.0f) return;
  }
  if (brain.mFreeToEngage) brain.SetOrderPoint(goal);
  // The height follows the goal even when the brain is not free to engage and keeps its own x and
  // y.
  brain.mOrderPoint.z = goal.z;

  mGoalBehind = xm::Dot(heading, xm::Subtract(goal, mPosition)) < 0.0f;
  const Vec3 toGoal = xm::Subtract(goal, mShownPosition);
  const float dist = xm::Length(toGoal);
  mDesired = xm::Normalise(toGoal);
  // Hover units back off inside their shortest reach; anything with a target
  // in reach fights from the air.
  const bool tooClose = (unit.mKindFlags & AMK_MASK) == AMK_HOVER && brain.mDeeds->MinRange() > dist;
  const bool inRange = target && 1.1f * brain.mDeeds->MaxRange() > dist;
  float speedGoal = mGoalBehind ? top : 0.5f * top;
  if (tooClose) speedGoal = 0.5f;
  brain.mState = flat < 4.0f ? (inRange ? BS_AIR_ENGAGE : BS_AIR_IDLE) : (inRange ? BS_AIR_CLOSE_IN : BS_AIR_APPROACH);

  // Limited acceleration toward the wanted velocity.
  const Vec3 wanted = Scaled(mDesired, speedGoal);
  const Vec3 change = xm::Subtract(wanted, mVelocity);
  // At dt = 0.05 the velocity changes by at most 0.8. A smaller difference is taken over whole, so
  // it cannot overshoot.
  const float reach = dt * kAcceleration;
  if (reach > xm::Length(change))
    mVelocity = wanted;
  else
    mVelocity = xm::Add(mVelocity, Scaled(xm::Normalise(change), reach));

  if (!tooClose) {
    // Climb no steeper than the speed allows, then thrust along the heading.
    const float speed = xm::Length(mVelocity);
    Vec3 dir = xm::Normalise(mVelocity);
    // Flattens the direction a little on each call but restores the length afterwards, so the
    // speed is not lost.
    if (std::fabs(dir.z) > 0.25f) {
      dir.z *= 0.9f;
      dir = xm::Normalise(dir);
    }
    mVelocity = Scaled(dir, speed);
    mVelocity = xm::Add(mVelocity, Scaled(xm::Normalise(Vec3(heading.x, heading.y, 0.0f)), top * dt));
  }

  if (unit.mAlive) {
    Vec3 force = EdgeForce(mPosition, float(w), float(h));
    // The cursor is shared, so it must be rewound here, and nothing inside the loop may rewind or
    // advance it.
    FlyerCursorReset();
    while (RActor* other = NextFlyer()) {
      if (other == &unit || !other->mAlive) continue;
      Vec3 there;
      other->GetPosition(there);
      const Vec3 v = xm::Subtract(mPosition, there);
      const float q = xm::Dot(v, v);
      if (q <= 0.1f) continue;
      const Vec3 away = xm::Normalise(v);
      force = xm::Add(force, Scaled(away, 80.0f / q));
      const float s = std::sqrt(q);
      if (s < 7.0f) {
        // k falls from 1 at distance 3 to 0 at 7. At distance 4 the push is 80/16 = 5 plus 0.75 *
        // 40 = 30.
        const float k = std::min(1.0f, 1.0f - (s - 3.0f) * 0.25f);
        force = xm::Add(force, Scaled(away, k * 40.0f));
        // Only the lower random byte of a pair climbs, so the two do not rise together.
        if (unit.mVariation < other->mVariation && mPosition.z < 8.0f) force.z += 5.0f * k;
      }
    }
    mVelocity = xm::Add(mVelocity, Scaled(force, dt));
    mSeparationForce = force;
  }

  heading.z *= 0.1f;
  heading = xm::Normalise(heading);
  const float speed = xm::Length(mVelocity);
  // Too slow, the unit gains speed gradually along its heading; too fast, it is cut to the goal at
  // once, so the forces above mostly bend the path.
  if (speed < speedGoal)
    mVelocity = xm::Add(mVelocity, Scaled(heading, dt * (speedGoal - speed)));
  else
    mVelocity = Scaled(xm::Normalise(mVelocity), speedGoal);

  // The wanted speed is only 0.5 here, so the retreat moves the position directly, at 5 per
  // second.
  if (tooClose && target && dist < 10.0f)
    mPosition = xm::Subtract(mPosition, Scaled(xm::Normalise(Vec3(mDesired.x, mDesired.y, 0.0f)), 5.0f * dt));

  // The power makes the damping independent of the frame rate: 10 percent is lost per second.
  mVelocity = Scaled(mVelocity, std::pow(0.9f, dt));
  mPosition = xm::Add(mPosition, Scaled(mVelocity, dt));
  mPosition.z = std::min(mPosition.z, kMaxHeight);

  // Never farther out than 0.75 W from the map's centre (a map without
  // cells has no circle to keep to).
  if (w > 0) {
    const float cx = float(w / 2), cy = float(h / 2), radius = 0.75f * float(w);
    const float dx = mPosition.x - cx, dy = mPosition.y - cy;
    const float out = std::hypot(dx, dy);
    if (out > radius) {
      mPosition.x = cx + dx / out * radius;
      mPosition.y = cy + dy / out * radius;
    }
  }

  TurnToFlight(dt);

  // Flyers spread apart; of two close ones the later in the list climbs.
  const std::vector<RActor*>& all = RBattlefield::Get()->List(0);
  // Becomes true once the walk has passed this unit, so it climbs only on account of flyers listed
  // after it.
  bool later = false;
  for (RActor* other : all) {
    if (other == &unit) {
      later = true;
      continue;
    }
    if (!other->mAlive || !HasFlyingBit(*other)) continue;
    Vec3 there;
    other->GetPosition(there);
    const Vec3 v = xm::Subtract(there, mPosition);
    const float s = xm::Length(v);
    if (s < 0.01f) {
      // Two units at the same spot have no direction to part in, so a random one is used; this
      // also keeps s from dividing by zero below.
      mPosition = xm::Add(mPosition, Scaled(RandGameVec3(), 0.1f));
    } else if (s < kSpreadReach) {
      const float k = s * s / (kSpreadReach * kSpreadReach);
      mPosition = xm::Subtract(mPosition, Scaled(v, k * dt / s));
      if (later) mPosition.z += 4.0f * k * dt;
    }
  }

  // Only the living are lifted; a dead flyer must be able to sink.
  if (unit.mAlive) {
    if (mPosition.z < kCruiseHeight) mPosition.z += dt * 10.0f * (kCruiseHeight - mPosition.z);
    if (mPosition.z < kFloorHeight) mPosition.z = kFloorHeight;
  }

  // The cap on dt limits a long frame to closing one fifth of the gap.
  const float g = 2.0f * std::min(dt, 0.1f);
  mShownPosition = xm::Add(Scaled(mShownPosition, 1.0f - g), Scaled(mPosition, g));
}

void RMotorFly::TurnToFlight(float dt) {
  Vec3 f = xm::Normalise(mVelocity);
  f.z *= 0.15f;
  f = xm::Normalise(f);
  const Vec3 up(0.0f, 0.0f, 1.0f);
  // Level flight along +x gives left = +y and third = +z, the identity rotation.
  const Vec3 left = xm::Normalise(xm::Scale(xm::Cross(f, up), -1.0f));
  const Vec3 third = xm::Cross(f, left);
  xm::Matrix rows = xm::Identity();
  const Vec3* r[3] = {&f, &left, &third};
  for (int i = 0; i < 3; ++i) {
    rows.m[i][0] = r[i]->x;
    rows.m[i][1] = r[i]->y;
    rows.m[i][2] = r[i]->z;
  }
  // The roll is applied first, about the body's own forward axis. The largest bank, 0.3, rolls it
  // about 0.71 radians.
  Quat target;
  QuatFromMatrix(xm::Multiply(xm::RotationX(mBank * kBankRoll), rows), target);

  xm::Matrix now;
  QuatToMatrix(mOrientation, now);
  // Distance between the wanted and current forward vectors: 0 when aligned, 2 when opposite.
  const float e = xm::Length(xm::Subtract(f, Vec3(now.m[0][0], now.m[0][1], now.m[0][2])));
  if (e < 0.01f)
    mTurnRateTarget = 0.0f;
  else if (e < 0.2f)
    mTurnRateTarget = 1.0f - (1.0f - e / 0.2f) * (1.0f - e / 0.2f);
  else
    mTurnRateTarget = 1.0f;
  // Turning builds up over as much as a second but eases off at once.
  if (mTurnRateTarget > mTurnBlend)
    mTurnBlend = std::min(mTurnRateTarget, mTurnBlend + dt);
  else
    mTurnBlend = mTurnRateTarget;
  mTurnBlend = std::clamp(mTurnBlend, 0.0f, 1.0f);
  float t = 2.0f * dt * mTurnBlend;
  // Dividing by e keeps the turn rate roughly even: a step of 0.1 with e = 0.5 slerps by 0.2. When
  // e is 0 the other branch is taken, so there is no division by zero.
  t = t < e ? t / e : 0.5f;
  QuatSlerpCopy(mOrientation, target, t, mOrientation);
}

RMotorFly* RMotorFly::AsFlyer() { return this; }

Vec2 RMotorFly::FlyState() const {
  const Vec3 a = xm::Normalise(mVelocity);
  const Vec3 b = xm::Normalise(xm::Subtract(mPosition, mShownPosition));
  const Vec3 c = xm::Subtract(a, b);
  // s is horizontal and at right angles to the lag, so steady straight flight gives no lean. At
  // speed 8 the scale r is 1.
  const Vec3 s = xm::Normalise(Vec3(b.y, -b.x, 0.0f));
  const float r = xm::Length(mVelocity) * 0.0625f + 0.5f;
  return Vec2{-r * xm::Dot(s, c), -0.5f * r * c.z};
}
