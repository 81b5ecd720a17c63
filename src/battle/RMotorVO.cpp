#include "battle/RMotorVO.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/VOSteer.h"
#include "core/math/Random.h"
#include "terrain/CCubeMap.h"

namespace {

constexpr float kSolverPeriod = 0.05f;
constexpr float kBodyRadius = 1.0f;
constexpr int kNeighbourReach = 3;
constexpr float kRouteCooldown = 2.0f;
constexpr float kDashMinimum = 6.0f;
constexpr float kWaypointReach = 1.5f;
constexpr float kArrivalReach = 0.5f;
constexpr float kShownReach = 1.5f;
constexpr float kSpreadReach = 2.5f;  // the units the shown position spreads from
constexpr float kPi = 3.14159265f;

float Distance2D(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Far-off and non-finite coordinates lie in no cell; the cast stays defined.
int CellOf(float v) { return std::fabs(v) < 1e6f ? int(v) : -1; }

// The region query of the battlefield, handed to the steering rule.
struct NeighbourWalk {
  RActor* unit;
  int cellX, cellY;
  bool done;
  int passes;
};

bool NextNeighbour(void* context, VOBody& out, float& weight) {
  auto& walk = *static_cast<NeighbourWalk*>(context);
  if (walk.done) return false;
  RBattlefield& field = *RBattlefield::Get();
  while (RActor* other = field.RegionNext()) {
    // Followers off the field are no bodies in the way.
    if (other == walk.unit || !SideIter::Passes(*other, SIF_LIVING | SIF_ACTIVE) || !other->mMotor) continue;
    Vec3 p, v;
    other->mMotor->GetPosition(p);
    other->mMotor->GetVelocity(v);
    out.px = p.x;
    out.py = p.y;
    out.vx = v.x;
    out.vy = v.y;
    weight = RMotorVO::NeighbourWeight(*walk.unit, *other);
    return true;
  }
  walk.done = true;
  field.RegionBegin(walk.cellX, walk.cellY, 1);
  ++walk.passes;
  return false;
}

}  // namespace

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
      mDebugHeight(0.0f),
      mCellX(-1),
      mCellY(-1) {}

float RMotorVO::NeighbourWeight(const RActor& self, const RActor& other) {
  const float w = other.mMotor ? other.mMotor->GetAvoidWeight() : 1.0f;
  return other.mVariation > self.mVariation ? 0.5f * w : w;
}

void RMotorVO::GetPosition(Vec3& out) const { out = mPosition; }

void RMotorVO::SetPosition(const Vec3& p) {
  mGround = RArena::Get()->GroundHeightAt(p);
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

void RMotorVO::RandomPointNear(Vec3& out, int radius) {
  const CCubeMap& map = ArenaMap();
  // No square reaches past the grid: a vast radius is the grid's own size.
  radius = std::clamp(radius, 0, std::max(map.mWidth, map.mHeight));
  const int cx = CellOf(mPosition.x), cy = CellOf(mPosition.y);
  const int x0 = std::max(cx - radius, 0), y0 = std::max(cy - radius, 0);
  const int x1 = std::min(cx + radius + 1, map.mWidth), y1 = std::min(cy + radius + 1, map.mHeight);
  float best = 0.0f;
  int chosen = -1;
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) {
      const GridCell& cell = map.CellAt(x, y);
      if (cell.Type != kCellOpen || cell.Occupied != 0) continue;
      const float v = RandGameFloat(1.0f);
      if (v > best) {
        best = v;
        chosen = x + y * map.mWidth;
      }
    }
  }
  out = chosen >= 0 ? map.CellCentre(chosen) : mPosition;
}

void RMotorVO::DebugDrawHook() { mDebugHeight = mPosition.z + 1.0f; }

// About z by the current angle, as Gfx::RotateRad turns the stack.
void RMotorVO::ApplyOrientation(xm::Matrix& world) {
  world = xm::Multiply(xm::RotationAxis(xm::Vector3{0.0f, 0.0f, 1.0f}, -mAngle.current), world);
}

bool RMotorVO::IsManoeuvring() const { return mMoving != 0 && mDwellTime < 1.0f; }

void RMotorVO::Stop() {
  mOwner->mBrain->SetOrderPoint(mPosition);
  mPath.Clear();
}

void RMotorVO::Arrive(float distance, const Vec3& point) {
  mPath.Clear();
  mOwner->mBrain->SetOrderPoint(point);
  mSteerPoint = point;
  mVelocity = Vec3(0.0f, 0.0f, 0.0f);
  mMoving = 0;
  const Vec3 toward(point.x - mPosition.x, point.y - mPosition.y, 0.0f);
  if (!(distance > 0.01f) || !(xm::Length(toward) > 0.01f)) return;
  // The pose turns to it from where it faces now.
  mFacing = xm::Normalise(toward);
  mAngle.target = std::atan2(-mFacing.y, mFacing.x);
}

