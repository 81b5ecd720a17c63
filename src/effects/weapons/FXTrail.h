#pragma once
// The trail points that hang off a shot, four lists per shot, newest first:
// smoke strands, exhaust glows, ribbons. This is their state and aging; the
// ribbons and exhaust trails are drawn with the effect visuals, which are
// not built yet.

#include "core/math/Vec3.h"

struct FXShot;

struct FXTrailPoint {
  Vec3 mPosition{0.0f, 0.0f, 0.0f};
  Vec3 mVelocity{0.0f, 0.0f, 0.0f};
  Vec3 mDirection{0.0f, 0.0f, 0.0f};
  float mWidth = 0.0f;
  float mBirth = 0.0f;
  FXTrailPoint* mNext = nullptr;
};

namespace FXTrail {
constexpr int kLists = 4;
// A new point once the newest is older than this.
constexpr float kEmitInterval = 0.05f;

// Every point of the list moves by its velocity for dt.
void Advect(FXShot& shot, int list, float dt);
// Ages and widens the exhaust points and, during the flight, keeps a point
// at the shot's head.
void EmitExhaust(FXShot& shot, int list, float dt, float life, float maxWidth);
// Returns the shot's four lists to the pool.
void ReleaseAll(FXShot& shot);
// Points in the list.
int Count(const FXShot& shot, int list);
// Points taken from the pool and not given back, over every shot.
int LivePoints();
}  // namespace FXTrail

// (age / life x growth + 0.25) x (0.2 strand + 0.6).
float TrailWidthFactor(int strand, float growth, float life, float age);
