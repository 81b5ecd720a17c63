/*
 * Scores a side's units to pick a target, and map cells to pick where to shoot it from. Both
 * searches keep the highest score, and the first one found wins a tie. ChooseFiringCell takes only
 * cells that CanHitFrom accepts and marks down those near where other allies are ordered to go,
 * which spreads units out as they plan. Choosing a destination also marks the brain and restarts
 * its replan timer. The line-of-fire walk borrows the map's shared cell test for one call.
 */
#include "battle/TargetChoice.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "effects/weapons/VecOps.h"
#include "terrain/CCubeMap.h"

namespace {
// The planning byte of the brain: the unit chose a destination this frame.
void MarkPlanning(RActor* unit) {
  if (unit && unit->mBrain) unit->mBrain->mFrameFlags[1] = 1;
}
}  // namespace

float TargetJitter(int serial) {
  // The 64-bit product cannot overflow, and a negative serial leaves a negative remainder, hence
  // the sign flip below. Serial 2 gives 742 % 17 = 11, so 0.11, as much as 11 cells of distance in
  // FindTarget.
  const int r = static_cast<int>((static_cast<int64_t>(serial) * 371) % 17);
  return static_cast<float>(r < 0 ? -r : r) * 0.01f;
}

RActor* FindTarget(RActor* unit) {
  if (!unit || !unit->mBrain) return nullptr;
  if (unit->StatSet(AS_INCAPACITATED)) {
    unit->mBrain->mReplanTimer = 1.0f;
    return nullptr;
  }
  // Enemies get 8, which no case below handles, so jitter and distance alone decide for them.
  const int policy = unit->mEnemy ? 8 : RBattlefield::SquadSetting(3, unit->GetSquad());
  const Vec3 at = unit->Position();
  RActor* best = nullptr;
  float bestScore = -1e9f;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE, unit->GetTargetSide());
  while (RActor* t = it.Next()) {
    float score = TargetJitter(t->mSerial);
    const float threat = static_cast<float>(t->GetUnitThreat());
    const float share = t->mHealthMax > 0.0f ? t->mHealth / t->mHealthMax : 0.0f;
    // 9 and 10 favour low and high threat, 11 and 12 the most hurt and the healthiest. Under 11 a
    // target at a quarter health 10 cells away scores -0.25 - 0.1 = -0.35 before jitter, ahead of
    // an unhurt one alongside at -1.
    switch (policy) {
      case 9: score -= 0.1f * threat; break;
      case 10: score += 0.1f * threat; break;
      case 11: score -= share; break;
      case 12: score += share; break;
      default: break;
    }
    score -= 0.01f * vecops::Distance2D(at, t->Position());
    if (score > bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

bool CanHitFrom(const Vec3& point, const RActor* unit, const RActor* target, int& hits, int& spare) {
  hits = 0;
  spare = 0;
  if (!unit || !unit->mBrain || !target) return false;
  if (!unit->mBrain->mDeeds->CanHitFrom(point, target->Position(), target->mKindFlags)) return false;
  hits = 1;
  return true;
}

void SetReplanTimer(RActor* unit, const Vec3&) {
  if (unit && unit->mBrain) unit->mBrain->mReplanTimer = 3.0f;
}

void WanderPoint(Vec3& out, RActor* unit, int radius) {
  MarkPlanning(unit);
  // A unit without a motor keeps its own position as the result.
  out = unit->Position();
  if (unit->mMotor) unit->mMotor->RandomPointNear(out, radius);
  SetReplanTimer(unit, out);
}

void ChooseFiringCell(Vec3& out, RActor* unit, const RActor* target) {
  MarkPlanning(unit);
  out = target->Position();
  const float s = unit->EngageStyleWeight();
  // A weight of 1 keeps allies 3 cells apart at a cost of 20 and counts sideways distance in full;
  // a weight of 0 means 6 cells, 40 and half.
  const float allyRadius = 3.0f * s + 6.0f * (1.0f - s);
  const float crowd = 20.0f * s + 40.0f * (1.0f - s);
  const float side = s + 0.5f * (1.0f - s);
  const Vec3 a = unit->Position(), t = target->Position();
  const Vec3 u = vecops::Unit(Vec3(t.x - a.x, t.y - a.y, 0.0f));
  const float length = vecops::Distance2D(a, t);
  const float maxRange = unit->mBrain->mDeeds->MaxRange();
  const float preferred = unit->mBrain->mDeeds->PreferredRange();

  const RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  if (map && maxRange > 0.0f && std::isfinite(maxRange)) {
    // The window: the squares of the maximum range around both, on the map.
    const int m = static_cast<int>(std::min(maxRange, 1e5f));
    // The upper bounds are exclusive. With the unit in cell 10, the target in cell 30 and a range
    // of 12, x runs from 18 to 22. If the two squares do not meet, nothing is scored and out stays
    // the target's position.
    const int ax = RArena::CellCoord(a.x), ay = RArena::CellCoord(a.y);
    const int tx0 = RArena::CellCoord(t.x - maxRange), ty0 = RArena::CellCoord(t.y - maxRange);
    const int tx1 = RArena::CellCoord(t.x + maxRange) + 1, ty1 = RArena::CellCoord(t.y + maxRange) + 1;
    const int x0 = std::max({ax - m, tx0, 0}), y0 = std::max({ay - m, ty0, 0});
    const int x1 = std::min({ax + m + 1, tx1, map->mWidth}), y1 = std::min({ay + m + 1, ty1, map->mHeight});
    const int ownCell = map->CellIndexAt(a);
    float best = 0.0f;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // A checkerboard: half the cells are enough to choose from.
        if ((x + y) % 2 != 0) continue;
        const GridCell& cell = map->CellAt(x, y);
        if (cell.Occupied || cell.Type != kCellOpen) continue;
        const Vec3 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, map->HeightAt(Vec3(x + 0.5f, y + 0.5f, 0)));
        const Vec3 v(q.x - a.x, q.y - a.y, 0.0f);
        // Signed distance along the line from unit to target; it decides whether the cell is
        // measured to the unit, to the target or at right angles to the line.
        const float along = v.x * u.x + v.y * u.y;
        float line;
        if (along < 0.0f) line = std::hypot(v.x, v.y);
        else if (along > length) line = vecops::Distance2D(q, t);
        else line = std::fabs(v.x * u.y - v.y * u.x);
        const float dT = vecops::Distance2D(t, q);
        if (dT > maxRange) continue;
        // With a preferred range of 8, a cell 10 from the target and 4 off the line at full side
        // weight scores 8 + 4 + 10 = 22.
        float score = (10.0f - std::fabs(dT - preferred)) + (8.0f - line * side) + 10.0f;
        if (score < 0.0f) continue;
        int hits = 0, spare = 0;
        if (!CanHitFrom(q, unit, target, hits, spare)) continue;
        score += 12.0f;
        SideIter it;
        it.Begin(SIF_LIVING | SIF_ACTIVE, unit->GetSide());
        while (RActor* ally = it.Next()) {
          // Allies with a higher serial are passed over, so of two units only the later one gives
          // way and they do not dodge each other in turn.
          if (ally == unit || ally->mSerial > unit->mSerial || !ally->mBrain) continue;
          const float z = vecops::Distance2D(q, ally->mBrain->mOrderPoint);
          // The full cost applies on the ally's ordered point and half at the radius: at 1.5 of 3
          // cells with a crowd of 20 it is 15.
          if (z < allyRadius) score -= (1.0f - std::clamp(z / allyRadius, 0.0f, 1.0f) * 0.5f) * crowd;
        }
        if (y * map->mWidth + x == ownCell) score += 8.0f;
        if (score > best) {
          best = score;
          out = q;
        }
      }
    }
  }
  SetReplanTimer(unit, out);
}

