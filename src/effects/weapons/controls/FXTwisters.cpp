/*
 * Flies straight bolts wrapped in three strands that twist around their line. FXTwister does the
 * flight: Update moves the head, lets the strands drift and calls EmitTwist, which places a new
 * pair of points and hands it to the virtual ShapeStrands for width and velocity. Subclasses set
 * their speed, colours and lifetimes in the constructor and override the shaping and drawing. Draw
 * queues a pass for the ribbons, which DeferredDraw draws, and adds the head's beams and glow. The
 * railgun runs its whole flight inside Start, and the donut lays all its points there and just
 * lets them drift.
 */
#include "effects/weapons/controls/FXTwisters.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/SpriteSpawns.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXShot.h"
#include "effects/weapons/FXTrail.h"
#include "effects/weapons/controls/FXStrands.h"

using namespace fxvec;
using fxstrands::Cross;

namespace {

constexpr float kTwoPi = 6.28318530717959f;
// Slightly more than the 0.025 s interval in EmitTwist, so that each simulated step is long enough
// for a strand to emit again.
constexpr float kRailStep = 0.0251f;

float DistanceOf(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
uint32_t WithAlpha(int alpha, uint32_t rgb) { return (uint32_t(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFFu); }

// The glows flicker while the game runs faster than held.
float Flicker() { return GameClock::SpeedLevel() > 1 ? RandFxRange(0.7f, 1.3f) : 1.0f; }

// Two beams from a to b split at m, u 0..0.4 and 0.4..1.
void SplitBeam(bool glow, const Vec3& a, const Vec3& m, const Vec3& b, float width, uint32_t colour) {
  auto queue = glow ? &FXQueueGlowBeam : &FXQueueBeam;
  queue(a, m, width, 0.0f, 0.4f, colour);
  queue(m, b, width, 0.4f, 1.0f, colour);
}

}  // namespace

void FXTwister::Start(FXShot& shot) {
  shot.mDirection = Normalised(shot.mTarget - shot.mPosition);
  const float d = DistanceOf(shot.mTarget, shot.mPosition);
  // A distance of 40 at speed 16 takes 2.5 s; without a positive speed the flight gets 0.2 s.
  shot.mDuration = mTwistSpeed > 0.0f ? d / mTwistSpeed : 0.2f;
  shot.mLinger = mShotLinger;
}

Vec3 FXTwister::PathPoint(const FXShot& shot, float t) const {
  // Not clamped, so a time before the start gives a point behind the source. Update relies on this
  // for a direction in the first quarter second.
  const float g = shot.mDuration > 0.0f ? t / shot.mDuration : 1.0f;
  return shot.mSource * (1.0f - g) + shot.mTarget * g;
}

void FXTwister::Update(FXShot& shot, float dt) {
  // After the hit the head stays put, while the strands below go on drifting.
  if (!shot.mDone) {
    shot.mPosition = PathPoint(shot, shot.mElapsed);
    shot.mDirection = Normalised(shot.mPosition - PathPoint(shot, shot.mElapsed - 0.25f));
  }
  for (int i = 0; i < 3; ++i) {
    // Drift comes before emission, so new points are not moved in the step that creates them.
    FXTrail::Advect(shot, i, dt);
    if (shot.mElapsed < shot.mDuration && !shot.mDone) EmitTwist(shot, i);
  }
}

void FXTwister::EmitTwist(FXShot& shot, int i) {
  using namespace fxstrands;
  // The strands start one after another, at 0, 0.00825 and 0.0165 s, and then add a pair whenever
  // their newest point is older than 0.025 s.
  if (!ShouldEmit(shot, i, 0.025f, 0.00825f)) return;
  const Pair pair = PushPair(shot, i);
  FXTrailPoint& r = *pair.r;
  FXTrailPoint& s = *pair.s;
  // mLead brings r closer in time to s: 0.0025 puts it 0.0225 s back, 0.02 just 0.005 s.
  const float times[2] = {shot.mElapsed - (0.025f - mLead), shot.mElapsed};
  FXTrailPoint* points[2] = {&r, &s};
  for (int k = 0; k < 2; ++k) {
    points[k]->mBirth = times[k];
    points[k]->mPosition = PathPoint(shot, times[k]);
    points[k]->mDirection = shot.mDirection;
    points[k]->mWidth = 0.1f;
  }
  const Vec3 d2 = Normalised(s.mPosition - r.mPosition);
  const Vec3 e = HorizontalSide(shot);
  const Vec3 n = Normalised(Cross(e, d2));
  // Needs the birth times and positions set above, since the shaping derives the rotation from
  // mBirth and may shift the positions. The blend follows it so that r joins the earlier point
  // with its final values.
  ShapeStrands(shot, i, r, s, e, n);
  if (pair.before) BlendTowards(r, *pair.before, s);
}

// One turn per mPeriod, with the strands a third of a turn apart: for a period of 0.8, strand 1
// born at 0.4 s stands at 0.833 of a turn. A period that isn't positive counts as 1.
Vec3 FXTwister::Rotation(int i, float birth, const Vec3& e, const Vec3& n) const {
  const float period = mPeriod > 0.0f ? mPeriod : 1.0f;
  return fxstrands::Rot((birth / period + 0.333f * float(i)) * kTwoPi, e, n);
}

void FXTwister::WobblePair(const FXShot& shot, int i, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                           const Vec3& n) {
  // The two times lie 0.05 s apart, so r and s sample the noise at different places.
  fxstrands::Wobble(r, i, shot.mElapsed - 0.05f, e, n);
  fxstrands::Wobble(s, i, shot.mElapsed, e, n);
}

void FXTwister::ShapeStrands(FXShot& shot, int i, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                             const Vec3& n) {
  // Strands 0, 1 and 2 get 0.8, 1.0 and 1.2 of the width, times one random factor for both points.
  // Their outward speeds are 0.2, 0.35 and 0.5.
  const float w = RandGameRange(0.5f, 1.5f) * (0.2f * float(i) + 0.8f) * mTwistWidth;
  for (FXTrailPoint* p : {&r, &s}) {
    p->mWidth = w;
    p->mVelocity = (0.15f * float(i) + 0.2f) * Rotation(i, p->mBirth, e, n);
  }
  WobblePair(shot, i, r, s, e, n);
}

void FXTwister::Draw(FXShot& shot) { FXQueueShotPass(&shot, mGlow ? FXL_TWIST_GLOW : FXL_TWIST); }

void FXTwister::DeferredDraw(FXShot& shot, int) {
  for (int i = 0; i < 3; ++i) FXTrail::DrawRibbon(shot, i, i, mRibbonLife, mStartColour, mEndColour);
}

FXVortex::FXVortex() {
  mRibbonLife = 1.0f, mTwistWidth = 0.25f, mGlow = false, mPeriod = 0.3f;
  mStartColour = Vec3(1.0f, 1.0f, 1.0f), mEndColour = Vec3(0.2f, 0.6f, 1.0f);
  mTwistSpeed = 8.0f, mLead = 0.0025f, mShotLinger = 0.2f;
}

void FXVortex::ShapeStrands(FXShot& shot, int i, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                            const Vec3& n) {
  const float w = RandGameRange(0.5f, 1.5f) * (0.2f * float(i) + 0.8f) * mTwistWidth;
  for (FXTrailPoint* p : {&r, &s}) {
    p->mWidth = w;
    p->mVelocity = (0.15f * float(i) + 0.2f) * Rotation(i, p->mBirth, e, n);
    // Sets the point back against its own velocity, so that it starts off the line and drifts in
    // towards it. With a ribbon life of 1 and speed 0.2 it starts 0.4 out. The last term spreads
    // the strands by -0.2, 0 and 0.2 along the flight. This has to precede the wobble, which
    // changes the velocity.
    p->mPosition = p->mPosition - (2.0f * mRibbonLife) * p->mVelocity + (0.2f * float(i - 1)) * shot.mDirection;
  }
  WobblePair(shot, i, r, s, e, n);
}

void FXVortex::Draw(FXShot& shot) {
  // Queued before the mDone test, so the ribbons outlast the head's beams and glow after the hit.
  FXTwister::Draw(shot);
  if (shot.mDone) return;
  const int a = FadeByte(shot);
  const float length = DistanceOf(shot.mSource, shot.mPosition);
  const Vec3& head = shot.mPosition;
  // Limiting the tail to the distance flown keeps it from reaching back behind the source.
  const Vec3 t1 = head - shot.mDirection * std::min(length, 12.0f);
  // Splitting at 0.8 stretches the first 0.4 of u over four fifths of the beam and squeezes the
  // rest into the last fifth, at the head.
  SplitBeam(false, t1, 0.2f * t1 + 0.8f * head, head, 2.0f, WithAlpha(a, 0));
  const Vec3 t2 = head - shot.mDirection * std::min(length, 4.0f);
  const Vec3 m2 = 0.25f * t2 + 0.75f * head;
  const uint32_t glow = WithAlpha(a / 2, 0x4499FFu);
  SplitBeam(true, t2, m2, head, 0.6f, glow);
  FXQueueBillboard(m2, 1.0f, glow);
}

FXPlasmaTwist::FXPlasmaTwist(uint32_t colour) : mPlasmaColour(colour) {
  mRibbonLife = 0.6f, mTwistWidth = 0.25f, mGlow = true, mPeriod = 0.8f;
  mStartColour = Vec3(1.0f, 0.5f, 1.0f), mEndColour = Vec3(0.25f, 0.0f, 1.0f);
  mTwistSpeed = 18.0f, mLead = 0.05f, mShotLinger = 0.2f;
}

void FXPlasmaTwist::ShapeStrands(FXShot& shot, int i, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                                 const Vec3& n) {
  const float w = RandFxRange(0.5f, 1.5f) * (0.5f * float(i) + 0.2f) * mTwistWidth;
  for (FXTrailPoint* p : {&r, &s}) {
    p->mWidth = w;
    // The strands run forward at 22, 24 and 26, faster than the bolt's 18; Update brakes them and
    // pulls them back. They start one unit behind their path point, and no wobble is added.
    p->mVelocity = (2.0f * float(i) + 22.0f) * shot.mDirection + (0.2f * float(i) + 1.0f) * Rotation(i, p->mBirth, e, n);
    p->mPosition = p->mPosition - shot.mDirection;
  }
}

void FXPlasmaTwist::Update(FXShot& shot, float dt) {
  FXTwister::Update(shot, dt);
  // A chance of 5 x dt per step comes to about five sparks a second at small steps.
  if (!shot.mDone && RandFxRange(0.0f, 1.0f) < 5.0f * dt)
    SpawnPlasmaSpark(shot.mPosition, shot.mPosition + Vec3(0.0f, 0.0f, 3.0f));
  // The strand points slow down and are drawn back onto the bolt's line.
  const float k = std::pow(0.5f, dt);
  for (int i = 0; i < 3; ++i) {
    for (FXTrailPoint* p = shot.mTrails[i]; p; p = p->mNext) {
      // k is 0.5 to the power dt, so the speed halves every second whatever the step: two steps of
      // 0.5 s give 0.707 x 0.707 = 0.5.
      p->mVelocity = p->mVelocity * k;
      const Vec3 line = PathPoint(shot, p->mBirth);
      // The pull towards the line grows with the point's age: at dt = 0.02 a point 0.5 s old moves
      // 0.2 of the way.
      const float h = dt * (shot.mElapsed - p->mBirth) * 20.0f;
      p->mPosition = p->mPosition * (1.0f - h) + line * h;
    }
    // Every point after an odd one is laid onto it, which thins the ribbon
    // out behind the head.
    int j = 0;
    for (FXTrailPoint* p = shot.mTrails[i]; p; p = p->mNext, ++j)
      if (j % 2 == 1 && p->mNext) {
        // Counting from the head as 0, point 2 goes onto 1 and 4 onto 3, while the head stays
        // free. Advancing p and j together here keeps the count in step with the list.
        p->mNext->mPosition = p->mPosition;
        p = p->mNext;
        ++j;
      }
  }
}

void FXPlasmaTwist::Draw(FXShot& shot) {
  FXTwister::Draw(shot);
  if (shot.mDone) return;
  const int a = FadeByte(shot);
  const float length = DistanceOf(shot.mSource, shot.mPosition);
  const Vec3& head = shot.mPosition;
  const Vec3 t1 = head - shot.mDirection * std::min(length, 6.0f);
  const Vec3 h1 = head + 0.4f * shot.mDirection;
  // The dark beam widens as the bolt flies, 0.9 after 1 s and the full 3 after about 3.3 s, while
  // its alpha rises over the first 0.2 s.
  const float width = 3.0f * std::clamp(0.3f * shot.mElapsed, 0.0f, 1.0f);
  SplitBeam(false, t1, 0.25f * t1 + 0.75f * h1, h1, width,
            WithAlpha(int(float(a) * std::min(shot.mElapsed / 0.2f, 1.0f)), 0));
  // One random value serves both the beam's width and the head's glow, so they pulse together.
  const float f = Flicker();
  const Vec3 t2 = head - shot.mDirection * std::min(length, 3.0f);
  const Vec3 m2 = 0.25f * t2 + 0.75f * head;
  const uint32_t glow = ScaleAlpha(mPlasmaColour, a / 2);
  SplitBeam(true, t2, m2, head, 0.6f * f, glow);
  // The head's glow sits halfway between the split and the head.
  FXQueueBillboard(0.5f * (m2 + head), f, glow);
}

FXStorm::FXStorm() {
  mRibbonLife = 0.5f, mTwistWidth = 0.25f, mGlow = true, mPeriod = 2.0f;
  mStartColour = Vec3(0.8f, 0.9f, 1.0f), mEndColour = Vec3(0.1f, 0.4f, 1.0f);
  mTwistSpeed = 16.0f, mLead = 0.02f, mShotLinger = 0.1f;
}

void FXStorm::ShapeStrands(FXShot&, int i, FXTrailPoint& r, FXTrailPoint& s, const Vec3&, const Vec3&) {
  for (FXTrailPoint* p : {&r, &s}) {
    p->mWidth = 0.1f * float(i) + 0.4f;
    // Each point gets its own random drift in place of a rotation, so the strands look ragged, not
    // twisted.
    p->mVelocity = 1.5f * RandGameVec3();
  }
}

void FXStorm::Draw(FXShot& shot) {
  // Uses a pass of its own instead of FXTwister::Draw, which would choose the list by mGlow.
  FXQueueShotPass(&shot, FXL_STORM);
  const int a = FadeByte(shot);
  const float length = DistanceOf(shot.mSource, shot.mPosition);
  const Vec3& pos = shot.mPosition;
  const Vec3 head = pos + 0.6f * shot.mDirection;
  // The 0.6 makes up for the head being pushed forward by as much, so the full beam is 12 long.
  const Vec3 t1 = pos - shot.mDirection * (std::min(length, 12.0f) - 0.6f);
  SplitBeam(false, t1, 0.2f * t1 + 0.8f * head, head, 2.0f, WithAlpha(a, 0));
  const float f = Flicker();
  const Vec3 t2 = pos - shot.mDirection * std::min(length, 4.0f);
  const Vec3 m2 = 0.25f * t2 + 0.75f * pos;
  const uint32_t glow = WithAlpha(a / 2, 0x4499FFu);
  SplitBeam(true, t2, m2, pos, 0.6f * f, glow);
  FXQueueBillboard(m2, f, glow);
}

void FXStorm::DeferredDraw(FXShot& shot, int) {
  // The strands flash in turn.
  for (int i = 0; i < 3; ++i) {
    // A falling sawtooth, from 2 towards -1 four times a second and through 0 at two thirds of
    // each cycle. The offsets 0, 1.67 and 3.33 leave 0, 0.17 and 0.33 modulo 0.5, which sets the
    // strands a third of a cycle apart.
    const float g = 2.0f - 6.0f * std::fmod(10.0f * float(i) / 6.0f + 2.0f * shot.mElapsed, 0.5f);
    // The strands last 0.5, 0.65 and 0.8 s.
    FXTrail::DrawRibbon(shot, i, i, (0.3f * float(i) + 1.0f) * mRibbonLife, mStartColour * g, mEndColour * g);
  }
}

FXRailgun::FXRailgun() {
  mRibbonLife = 1.0f, mTwistWidth = 0.1f, mGlow = true, mPeriod = 0.2f;
  mStartColour = Vec3(1.0f, 1.0f, 1.0f), mEndColour = Vec3(1.0f, 1.0f, 1.0f);
  mTwistSpeed = 16.0f, mLead = 0.0025f, mShotLinger = 2.0f;
}

// Simulates the whole flight at once, so the complete trail exists as soon as the shot starts, and
// elapsed begins at the end of the flight. A distance of 32 at speed 16 is 2 s, or 80 steps. The
// base Start has to come first because it sets the duration that bounds the loop.
void FXRailgun::Start(FXShot& shot) {
  FXTwister::Start(shot);
  shot.mElapsed = 0.0f;
  // Bounded by the flight's own length in steps (a hostile distance cannot
  // loop for ever: 10,000 steps are 251 s of flight).
  for (int step = 0; shot.mElapsed < shot.mDuration && step < 10000; ++step) {
    // The clock moves before Update, which reads it for the head's position and the birth times.
    shot.mElapsed += kRailStep;
    Update(shot, kRailStep);
  }
}

void FXRailgun::ShapeStrands(FXShot& shot, int i, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                             const Vec3& n) {
  const float tt = shot.mDuration > 0.0f ? shot.mElapsed / shot.mDuration : 1.0f;
  const float rest = shot.mDuration > 0.0f ? (shot.mDuration - shot.mElapsed) / shot.mDuration : 0.0f;
  for (FXTrailPoint* p : {&r, &s}) {
    p->mWidth = (0.2f * float(i) + 0.8f) * mTwistWidth;
    // The swirl keeps most of its strength, 0.94 at half way, and dies out at the target. The
    // backward drift falls evenly from the source to zero at the target.
    p->mVelocity = (1.0f - tt * tt * tt * tt) * (0.05f * float(i) + 0.1f) * Rotation(i, p->mBirth, e, n) -
                   (0.2f * float(i + 1) * rest) * shot.mDirection;
  }
}

void FXRailgun::Draw(FXShot& shot) {
  FXTwister::Draw(shot);
  // The beam is gone when the fade factor has dropped to a half, and squaring c speeds this up: a
  // factor of 0.75 gives c = 0.5 and an alpha of 62.
  const float c = std::clamp(2.0f * shot.FadeFactor() - 1.0f, 0.0f, 1.0f);
  const int alpha = int(255.0f * c * c) * 255 / 256;
  FXQueueBeam(shot.mSource, shot.mTarget, 0.5f, 0.0f, 0.5f, WithAlpha(alpha, 0));
  FXQueueGlowBeam(shot.mSource, shot.mTarget, 0.1f, 0.0f, 0.4f, WithAlpha(alpha, 0xFFFFFFu));
  FXQueueBillboard(shot.mSource, 0.2f, WithAlpha(alpha, 0xFFFFFFu));
}

void FXDonut::Start(FXShot& shot) {
  shot.mDuration = 2.0f;
  shot.mLinger = 0.0f;
  shot.mDirection = Normalised(shot.mTarget - shot.mSource);
  const Vec3 v = fxstrands::HorizontalSide(shot);
  // v and n span the plane across the shot, in which the rings lie; the direction has to be set
  // before this.
  const Vec3 n = Normalised(Cross(v, shot.mDirection));
  constexpr float kStep = kTwoPi / 12.0f;
  // Two rings go onto the same trail, the first with half the speed and width of the second.
  for (float k : {0.5f, 1.0f}) {
    // 24 points: each 30-degree arc's two ends, neighbours in pairs.
    for (int j = 0; j < 24; ++j) {
      // Integer division pairs the points: j = 0, 1, 2, 3 give steps 0, 1, 1, 2, and j = 23 gives
      // 12, a full turn that closes the ring.
      const float angle = float((j + 1) / 2) * kStep;
      FXTrailPoint* p = FXTrail::Push(shot, 0);
      p->mVelocity = (std::cos(angle) * v + std::sin(angle) * n) * k;
      p->mWidth = k * RandGameRange(0.75f, 1.2f);
      p->mBirth = 0.0f;
      // Starts each point a little way along its own velocity, with some scatter, so the ring is
      // already open and then widens as Update advects it.
      p->mPosition = shot.mPosition + 0.25f * RandGameVec3() + 0.25f * p->mVelocity;
    }
  }
}

void FXDonut::Update(FXShot& shot, float dt) { FXTrail::Advect(shot, 0, dt); }

void FXDonut::Draw(FXShot& shot) { FXQueueShotPass(&shot, FXL_STRANDS); }

void FXDonut::DeferredDraw(FXShot& shot, int) {
  const Vec3 fog = ParticleLinked::FogColour();
  // The ribbon's life equals the 2 s duration set in Start, and all points are born at 0, so the
  // rings fade as one.
  FXTrail::DrawRibbon(shot, 0, 0, 2.0f, fog * 0.5f, fog * 0.25f);
}