void RMotorVO::SetTarget(const Vec3& point, bool order) {
  if (order) mRouteCooldown = 0.0f;
  mOwner->mBrain->mSpareWord = 1;  // the brain's mark that its unit was sent somewhere
  if (!TryDirect(point) || order) RequestRoute(point);
  // Until the next steering step the walker heads for the new path's first
  // point, not for where an old path led.
  NextWaypoint(mPosition, mSteerPoint, mOwner->mBrain->mOrderPoint, mPath);
}

bool RMotorVO::TryDirect(const Vec3& point) {
  ActorBrain& brain = *mOwner->mBrain;
  brain.SetOrderPoint(point);
  const Vec3 d = xm::Subtract(point, mPosition);
  const float a = xm::Length(d);
  if (a < kDashMinimum) return false;
  const float c = std::max(0.5f * a, 4.0f);
  const Vec3 q = xm::Add(mPosition, xm::Scale(d, c / a));
  const CCubeMap& map = ArenaMap();
  if (!map.WalkClear(mPosition, q, nullptr, nullptr)) return false;
  const int32_t cells[2] = {map.CellIndexAt(mPosition), map.CellIndexAt(q)};
  mPath.FromCells(map, cells, 2);
  brain.SetOrderPoint(q);
  return true;
}

void RMotorVO::RequestRoute(const Vec3& point) {
  if (mRouteCooldown > 0.0f) return;
  mRouteCooldown = kRouteCooldown;
  ActorBrain& brain = *mOwner->mBrain;
  brain.SetOrderPoint(point);
  CCubeMap& map = ArenaMap();
  map.FindPath(map.CellIndexAt(mPosition), map.CellIndexAt(point));
  if (map.mPathLength < 2) {
    // A spot off the grid has no cell: the walker heads straight for it
    // rather than for the centre of no cell (the map's corner).
    const int32_t spotCell = map.CellIndexAt(brain.mOrderPoint);
    if (spotCell >= 0)
      mPath.FromCells(map, &spotCell, 1);
    else
      mPath.Clear();
  } else {
    mPath.FromCells(map, map.mPath, int32_t(map.mPathLength));
  }
  mPath.Smooth(map);
  // if (mOwner->mClassIndex == 0) PlayPositionalSound(mPosition, 69);
}

void RMotorVO::NextWaypoint(const Vec3& position, Vec3& out, const Vec3& spot, WayPoints& path) {
  out = spot;
  if (path.Empty()) return;
  const int32_t last = path.count - 1;
  // The last leg ends on the spot itself, not on its cell's centre.
  Vec3 aim = path.cursor >= last ? spot : path.points[path.cursor];
  if (Distance2D(aim, position) < kWaypointReach) {
    if (path.cursor < last)
      aim = path.points[++path.cursor];
    else if (Distance2D(aim, position) < kArrivalReach)
      path.Clear();
  }
  if (!path.Empty()) out = aim;
}

void RMotorVO::Move(float dt) {
  if (IsStuckToSpot()) return;
  RActor& unit = *mOwner;
  ActorBrain& brain = *unit.mBrain;
  const Vec3 start = mPosition;
  const float speed = unit.GetMoveSpeed();
  if (!ActorBrain::IsMovingState(brain.mState)) {
    mMoving = 0;
    return;
  }
  const CCubeMap& map = ArenaMap();

  if (unit.mAlive) {
    Vec3 p = mPosition;
    unit.mAvoidTimer -= dt;
    if (unit.mAvoidTimer < 0.0f) {
      unit.mAvoidTimer = kSolverPeriod;
      NeighbourWalk walk{&unit, CellOf(mPosition.x), CellOf(mPosition.y), false, 0};
      RBattlefield::Get()->RegionBegin(walk.cellX, walk.cellY, kNeighbourReach);
      NextWaypoint(mPosition, mSteerPoint, brain.mOrderPoint, mPath);
      if (mPath.Empty()) {
        StepToward(map, dt, speed, p, brain.mOrderPoint);
      } else {
        VOSteer(&walk, mPosition, mVelocity, kBodyRadius, mSteerPoint, std::min(dt, kSolverPeriod), &NextNeighbour);
        const Vec3 target = xm::Add(mPosition, mVelocity);
        StepToward(map, dt, speed * xm::Length(mVelocity), p, target);
      }
    } else {
      StepToward(map, dt, speed, p, mPath.Empty() ? brain.mOrderPoint : mSteerPoint);
    }
    SetPosition(p);
    // A step into a blocked cell goes back to the centre of the cell it left.
    // The open field has no cells to block it (its empty grid would count
    // every point blocked), and a start off the grid has no cell to go back
    // to, so the walker stays where it stood.
    const bool onMap = RArena::Get()->Map() != nullptr && map.mWidth > 0 && map.mHeight > 0;
    if (onMap && map.CircleHitsCells(Vec2{mPosition.x, mPosition.y}, 0.0f)) {
      const int32_t startCell = map.CellIndexAt(start);
      SetPosition(startCell >= 0 ? map.CellCentre(startCell) : start);
    }
  }

  // The cell the unit counts in; a new cell refreshes the ground height.
  const int cx = CellOf(mPosition.x), cy = CellOf(mPosition.y);
  if (cx == mCellX && cy == mCellY) {
    mDwellTime += dt;
  } else {
    mGround = map.HeightAt(mPosition);
    // RArena::MoveOccupant(&unit, cx, cy);
    mCellX = cx;
    mCellY = cy;
    mDwellTime = 0.0f;
  }
  SetPosition(mPosition);
}