namespace {
// The cell test receives only coordinates, so the map reaches it through here and must be set
// before the walk.
const CCubeMap* gLineMap = nullptr;

// Obstacles and rock walls stop a line of fire; water and open ground do not.
bool FireCellOpen(int32_t x, int32_t y) {
  const uint8_t type = gLineMap->TypeAt(x, y);
  return type != kCellObstacle && type != kCellRockWall;
}
}  // namespace

bool LineOfFireClear(const Vec3& from, const Vec3& to) {
  const RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  if (!map) return true;
  const int32_t x0 = RArena::CellCoord(from.x), y0 = RArena::CellCoord(from.y);
  const int32_t x1 = RArena::CellCoord(to.x), y1 = RArena::CellCoord(to.y);
  if (!map->InBounds(x0, y0) || !map->InBounds(x1, y1)) return false;
  // The walk addresses cells by the map's own width (128 on a battle map).
  const GridCellTest saved = CCubeMap::sCellTest;
  gLineMap = map;
  // The test is static and shared by every map, so it is put back after the walk; otherwise later
  // walks would follow the fire rule.
  CCubeMap::sCellTest = &FireCellOpen;
  const bool clear = map->LineClear(x0, y0, x1, y1);
  CCubeMap::sCellTest = saved;
  return clear;
}
