#include "effects/weapons/FXTrail.h"

#include "effects/weapons/FXPool.h"
#include "effects/weapons/FXShot.h"

namespace {
FXPool<FXTrailPoint>& Pool() {
  static FXPool<FXTrailPoint> pool;
  return pool;
}
int gLivePoints = 0;

FXTrailPoint* NewPoint() {
  ++gLivePoints;
  return Pool().Take();
}
}  // namespace

float TrailWidthFactor(int strand, float growth, float life, float age) {
  const float t = life > 0.0f ? age / life : 0.0f;
  return (t * growth + 0.25f) * (0.2f * static_cast<float>(strand) + 0.6f);
}

namespace FXTrail {

void Advect(FXShot& shot, int list, float dt) {
  if (list < 0 || list >= kLists) return;
  for (FXTrailPoint* p = shot.mTrails[list]; p; p = p->mNext) {
    p->mPosition.x += p->mVelocity.x * dt;
    p->mPosition.y += p->mVelocity.y * dt;
    p->mPosition.z += p->mVelocity.z * dt;
  }
}

void EmitExhaust(FXShot& shot, int list, float dt, float life, float maxWidth) {
  if (list < 0 || list >= kLists) return;
  for (FXTrailPoint* p = shot.mTrails[list]; p; p = p->mNext) {
    p->mPosition.x += p->mVelocity.x * dt;
    p->mPosition.y += p->mVelocity.y * dt;
    p->mPosition.z += p->mVelocity.z * dt;
    const float a = life > 0.0f ? 1.0f - (shot.mElapsed - p->mBirth) / life : 0.0f;
    p->mWidth = maxWidth * (1.0f - a * a) + 0.25f;
  }
  if (shot.mDuration < shot.mElapsed) return;
  FXTrailPoint*& head = shot.mTrails[list];
  const bool wasEmpty = head == nullptr;
  FXTrailPoint* point = head;
  if (wasEmpty || shot.mElapsed - head->mBirth > kEmitInterval) {
    point = NewPoint();
    point->mNext = head;
    head = point;
  }
  point->mBirth = shot.mElapsed;
  point->mDirection = shot.mDirection;
  point->mWidth = 0.2f;
  point->mVelocity = Vec3(0.0f, 0.0f, 0.0f);
  point->mPosition = shot.mPosition;
  if (wasEmpty) {
    FXTrailPoint* second = NewPoint();
    *second = *point;
    second->mNext = nullptr;
    point->mNext = second;
  }
}

void ReleaseAll(FXShot& shot) {
  for (FXTrailPoint*& head : shot.mTrails) {
    while (head) {
      FXTrailPoint* next = head->mNext;
      Pool().Give(head);
      --gLivePoints;
      head = next;
    }
  }
}

int Count(const FXShot& shot, int list) {
  if (list < 0 || list >= kLists) return 0;
  int n = 0;
  for (const FXTrailPoint* p = shot.mTrails[list]; p; p = p->mNext) ++n;
  return n;
}

int LivePoints() { return gLivePoints; }

}  // namespace FXTrail
