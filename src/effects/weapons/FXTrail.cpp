/*
 * Stores, ages and draws the trail points of the shots. Points come from one shared pool and are
 * pushed at the head of a shot's list, so each list runs from newest to oldest. Ages are measured
 * on the shot's own clock, as mElapsed minus mBirth. The drawing walks rely on that order to stop
 * at the first point that is too old, and ReleaseAll has to run before a shot's record is reused.
 */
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
  // A life of 0 or less counts as age 0. Strand 1 with growth 1.5 at half its life gives (0.75 +
  // 0.25) x 0.8 = 0.8.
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
    // The width grows quickly at first, then levels off: with maxWidth 1, a point at half its life
    // gets 1 - 0.25 + 0.25 = 1.0, and at its full life 1.25.
    const float a = life > 0.0f ? 1.0f - (shot.mElapsed - p->mBirth) / life : 0.0f;
    p->mWidth = maxWidth * (1.0f - a * a) + 0.25f;
  }
  if (shot.mDuration < shot.mElapsed) return;
  FXTrailPoint*& head = shot.mTrails[list];
  const bool wasEmpty = head == nullptr;
  FXTrailPoint* point = head;
  // The newest point follows the head for its first 0.05 s and keeps its
  // birth; refreshing the birth too would keep it young for ever, and at
  // more than 20 frames a second the trail would never grow.
  if (wasEmpty || shot.mElapsed - head->mBirth > kEmitInterval) {
    point = NewPoint();
    point->mNext = head;
    head = point;
    point->mBirth = shot.mElapsed;
  }
  point->mDirection = shot.mDirection;
  point->mWidth = 0.2f;
  point->mVelocity = Vec3(0.0f, 0.0f, 0.0f);
  point->mPosition = shot.mPosition;
  if (wasEmpty) {
    // A segment needs two points. This copy stays where the trail began while the first one
    // follows the shot, so there is something to draw before the next point is due.
    FXTrailPoint* second = NewPoint();
    *second = *point;
    second->mNext = nullptr;
    point->mNext = second;
  }
}

