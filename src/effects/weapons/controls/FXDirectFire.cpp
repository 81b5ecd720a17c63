/*
 * Flies and draws shots that go straight to their target or act at once. Start fixes a shot's
 * direction and usually its duration and linger, Update moves the head, and Draw turns the elapsed
 * time into sizes and alphas for queued beams and billboards. What changes during a shot is kept
 * in the FXShot, so Start has to run before Draw reads the direction and duration. The rifle
 * reuses the sonic's flight through StartStraight and differs in linger, drawing and what happens
 * after the hit.
 */
#include "effects/weapons/controls/FXDirectFire.h"

#include <algorithm>
#include <cmath>

#include "core/math/Random.h"
#include "effects/particles/FxVec.h"
#include "effects/puffs/PuffBursts.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXShot.h"

using namespace fxvec;

namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }

// Without the clamp, an alpha above 255 would lose its high bits in the shift and wrap round to a
// fainter one.
uint32_t WithAlpha(int alpha, uint32_t rgb) { return (uint32_t(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFFu); }

}  // namespace

// Shrinks linearly from 1 to 0.25 over 0.1 s, then drops to 0: at 0.05 s k is 0.5 and the size
// 0.625.
float MuzzleFlashSize(float elapsed) {
  const float k = (0.1f - elapsed) / 0.1f;
  return k > 0.0f ? 0.25f + 0.75f * k : 0.0f;
}

void FXMuzzleFlash::Start(FXShot& shot) {
  shot.mDirection = Normalised(shot.mTarget - shot.mPosition);
  PuffBursts::SpawnMuzzleSmoke(shot.mPosition, shot.mDirection);
}

void FXMuzzleFlash::Draw(FXShot& shot) {
  const float size = MuzzleFlashSize(shot.mElapsed);
  if (size <= 0.0f) return;
  // The double cross product leaves the part of kUp at right angles to the shot, so the flash
  // stands upright around its axis.
  const Vec3 side = Normalised(Cross(Cross(shot.mDirection, kUp), shot.mDirection));
  FXQueueFlash(shot.mSource, shot.mDirection, side, size);
}

void FXLaser::Start(FXShot& shot) {
  shot.mDirection = Normalised(shot.mTarget - shot.mSource);
  shot.mDuration = 0.2f;
  shot.mLinger = 0.0f;
}

void FXLaser::Update(FXShot& shot, float) { LerpPosition(shot); }

void FXLaser::Draw(FXShot& shot) {
  const float t = shot.mDuration > 0.0f ? shot.mElapsed / shot.mDuration : 1.0f;
  const float bump = 4.0f * t * (1.0f - t);
  // bump is 0 at both ends and 1 halfway, so the glow starts at 0.5, swells to 0.75 at t = 0.5 and
  // is gone at t = 1.
  const float d = (1.0f - t + bump) * 0.5f;
  // A bit mask, not a scale: an alpha of 0xFF becomes 0x88 and the colour bits stay.
  const uint32_t half = mColour & 0x88FFFFFFu;
  const float a = 0.25f - 0.25f * t;
  FXQueueBillboard(shot.mSource, d, half);
  // This glow runs ahead of mPosition: at t = 0.5 it is midway between mPosition and the target.
  FXQueueBillboard(shot.mPosition * (1.0f - t) + shot.mTarget * t, d, mColour);
  FXQueueBillboard(shot.mTarget, d, half);
  FXQueueBillboard(shot.mTarget, 0.2f * d, 0xFFFFFFFFu);
  FXQueueGlowBeam(shot.mSource, shot.mTarget, 0.4f * d, a, 0.3f, half);
  FXQueueGlowBeam(shot.mPosition, shot.mTarget, 0.05f * bump * bump, a, 0.2f, 0xFFFFFFFFu);
}

void FXZeroRay::Start(FXShot& shot) {
  shot.mDirection = Normalised(shot.mTarget - shot.mSource);
  PuffBursts::SpawnRayPuffs(shot.mPosition, shot.mTarget);
}

void FXSonic::StartStraight(FXShot& shot, float linger) {
  shot.mDirection = Normalised(shot.mTarget - shot.mPosition);
  const float distance = Distance(shot.mTarget, shot.mPosition);
  float v = mSpeed;
  if (mRandomSpeed) v *= RandGameRange(0.9f, 1.1f);
  // A distance of 30 at speed 20 takes 1.5 s. A speed of zero or less gets a fixed 0.2 s instead
  // of a division by zero.
  shot.mDuration = v > 0.0f ? distance / v : 0.2f;
  shot.mLinger = linger;
}

void FXSonic::Start(FXShot& shot) { StartStraight(shot, 0.2f); }

void FXSonic::Update(FXShot& shot, float) { LerpPosition(shot); }

