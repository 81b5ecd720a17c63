/*
 * Picks a walking unit's velocity by testing sampled displacements against its neighbours. VOSteer
 * lays out the pattern on first use and builds the mover's frame, which also frees the candidates;
 * each neighbour from the callback then strikes some out, and the velocity turns to the first one
 * left. Pattern, strike states and frame are globals that serve one mover at a time, so a step
 * must finish before another begins.
 */
#include "battle/VOSteer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Vec2 VOCandidates[kVOCandidateCount];
uint8_t VOCandidateState[kVOCandidateCount];
int32_t VOSpiralTurns = 20;
VOFrame gVOFrame;

namespace {

bool gLaidOut = false;

float Length2(float x, float y) { return std::sqrt(x * x + y * y); }

Vec2 Normalise2(float x, float y) {
  const float len = Length2(x, y);
  // A zero vector comes back unchanged instead of dividing by zero. A mover exactly on its target
  // thus gets a zero frame, all its candidates fall on its own position, and it stops.
  if (len == 0.0f) return Vec2{x, y};
  return Vec2{x / len, y / len};
}

}  // namespace

void VOLayoutCandidates() {
  for (int i = 0; i < kVOCandidateCount; ++i) {
    const float b = float(i) / float(kVOCandidateCount);
    // The square root spreads the points evenly over the disc's area. With 20 turns, i = 32 gives
    // b = 0.25, radius 1 and angle 10 pi, the point (1, 0).
    const float radius = 2.0f * std::sqrt(b);
    const float angle = float(VOSpiralTurns) * b * 2.0f * std::numbers::pi_v<float>;
    VOCandidates[i] = Vec2{radius * std::cos(angle), radius * std::sin(angle)};
  }
  auto ahead = [](const Vec2& p) { return p.x * p.x + (p.y - 2.0f) * (p.y - 2.0f); };
  // VOSteerToCandidate takes the first candidate not struck out, so this order is the preference.
  std::stable_sort(VOCandidates, VOCandidates + kVOCandidateCount,
                   [&](const Vec2& a, const Vec2& b) { return ahead(a) < ahead(b); });
  gLaidOut = true;
}

void VOSetFrame(const VOBody& body) {
  gVOFrame.origin = Vec2{body.px, body.py};
  gVOFrame.forward = Normalise2(body.tx - body.px, body.ty - body.py);
  gVOFrame.side = Vec2{gVOFrame.forward.y, -gVOFrame.forward.x};
  std::fill(VOCandidateState, VOCandidateState + kVOCandidateCount, uint8_t(0));
}

Vec2 VOCandidatePoint(int i) {
  const Vec2& c = VOCandidates[i];
  const VOFrame& f = gVOFrame;
  return Vec2{f.origin.x + f.side.x * c.x + f.forward.x * c.y, f.origin.y + f.side.y * c.x + f.forward.y * c.y};
}

float VOContactTime(const VOBody& a, const VOBody& b, bool& overlapping) {
  const float reach = a.radius + b.radius;
  const float dx = a.px - b.px, dy = a.py - b.py;
  if (Length2(dx, dy) <= reach) {
    overlapping = true;
    // Contact time 1 makes VOMarkCandidates strike the candidate, so among overlapping units only
    // moves that end the overlap stay free.
    return Length2(dx + a.vx, dy + a.vy) > reach ? -1.0f : 1.0f;
  }
  const float wx = a.vx - b.vx, wy = a.vy - b.vy;
  const float qa = wx * wx + wy * wy;
  const float qb = 2.0f * (dx * wx + dy * wy);
  const float qc = dx * dx + dy * dy - reach * reach;
  const float disc = qb * qb - 4.0f * qa * qc;
  // No real root is a miss, and near-zero relative speed never closes the gap. With a gap of 5,
  // reach 2 and closing speed 1, disc is 16 and t0 is 3.
  if (disc < 0.0f || qa < 1e-9f) return -1.0f;
  const float root = std::sqrt(disc);
  const float t0 = (-qb - root) / (2.0f * qa);
  const float t1 = (-qb + root) / (2.0f * qa);
  if (t0 >= 0.0f) return t0;
  if (t1 >= 0.0f) return 0.0f;
  return -1.0f;
}

bool VOMarkCandidates(const VOBody& body, const VOBody& other) {
  VOBody trial = body;
  for (int i = 0; i < kVOCandidateCount; ++i) {
    if (VOCandidateState[i] >= 2) continue;
    const Vec2 p = VOCandidatePoint(i);
    trial.vx = p.x - body.px;
    trial.vy = p.y - body.py;
    if (Length2(trial.vx, trial.vy) > 2.0f) continue;
    bool touching = false;
    const float t = VOContactTime(trial, other, touching);
    if (t >= 0.0f) VOCandidateState[i] = t <= 2.0f ? 2 : 1;
  }
  return Length2(body.px - other.px, body.py - other.py) <= body.radius + other.radius;
}

void VOSteerToCandidate(VOBody& body, float k) {
  Vec2 d{0.0f, 0.0f};
  for (int i = 0; i < kVOCandidateCount; ++i) {
    if (VOCandidateState[i] < 2) {
      const Vec2 p = VOCandidatePoint(i);
      d = Vec2{p.x - body.px, p.y - body.py};
      break;
    }
  }
  // Taken when nothing is free or the best point is almost here: a small sidestep.
  if (Length2(d.x, d.y) < 0.01f) d = Vec2{0.25f * gVOFrame.side.x, 0.25f * gVOFrame.side.y};
  // Slowing down applies at once, while speeding up is blended in.
  if (Length2(d.x, d.y) < Length2(body.vx, body.vy)) {
    body.vx = d.x;
    body.vy = d.y;
  } else {
    body.vx = body.vx * (1.0f - 10.0f * k) + d.x * 10.0f * k;
    body.vy = body.vy * (1.0f - 10.0f * k) + d.y * 10.0f * k;
  }
}

void VOSteer(void* context, const Vec3& position, Vec3& velocity, float radius, const Vec3& target, float dt,
             VONeighbourFn next) {
  if (!gLaidOut) VOLayoutCandidates();
  VOBody body{position.x, position.y, velocity.x, velocity.y, target.x, target.y, 0u, radius};
  VOSetFrame(body);
  Vec2 push{0.0f, 0.0f};
  bool overlap = false;
  VOBody other;
  for (;;) {
    other = VOBody{};
    other.radius = 1.0f;
    float weight = 1.0f;
    if (!next(context, other, weight)) break;
    if (VOMarkCandidates(body, other)) {
      const Vec2 away = Normalise2(other.px - body.px, other.py - body.py);
      // Despite its name, away points at the neighbour, hence the subtraction.
      push.x -= 0.25f * weight * away.x;
      push.y -= 0.25f * weight * away.y;
      overlap = true;
    }
  }
  if (overlap) {
    const Vec2 ahead = Normalise2(target.x - position.x, target.y - position.y);
    body.vx = body.vx * (1.0f - 4.0f * dt) + (ahead.x + push.x) * 4.0f * dt;
    body.vy = body.vy * (1.0f - 4.0f * dt) + (ahead.y + push.y) * 4.0f * dt;
  }
  VOSteerToCandidate(body, 4.0f * dt);
  velocity = Vec3(body.vx, body.vy, 0.0f);
}