void ReleaseAll(FXShot& shot) {
  for (FXTrailPoint*& head : shot.mTrails) {
    while (head) {
      // Read before Give, after which the record may be handed out again.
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

#include <cstdint>

#include "core/math/Colour.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "render/gfx/Gfx.h"

namespace {

using namespace fxvec;

Vec3 CrossOf(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void Put(const Vec3& p, float u, float v, const Vec3& rgb, float alpha) {
  // The clamp matters for points between 1.0 and 1.1 of their life, whose computed alpha is
  // negative.
  Gfx::SetColour(ColourToARGB(Vec4{rgb.x, rgb.y, rgb.z, std::clamp(alpha, 0.0f, 1.0f)}));
  Gfx::SetTexCoord(u, v);
  Gfx::Vertex3v(p);
}

// A number 0..1023 fixed for a point for its life: its place in memory.
float PointOffset(const FXTrailPoint* q) {
  // The factor scales the number to between 0 and about 14.08. It stays the same from frame to
  // frame, so a segment keeps its place on the texture.
  return float((reinterpret_cast<uintptr_t>(q) / sizeof(FXTrailPoint)) % 1024u) * 0.0137613f;
}

Vec3 Side(const FXShot& shot) {
  // Level and at right angles to the line from source to target: a shot along +x gives (0, -1, 0).
  // Changes of mDirection do not turn it.
  return Normalised(Vec3(shot.mTarget.y - shot.mSource.y, -(shot.mTarget.x - shot.mSource.x), 0.0f));
}

}  // namespace

namespace FXTrail {

FXTrailPoint* Push(FXShot& shot, int list) {
  if (list < 0 || list >= kLists) return nullptr;
  FXTrailPoint* p = NewPoint();
  // The caller has to set mBirth: left at 0, the point counts as old as the shot itself and may
  // end a drawing walk at once.
  p->mNext = shot.mTrails[list];
  shot.mTrails[list] = p;
  return p;
}

void DrawRibbon(const FXShot& shot, int list, int strand, float life, const Vec3& startColour,
                const Vec3& endColour) {
  if (list < 0 || list >= kLists || !(life > 0.0f)) return;
  const float now = shot.mElapsed + 0.0001f;
  const float fade = shot.FadeFactor();
  const Vec3 eye = ParticleLinked::CameraEye();
  auto colour = [&](float c) { return startColour * (1.0f - c) + endColour * c; };
  for (const FXTrailPoint* p = shot.mTrails[list]; p && p->mNext; p = p->mNext) {
    const FXTrailPoint* q = p->mNext;
    const float cq = (now - q->mBirth) / life, cp = (now - p->mBirth) / life;
    // The points further on are older still, so the walk can stop. The margin over 1.0 keeps a
    // segment until its older end has faded out.
    if (cq > 1.1f) break;
    const Vec3 d = Normalised(p->mPosition - q->mPosition);
    const Vec3 v = Normalised(p->mPosition - eye);
    const Vec3 s = Normalised(CrossOf(d, v));
    // For d = (1, 0, 0) and v = (0, 1, 0), s is (0, 0, 1) and n is (-1, 0, 0), so n points back
    // towards the older end.
    const Vec3 n = Normalised(CrossOf(s, v));
    const float wq = TrailWidthFactor(strand, 1.5f, life, shot.mElapsed - q->mBirth) * q->mWidth;
    const float wp = TrailWidthFactor(strand, 1.5f, life, shot.mElapsed - p->mBirth) * p->mWidth;
    const float o = PointOffset(q);
    const Vec3 colQ = colour(cq), colP = colour(cp);
    const float aq = fade * (1.0f - cq), ap = fade * (1.0f - cp);
    const Vec3 l = q->mPosition + d * (wq / 2.0f);
    const Vec3& pp = p->mPosition;
    // Each segment is three groups of four vertices: a cap fading out behind the older end, the
    // body, and a cap fading out ahead of the newer end.
    Put(l - wq * (s - n), o, 0.0f, colQ, 0.0f);
    Put(l + wq * (s + n), o, 1.0f, colQ, 0.0f);
    Put(l + wq * s, o + 0.2f, 1.0f, colQ, aq);
    Put(l - wq * s, o + 0.2f, 0.0f, colQ, aq);
    Put(l - wq * s, o + 0.2f, 0.0f, colQ, aq);
    Put(l + wq * s, o + 0.2f, 1.0f, colQ, aq);
    Put(pp + wp * s, o + 0.5f, 1.0f, colP, ap);
    Put(pp - wp * s, o + 0.5f, 0.0f, colP, ap);
    Put(pp - wp * s, o + 0.5f, 0.0f, colP, ap);
    Put(pp + wp * s, o + 0.5f, 1.0f, colP, ap);
    Put(pp + wp * (s - n), o + 0.7f, 1.0f, colP, 0.0f);
    Put(pp - wp * (s + n), o + 0.7f, 0.0f, colP, 0.0f);
  }
}

void DrawExhaust(const FXShot& shot, int list, float life) {
  if (list < 0 || list >= kLists || !(life > 0.0f)) return;
  const float now = shot.mElapsed + 0.0001f;
  const Vec3 h = Side(shot);
  struct Sample {
    Vec3 p, a1, a2, rgb;
    float alpha, u;
  };
  auto sample = [&](const FXTrailPoint* pt, bool edge) {
    const float f = (now - pt->mBirth) / life;
    const float a = 1.0f - f;
    Sample s;
    s.p = pt->mPosition;
    // A new point is about (1, 0.75, 0.5); at half its life it is (1, 0.375, 0.0625).
    s.rgb = Vec3(1.0f, 0.75f * a, 0.5f * a * a * a);
    s.alpha = edge ? 0.0f : std::min(a, 1.0f);
    s.a1 = h * pt->mWidth;
    s.a2 = CrossOf(pt->mDirection, h) * pt->mWidth;
    s.u = pt->mBirth * 2.5f + now * 0.25f;
    return s;
  };
  auto segment = [](const Sample& n, const Sample& o) {
    for (int k = 0; k < 2; ++k) {
      const Vec3& an = k == 0 ? n.a1 : n.a2;
      const Vec3& ao = k == 0 ? o.a1 : o.a2;
      Put(n.p - an, n.u, 0.0f, n.rgb, n.alpha);
      Put(n.p + an, n.u, 1.0f, n.rgb, n.alpha);
      Put(o.p + ao, o.u, 1.0f, o.rgb, o.alpha);
      Put(o.p - ao, o.u, 0.0f, o.rgb, o.alpha);
    }
  };
  // Segments come one point late, so a walk stopped by an old point leaves
  // out the segment just before it.
  const FXTrailPoint* older = nullptr;  // two places back
  const FXTrailPoint* newer = nullptr;  // one place back
  auto edge = [&](const FXTrailPoint* pt) { return pt == shot.mTrails[list] || pt->mNext == nullptr; };
  for (const FXTrailPoint* pt = shot.mTrails[list]; pt; pt = pt->mNext) {
    // With points 1, 2, 3 fresh and 4 too old, reaching 3 draws 1-2 and reaching 4 returns, so 2-3
    // is left out. If 3 ends the list, the call after the loop draws 2-3.
    if ((now - pt->mBirth) / life > 1.1f) return;
    if (older) segment(sample(older, edge(older)), sample(newer, edge(newer)));
    older = newer;
    newer = pt;
  }
  if (older) segment(sample(older, edge(older)), sample(newer, edge(newer)));
}

}  // namespace FXTrail