void RMotorVO::UpdatePose(float dt) {
  RActor& unit = *mOwner;
  if (!unit.mAlive) return;
  ActorBrain& brain = *unit.mBrain;

  // Spread the shown position from the units around it.
  Vec3 push(0.0f, 0.0f, 0.0f);
  const RBattlefield& field = *RBattlefield::Get();
  const std::vector<RActor*>& all = field.List(0);
  thread_local std::vector<uint32_t> near;
  field.UnitsNear(mShownPosition.x - kSpreadReach, mShownPosition.y - kSpreadReach, mShownPosition.x + kSpreadReach,
                  mShownPosition.y + kSpreadReach, near);
  for (uint32_t at : near) {
    RActor* other = all[at];
    if (!other || !SideIter::Passes(*other, SIF_LIVING | SIF_ACTIVE)) continue;
    if (other == &unit || other->IsAirborne() || !other->mMotor) continue;
    Vec3 there;
    other->GetPosition(there);
    const float d = Distance2D(mShownPosition, there);
    if (d > kSpreadReach) continue;
    // Where the other is drawn: its motor's shown position with the hover
    // bob that only class 1 has among walkers.
    Vec3 drawn;
    other->mVisual->GetDrawPosition(drawn);
    const float e = Distance2D(mShownPosition, drawn);
    const Vec3 u = xm::Normalise(Vec3(mShownPosition.x - there.x, mShownPosition.y - there.y, 0.0f));
    const Vec3 w = xm::Normalise(Vec3(mShownPosition.x - drawn.x, mShownPosition.y - drawn.y, 0.0f));
    push = xm::Add(push, xm::Scale(u, 0.666f * std::clamp(1.5f - d, 0.0f, 1.0f)));
    push = xm::Add(push, xm::Scale(w, 0.333f * std::clamp(1.5f - e, 0.0f, 1.0f)));
  }
  mShownPosition = xm::Add(mShownPosition, xm::Scale(push, 5.0f * GameClock::FrameDelta()));
  if (Distance2D(mShownPosition, mPosition) > kShownReach) {
    const Vec3 back = xm::Normalise(xm::Subtract(mShownPosition, mPosition));
    mShownPosition = xm::Add(mPosition, xm::Scale(back, kShownReach));
  }

  if (xm::Length(xm::Subtract(mShownPosition, mPosition)) > 0.2f) {
    const float g = 4.0f * dt;
    mShownPosition = xm::Add(xm::Scale(mPosition, g), xm::Scale(mShownPosition, 1.0f - g));
  }
  const float k = 5.0f * dt;
  mShownPosition.z = (1.0f - k) * mShownPosition.z + k * RArena::Get()->GroundHeightAt(mShownPosition);

  Vec3 look;
  if (brain.mState == BS_SPRINT)
    look = mSteerPoint;
  else
    brain.GetAimPoint(look);
  const Vec3 toward(look.x - mPosition.x, look.y - mPosition.y, 0.0f);
  if (xm::Length(toward) > 0.01f) mFacing = xm::Normalise(toward);

  mAngle.target = std::atan2(-mFacing.y, mFacing.x);
  mMoving = mVelocity.x * mVelocity.x + mVelocity.y * mVelocity.y > 0.02f;

  // Turn the shorter way round, in degrees.
  const float rate = 2.0f * dt * (brain.mOrderKind != 0 ? 2.0f : 1.0f);
  float from = mAngle.current * 180.0f / kPi, to = mAngle.target * 180.0f / kPi;
  if (to - from > 180.0f)
    from += 360.0f;
  else if (from - to > 180.0f)
    to += 360.0f;
  float now = from + (to - from) * rate;
  if (now < 0.0f || now > 360.0f) now = std::fmod(now, 360.0f);
  mAngle.current = now * kPi / 180.0f;
}

void RMotorVO::Tick(float dt) {
  if (mRouteCooldown >= 0.0f) mRouteCooldown -= dt;
}