void FXSonic::Draw(FXShot& shot) {
  // Clamped so that past the duration bump rests at 0 instead of turning negative.
  const float t = shot.mDuration > 0.0f ? std::clamp(shot.mElapsed / shot.mDuration, 0.0f, 1.0f) : 1.0f;
  const float bump = 4.0f * t * (1.0f - t);
  const float length = Distance(shot.mSource, shot.mPosition);
  const int a = FadeByte(shot);
  const uint32_t lit = ScaleAlpha(mColour, a);
  const Vec3& head = shot.mPosition;
  const Vec3& dir = shot.mDirection;
  FXQueueBeam(head - dir * std::min(length, mStreak), head, bump, 0.0f, 0.5f, WithAlpha(a / 2, 0));
  FXQueueGlowBeam(head - dir * std::min(length, mHead), head, 0.25f, 0.0f, 0.4f, lit);
  // The flash at the source shrinks from 1 to 0 over the first fifth of the flight; at t = 0.1 it
  // is 0.5.
  const float j = (1.0f - t - 0.8f) / 0.2f;
  if (j > 0.0f) FXQueueBillboard(shot.mSource, j, lit);
  FXQueueBillboard(head, 0.5f, lit);
  // Wave rings trail the head, 0.75 of the speed behind per second of age;
  // at most 21 however long the shot lives.
  const Vec3 p = Cross(dir, kUp);
  for (int i = 0; i <= 20; ++i) {
    const float age = 0.05f * float(i);
    // A ring joins for every 0.05 s flown: at 0.12 s the ages 0, 0.05 and 0.10 are drawn.
    if (!(age < shot.mElapsed)) break;
    const Vec3 centre = head - dir * (0.75f * mSpeed * age);
    // The sine makes the size pulse between 0.1 and 0.5, and the age factor shrinks older rings,
    // down to nothing at age 1, the last step of the loop.
    const float size = (0.3f + 0.2f * std::sin(5.0f * kPi * (shot.mElapsed + age))) * (1.0f - age * age);
    FXQueueQuad(FXL_RINGS, centre, p, kUp, size, lit);
  }
}

void FXRifle::Start(FXShot& shot) { StartStraight(shot, 0.1f); }

void FXRifle::Update(FXShot& shot, float) {
  // After the impact the tracer stays where it hit.
  if (!shot.mDone) LerpPosition(shot);
}

void FXRifle::Draw(FXShot& shot) {
  const float t = shot.mDuration > 0.0f ? shot.mElapsed / shot.mDuration : 1.0f;
  const float bump = 4.0f * t * (1.0f - t);
  const float length = Distance(shot.mSource, shot.mPosition);
  const int a = FadeByte(shot);
  const Vec3& head = shot.mPosition;
  const Vec3& dir = shot.mDirection;
  FXQueueBeam(head - dir * std::min(length, mStreak), head, 0.1f * bump, 0.0f, 0.5f, WithAlpha(a / 4, 0));
  // Once the shot has hit, the dark streak alone goes on fading; the glow and the head are left
  // out.
  if (shot.mDone) return;
  const uint32_t glow = ScaleAlpha(mColour, a);
  FXQueueGlowBeam(head - dir * std::min(length, mHead), head, 0.05f, 0.0f, 0.4f, glow);
  FXQueueBillboard(head, 0.1f, glow);
}

float BombBlink(float elapsed) {
  static constexpr float kTicks[] = {0.0f,  0.5f,   0.978f, 1.45f,  1.852f, 2.019f,
                                     2.185f, 2.345f, 2.504f, 2.671f, 2.824f, 2.983f};
  float last = 0.0f;
  if (elapsed > 0.5f)
    for (float tick : kTicks)
      if (tick < elapsed) last = tick;
  // Each tick starts a flash that fades over half a second: at 1.2 s the last tick is 0.978 and
  // the strength about 0.56. The later ticks are about 0.16 s apart, so the light falls to roughly
  // two thirds before the next one and no longer goes dark.
  const float b = 1.0f - 2.0f * (elapsed - last);
  return b > 0.0f ? b : 0.0f;
}

void FXBomb::Start(FXShot& shot) {
  shot.mDuration = 3.157f;
  shot.mLinger = 1.0f;
  shot.mPosition = shot.mSource;
}

// The bomb lies where it was dropped.
void FXBomb::Update(FXShot&, float) {}

void FXBomb::Draw(FXShot& shot) {
  if (shot.mDone) return;
  const float b = BombBlink(shot.mElapsed);
  if (b <= 0.0f) return;
  const int alpha = int(255.0f * b) * 255 / 256;
  FXQueueBillboard(shot.mPosition, 0.5f * b, WithAlpha(alpha, 0xFF0000u));
  FXQueueBillboard(shot.mPosition, 0.2f * b, WithAlpha(alpha, 0xFFAA88u));
}

// Sets mDone itself, as it doesn't call FXControl::Impact; Draw then stops the blinking while the
// shot lingers.
void FXBomb::Impact(FXShot& shot) {
  shot.mDone = true;
  shot.PlayCue(FXC_IMPACT, shot.mTarget);
  PuffBursts::SpawnExplosion(shot.mPosition, 2.0f, 32);
}
