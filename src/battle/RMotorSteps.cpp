// The walker's two ground steps: a sliding step toward a point, and the
// corner probe that turns a move along one axis around a blocked corner.

#include <algorithm>
#include <cmath>

#include "battle/RMotor.h"
#include "terrain/CCubeMap.h"

namespace {

constexpr float kMaxStep = 0.1f;
constexpr float kBodyRadius = 0.3f;

bool Blocked(const CCubeMap& map, const Vec3& p, float radius) {
  return map.CircleHitsCells(Vec2{p.x, p.y}, radius);
}

}  // namespace

void RMotor::MoveToward(const CCubeMap& map, float dt, float speed, Vec3& pos, const Vec3& target) {
  dt = std::min(dt, kMaxStep);
  Vec3 d(target.x - pos.x, target.y - pos.y, 0.0f);
  if (xm::Length(d) < 0.01f) return;
  d = xm::Normalise(d);
  const float s = dt * speed;
  Vec3 c(pos.x + d.x * s, pos.y + d.y * s, pos.z);

  bool undoneX = false, undoneY = false;
  if (Blocked(map, c, kBodyRadius)) {
    c.x = pos.x;
    undoneX = true;
  }
  if (Blocked(map, c, kBodyRadius)) {
    c.y = pos.y;
    undoneY = true;
    if (undoneX) {
      // Neither axis alone got through with x held: try x again without y.
      c.x = pos.x + d.x * s;
      if (Blocked(map, c, kBodyRadius))
        c.x = pos.x;
      else
        undoneX = false;
    }
    d.y = 0.0f;
  }
  if (undoneX) d.x = 0.0f;
  if (!undoneX && !undoneY) {
    pos = c;
    return;
  }
  // Slide: the whole step along the axis that is still free.
  d = xm::Normalise(d);
  c = Vec3(pos.x + d.x * s, pos.y + d.y * s, pos.z);
  if (Blocked(map, c, kBodyRadius)) c.x = pos.x;
  if (Blocked(map, c, kBodyRadius)) c.y = pos.y;
  pos = c;
}

void RMotor::StepToward(const CCubeMap& map, float dt, float speed, Vec3& pos, const Vec3& target) {
  Vec3 d = xm::Subtract(target, pos);
  if (std::fabs(d.x) > 0.01f && std::fabs(d.y) > 0.01f) {
    MoveToward(map, dt, speed, pos, target);
    return;
  }
  d.z = 0.0f;
  d = xm::Normalise(d);
  const Vec3 right(d.y, -d.x, 0.0f);
  const Vec3 ahead(pos.x + 0.5f * d.x, pos.y + 0.5f * d.y, pos.z);
  const Vec3 aheadRight(ahead.x + 0.5f * right.x, ahead.y + 0.5f * right.y, pos.z);
  const Vec3 aheadLeft(ahead.x - 0.5f * right.x, ahead.y - 0.5f * right.y, pos.z);
  if (Blocked(map, aheadRight, 0.0f))
    d = xm::Subtract(d, right);
  else if (Blocked(map, aheadLeft, 0.0f))
    d = xm::Add(d, right);
  MoveToward(map, dt, speed, pos, xm::Add(pos, d));
}
