/*
 * Turns an orientation toward a point in eased steps. Each call builds the target rotation,
 * measures the error between two unit vectors, picks a turn speed from it, slerps, and reads yaw
 * and pitch back from the result. A track needs Init before its first turn.
 */
#include "battle/ShipTrack.h"

#include <algorithm>
#include <cmath>

void ShipTrack::Init() {
  yaw = pitch = speed = wantedSpeed = 0.0f;
  orientation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
}

Quat LookRotation(const Vec3& d) {
  const Vec3 first = xm::Normalise(d);
  Vec3 second(first.y, -first.x, 0.0f);
  // Straight up or down has no horizontal part: any side axis will do.
  if (xm::Length(second) < 1e-6f)
    second = Vec3(0.0f, -1.0f, 0.0f);
  else
    second = xm::Normalise(second);
  const Vec3 third = xm::Cross(first, second);
  xm::Matrix m = xm::Identity();
  const Vec3* rows[3] = {&first, &second, &third};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r]->x;
    m.m[r][1] = rows[r]->y;
    m.m[r][2] = rows[r]->z;
  }
  Quat q;
  QuatFromMatrix(m, q);
  return q;
}

Vec3 QuatAxisX(const Quat& q) {
  xm::Matrix m;
  QuatToMatrix(q, m);
  return Vec3(m.m[0][0], m.m[0][1], m.m[0][2]);
}

void ArenaShip::FlyTowards(ShipTrack& track, const Vec3& from, const Vec3& to, float rate) {
  // In the open field the heading follows the bearing from the arena centre:
  // if (RArena::Get().TerrainMode() == 0) track.heading = atan2(from.y - c.y, from.x - c.x);  // c = CityRing::GetCentre()
  const Vec3 way = xm::Subtract(to, from);
  const Quat target = LookRotation(way);
  const Vec3 d = xm::Normalise(way);
  const Vec3 f = QuatAxisX(track.orientation);
  const float e = xm::Length(xm::Subtract(d, f));

  // The error runs from 0 (aligned) to 2 (opposite); below 0.2 the speed eases out, so 0.1 asks
  // for 1 - 0.5 x 0.5 = 0.75.
  if (e < 0.01f)
    track.wantedSpeed = 0.0f;
  else if (e < 0.2f)
    track.wantedSpeed = 1.0f - (1.0f - e / 0.2f) * (1.0f - e / 0.2f);
  else
    track.wantedSpeed = 1.0f;
  if (track.wantedSpeed > track.speed)
    track.speed += rate;
  else
    track.speed = track.wantedSpeed;
  track.speed = std::clamp(track.speed, 0.0f, 1.0f);

  float s = 2.0f * rate * track.speed;
  // The step becomes a share of the error: 0.1 of 0.5 slerps by 0.2. A step that would reach the
  // target covers half the rest instead, which also avoids dividing by zero.
  s = s < e ? s / e : 0.5f;
  QuatSlerpCopy(track.orientation, target, s, track.orientation);

  const Vec3 g = QuatAxisX(track.orientation);
  track.yaw = std::atan2(g.y, g.x);
  track.pitch = std::max(std::atan2(g.z, std::sqrt(g.x * g.x + g.y * g.y)), -0.1f);
}
