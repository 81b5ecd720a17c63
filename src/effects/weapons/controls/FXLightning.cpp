/*
 * Builds a random, branching bolt once and redraws the same shape while it flickers out. Start
 * calls Build, which mixes rounds of Subdivide and AddBranch, and packs each segment into a point
 * of trail 0. Draw unpacks the points with the same field meanings, so both have to change
 * together.
 */
#include "effects/weapons/controls/FXLightning.h"

#include <algorithm>

#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXShot.h"
#include "effects/weapons/FXTrail.h"

using namespace fxvec;

// Falls from 1 to 0 by t = 0.2, jumps to 0.7 and falls to 0 by 0.5, then jumps to 0.5 and dies at
// 1. At t = 0.35 it is 0.35.
float LightningBrightness(float t) {
  float b;
  if (t < 0.2f)
    b = 1.0f - t / 0.2f;
  else if (t < 0.5f)
    b = 0.7f * (1.0f - (t - 0.2f) / 0.3f);
  else
    b = 0.5f * (1.0f - 2.0f * (t - 0.5f));
  return std::clamp(b, 0.0f, 1.0f);
}

void FXLightning::Subdivide(std::vector<Segment>& segments) {
  std::vector<Segment> out;
  out.reserve(segments.size() * 2);
  for (const Segment& s : segments) {
    // The jitter scales with the segment's length, so later rounds add finer kinks. Both halves
    // share this point and its width, which keeps the bolt joined.
    const Vec3 m = 0.5f * (s.start + s.end) + RandFxVec3() * (0.2f * (s.start - s.end).Length());
    const float wm = 0.5f * (s.startWidth + s.endWidth);
    out.push_back({s.start, m, s.startWidth, wm});
    out.push_back({m, s.end, wm, s.endWidth});
  }
  segments.swap(out);
}

void FXLightning::AddBranch(std::vector<Segment>& segments, const Vec3& target, float vLow, float vHigh, float w1,
                            float w2) {
  // With two segments the modulo below would be by zero, and with fewer the size would wrap round.
  if (segments.size() < 3) return;
  const size_t k = 1 + RandFxU32() % uint32_t(segments.size() - 2);
  // A copy, because push_back may move the vector's storage and leave a reference dangling.
  const Segment picked = segments[k];
  const Vec3 r = RandFxVec3();
  const float v = RandFxRange(vLow, vHigh);
  // Sideways the end scatters around the picked segment's end; its height lies between the target
  // (v = 0) and the picked start (v = 1).
  const Vec3 end(picked.end.x + 10.0f * r.x, picked.end.y + 10.0f * r.y, (1.0f - v) * target.z + v * picked.start.z);
  segments.push_back({picked.start, end, w1, w2});
}

// The segments go from 1 to 8, 10 with branches, 20, 24 with the finer branches and 192 at the
// end. Early branches are kinked more often than late ones.
std::vector<FXLightning::Segment> FXLightning::Build(const Vec3& source, const Vec3& target) {
  std::vector<Segment> segments{{source, target, 2.0f, 3.0f}};
  for (int i = 0; i < 3; ++i) Subdivide(segments);
  for (int i = 0; i < 2; ++i) AddBranch(segments, target, 0.1f, 0.6f, 2.0f, 1.0f);
  Subdivide(segments);
  for (int i = 0; i < 4; ++i) AddBranch(segments, target, 0.2f, 0.8f, 1.0f, 0.0f);
  for (int i = 0; i < 3; ++i) Subdivide(segments);
  return segments;
}

void FXLightning::Start(FXShot& shot) {
  shot.ClaimLight(1);
  shot.mElapsed = 0.0f;
  shot.mDuration = 0.5f;
  shot.mLinger = 0.0f;
  for (const Segment& s : Build(shot.mSource, shot.mTarget)) {
    FXTrailPoint* p = FXTrail::Push(shot, 0);
    p->mPosition = s.start;
    p->mDirection = s.end;
    p->mWidth = s.startWidth;
    p->mBirth = s.endWidth;
  }
}

void FXLightning::Update(FXShot&, float) {}

void FXLightning::Draw(FXShot& shot) {
  const float t = shot.mDuration > 0.0f ? shot.mElapsed / shot.mDuration : 1.0f;
  const float b = LightningBrightness(t);
  const int a = std::clamp(int(255.0f * b), 0, 255);
  const uint32_t lightning = ParticleLinked::LightningColour();
  const uint32_t c = ScaleAlpha(lightning, a);
  const uint32_t w = (uint32_t(a * 255 / 256) << 24) | 0xFFFFFFu;
  // Without a claimed light the bolt is still drawn but doesn't light the scene.
  if (shot.mLight >= 0)
    shot.SetLight(0.5f * (shot.mSource + shot.mTarget), 3.0f * (shot.mSource - shot.mTarget).Length(), lightning,
                  2.0f * b * (ParticleLinked::LavaMap() ? 1.0f : 0.25f));
  FXQueueBillboard(shot.mSource, 5.0f, c);
  FXQueueBillboard(shot.mTarget + Vec3(0.0f, 0.0f, 4.0f), 8.0f, c);
  FXQueueGroundSquare(shot.mSource, 15.0f, c);
  FXQueueBillboard(0.75f * shot.mSource + 0.25f * shot.mTarget, 35.0f, c);
  for (const FXTrailPoint* p = shot.mTrails[0]; p; p = p->mNext) {
    FXQueuePin(p->mPosition, p->mDirection, p->mWidth, p->mBirth, 0.45f, 0.55f, c);
    // A white core at 0.3 of the width goes over the coloured pin.
    FXQueuePin(p->mPosition, p->mDirection, p->mWidth * 0.3f, p->mBirth * 0.3f, 0.45f, 0.55f, w);
  }
}
