#pragma once
// What the launchers' smoke strands and the twisting beams share: the
// horizontal side of a shot's line, the strand rotation, the wobble of value
// noise, the newest pair of strand points and the blend of the older one
// towards the point before it.

#include "core/math/Vec3.h"
#include "effects/weapons/FXTrail.h"

struct FXShot;

namespace fxstrands {

// unit(target.y - source.y, -(target.x - source.x), 0).
Vec3 HorizontalSide(const FXShot& shot);
Vec3 Cross(const Vec3& a, const Vec3& b);
// sin(angle) e + cos(angle) n.
Vec3 Rot(float angle, const Vec3& e, const Vec3& n);
// velocity = (velocity + e na + n nb) x 1.5 with the noise of strand i at
// the effect clock time plus `time`.
void Wobble(FXTrailPoint& point, int strand, float time, const Vec3& e, const Vec3& n);
// Whether strand i emits now: its newest point is older than `interval`,
// or, while it is empty, the elapsed time is past `stagger` x i.
bool ShouldEmit(const FXShot& shot, int strand, float interval, float stagger);
// Pushes r (older) and s (newest) at the head of strand i's list.
struct Pair {
  FXTrailPoint* r;
  FXTrailPoint* s;
  FXTrailPoint* before;  // the list's head before the push, or null
};
Pair PushPair(FXShot& shot, int strand);
// r moves 0.9 of the way to the point before it (position, velocity and width).
void BlendTowards(FXTrailPoint& r, const FXTrailPoint& before, const FXTrailPoint& s);

}  // namespace fxstrands
