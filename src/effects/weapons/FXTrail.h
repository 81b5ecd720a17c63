#pragma once
// The trail points that hang off a shot, four lists per shot, newest first:
// smoke strands, exhaust glows, ribbons, lightning segments: their state,
// aging and drawing (inside the render pass's deferred batches).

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
// A fresh point pushed at the head of the list (all fields zero).
FXTrailPoint* Push(FXShot& shot, int list);
// The list as a ribbon facing the camera for strand k (0..2): its points
// fade from the start to the end colour over their life.
void DrawRibbon(const FXShot& shot, int list, int strand, float life, const Vec3& startColour,
                const Vec3& endColour);
// The list as a crossed exhaust glow turning from yellow to red with age.
void DrawExhaust(const FXShot& shot, int list, float life);
// Returns the shot's four lists to the pool.
void ReleaseAll(FXShot& shot);
// Points in the list.
int Count(const FXShot& shot, int list);
// Points taken from the pool and not given back, over every shot.
int LivePoints();
}  // namespace FXTrail

// (age / life x growth + 0.25) x (0.2 strand + 0.6).
float TrailWidthFactor(int strand, float growth, float life, float age);
