/*
 * Moves a battle camera shot and turns it into the location camera's matrices. Update shifts the
 * raw eye and target by the rule of the shot's mode, copies or smooths them into mEye and mTarget,
 * and rebuilds the basis; Apply then builds the view from that pair with a little noise.
 * ResetToStart places the points at the start of an encounter, which gives later updates a
 * position to ease from. The two pan modes hand their work to a SoftPan, and arena shots share the
 * view index in CameraShared.
 */
#include "app/cameras/CameraShot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "core/math/Noise.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float s = RCamera::kArenaScale;

xm::Vector3 operator+(const xm::Vector3& a, const xm::Vector3& b) { return xm::Add(a, b); }
xm::Vector3 operator-(const xm::Vector3& a, const xm::Vector3& b) { return xm::Subtract(a, b); }
xm::Vector3 operator*(const xm::Vector3& a, float k) { return xm::Scale(a, k); }

xm::Vector3 Raised(xm::Vector3 v, float dz) {
  v.z += dz;
  return v;
}

// The normalised horizontal part; (0, 0, 0) for a vertical or zero vector.
xm::Vector3 FlatNormal(const xm::Vector3& v) {
  const float d = std::sqrt(v.x * v.x + v.y * v.y);
  return d > 0.0f ? xm::Vector3{v.x / d, v.y / d, 0.0f} : xm::Vector3{0, 0, 0};
}

}  // namespace

// In the arena update x shifts the target sideways, y widens the orbit and z raises the eye. With
// s = 6 the second entry is (0, 12, 12).
const xm::Vector3 RCamera::kArenaPositions[7] = {
    {0, 0, 0}, {0, 2 * s, 2 * s}, {-3 * s, 6 * s, s}, {-5.5f * s, 17.5f * s, 3 * s}, {-3 * s, 0, 0}, {0, 8 * s, 16 * s},
    {0, -4 * s, 0}};

const char* TargetKindName(int kind) {
  static const char* const kNames[kTargetKinds] = {"NULL", "Player", "Enemy", "Closest Player", "Closest Enemy",
                                                   "Closest Both"};
  return kind >= 0 && kind < kTargetKinds ? kNames[kind] : "NULL";
}

int TargetKindSide(int kind) {
  static const int kSides[kTargetKinds] = {0, 1, -1, 1, -1, 0};
  return kind >= 0 && kind < kTargetKinds ? kSides[kind] : 0;
}

CameraShared& GetCameraShared() {
  static CameraShared shared;
  return shared;
}

xm::Vector3 ExpSmoothSlow(const xm::Vector3& value, const xm::Vector3& goal, float effectStep) {
  // Raising to 60 times the step makes the result independent of frame rate: 1/60 s keeps 99.5
  // percent of the old value, a full second about 74 percent.
  const float a = std::pow(0.995f, 60.0f * effectStep);
  return value * a + goal * (1.0f - a);
}

xm::Vector3 MoveToward(const xm::Vector3& value, const xm::Vector3& goal, float speed, float frameStep) {
  const xm::Vector3 delta = goal - value;
  const float d = xm::Length(delta);
  // At distance 35 and speed 2 the rate is (25 / 25 + 1) * 2 * 5 = 20 per second, so a 0.1 s frame
  // gives a step of 2, of which the mix below keeps half.
  const float step = (d > 10.0f ? ((d - 10.0f) / 25.0f + 1.0f) * speed : speed) * 5.0f * frameStep;
  const xm::Vector3 moved = d <= step ? goal : value + delta * (step / d);
  // The cap holds the mix at one half or less, so a long frame cannot overshoot.
  const float h = std::min(frameStep, 0.1f);
  return value * (1.0f - 5.0f * h) + moved * (5.0f * h);
}

void RCamera::Update(float dt, const ShotScene& scene) {
  mTime += dt;
  const float f = scene.frameStep;
  switch (mMode) {
    case SHOT_RISE:
      if (mEyeRaw.z < 30.0f) mEyeRaw.z += dt;
      if (scene.groups[TARGET_ALL].found) mTargetRaw = scene.groups[TARGET_ALL].centre;
      break;
    case SHOT_SPIN: {
      // One turn takes 120 s. The distance is read back from the last eye position, so its
      // shrinking to 80 carries over from frame to frame.
      const float angle = mTime * 2.0f * kPi / 120.0f;
      float d = xm::Length(xm::Vector3{mEyeRaw.x - mTargetRaw.x, mEyeRaw.y - mTargetRaw.y, 0.0f});
      if (d > 80.0f) d -= 8.0f * dt;
      mEyeRaw.x = mTargetRaw.x + d * std::cos(angle);
      mEyeRaw.y = mTargetRaw.y - d * std::sin(angle);
      if (mEyeRaw.z < 64.0f) mEyeRaw.z += 2.0f * std::clamp((64.0f - mEyeRaw.z) / 20.0f, 0.0f, 1.0f) * dt;
      break;
    }
    case SHOT_GLIDE: UpdateGlide(scene); break;
    case SHOT_TRACK: UpdateTrack(scene); break;
    case SHOT_ARENA:
    case SHOT_ARENA_DYNAMIC: UpdateArena(dt, scene); break;
    case SHOT_MANUAL:
    case SHOT_PAN_ORMHOLD: SoftPan::ForMode(mMode).Update(*this, f, scene); break;
    default: break;
  }
  if (mMode == SHOT_TRACK) {
    mEye = ExpSmoothSlow(mEye, mEyeRaw, scene.effectStep);
    mTarget = ExpSmoothSlow(mTarget, mTargetRaw, scene.effectStep);
  } else {
    mEye = mEyeRaw;
    mTarget = mTargetRaw;
  }
  RebuildBasis();
}

void RCamera::UpdateGlide(const ShotScene& scene) {
  const UnitBounds& units = scene.groups[std::clamp(mKindA, 0, kTargetKinds - 1)];
  if (!units.found) return;
  const xm::Vector3 c = units.centre;
  const float r = std::max(units.extent, 20.0f);
  // t runs from 0 at an extent of 20 to 1 at 64. An extent of 42 gives t = 0.5 and an angle of -30
  // degrees, so the eye wants 47 out and 40 up before the pullback.
  const float t = (std::min(r, 64.0f) - 20.0f) / 44.0f;
  const float angle = -60.0f * kPi / 180.0f * (1.0f - t);
  xm::Vector3 wanted = c + xm::Vector3{-(r + 5.0f) * std::sin(angle), -(r + 5.0f) * std::cos(angle), 15.0f + 50.0f * t};
  xm::Vector3 view = xm::Normalise(mTargetRaw - mEyeRaw);
  // A downward view is flattened, so the pullback moves the eye back without lifting it; half the
  // pullback is added as height instead.
  view.z = std::max(view.z, 0.0f);
  wanted = Raised(wanted - view * mPullback, mPullback / 2.0f);
  const float base = 5.0f + 30.0f * t, f = scene.frameStep;
  mTargetMid = MoveToward(mTargetMid, c, 2.5f * base, f);
  mTargetRaw = MoveToward(mTargetRaw, mTargetMid, 2.0f * base, f);
  mEyeRaw = MoveToward(mEyeRaw, wanted, 1.5f * base, f);
}

void RCamera::UpdateTrack(const ShotScene& scene) {
  const UnitBounds& b = scene.groups[std::clamp(mKindB, 0, kTargetKinds - 1)];
  const UnitBounds& a = scene.groups[std::clamp(mKindA, 0, kTargetKinds - 1)];
  xm::Vector3 p1 = b.centre, p2 = a.centre;
  bool have1 = b.found, have2 = a.found;
  if (have1 && have2) {
    const int s1 = TargetKindSide(mKindB), s2 = TargetKindSide(mKindA);
    const bool close = xm::Length(p1 - p2) < 5.0f;
    if (s1 != s2) {
      const xm::Vector3 d = p1 - p2;
      // Both ends shift sideways in opposite directions by 0.35 of their separation. With the
      // player near at (0, 0) and the enemy at (0, 100), q is (-35, 0), so the ends go to x = -35
      // and x = 35.
      xm::Vector3 q = xm::Vector3{d.y, -d.x, 0.0f} * 0.35f;  // (p1 - p2) x (0, 0, 1)
      if (s1 != 1 && (s1 == -1 || s2 != 0)) q = q * -1.0f;
      p1 = p1 + q;
      p2 = p2 - q;
    }
    // Ends under 5 apart give no usable direction, so the first side point replaces the far one.
    // Closeness was measured before the sideways shift.
    if (close) have2 = false;
  }
  if (!have2) p2 = Raised(scene.sidePoints[0], 16.0f);
  if (!have1) p1 = Raised(scene.sidePoints[1], 16.0f);
  const xm::Vector3 away = FlatNormal(p2 - p1);
  xm::Vector3 wanted = p1 - away * 18.0f;
  wanted.z = scene.terrainMode ? scene.Ground(wanted.x, wanted.y) + 12.0f : std::max(p1.z, p2.z) + 12.0f;
  const float f = scene.frameStep;
  mEyeRaw = MoveToward(mEyeRaw, wanted, 30.0f, f);
  mTargetMid = MoveToward(mTargetMid, p1 * 0.75f + p2 * 0.25f, 50.0f, f);
  mTargetRaw = MoveToward(mTargetRaw, mTargetMid, 40.0f, f);
}

void RCamera::UpdateArena(float dt, const ShotScene& scene) {
  CameraShared& shared = GetCameraShared();
  // After a reset the easing ramps up over 10 s, as Reset leaves mBlend at 0.
  mBlend = std::min(mBlend + dt / 10.0f, 1.0f);
  const float k = 3.0f * dt * mBlend;
  if (mMode == SHOT_ARENA_DYNAMIC && mPositions && mPositionCount > 0) {
    const xm::Vector3 goal = mPositions[std::clamp(shared.arenaView, 0, mPositionCount - 1)];
    mOffset.x += (goal.x - mOffset.x) * 2.0f * k;
    mOffset.y += (goal.y - mOffset.y) * 2.0f * k;
    mOffset.z += (goal.z - mOffset.z) * 1.5f * k;
    mDirection = mDirection + (mOffset - mDirection) * k;
  }
  mTargetRaw = scene.arenaCentre;
  const float d = 7.0f * s + mDirection.y;
  const float wantedHeight = scene.arenaCentre.z + 1.25f * s + mDirection.z;
  if (shared.arenaView == 6) {
    mHeading = 5.0f * kPi / 4.0f;
    mSwing = mSwingSmooth = 0.0f;
  } else {
    // Turning slows as the orbit widens, keeping the speed along the circle constant: a radius of
    // 42 turns once in 480 s, 84 in 960 s.
    mHeading = std::fmod(mHeading + (7.0f * s / d) * kPi * dt / 240.0f, 2.0f * kPi);
    const float v = shared.arenaView == 5 ? 1.0f : static_cast<float>(shared.arenaView);
    mSwing = mSwing * (1.0f - 2.0f * k) + v * -0.15707964f * 2.0f * k;
    mSwingSmooth = mSwingSmooth * (1.0f - k) + mSwing * k;
  }
  const float a = mHeading + mSwingSmooth;
  mEyeRaw.x = mTargetRaw.x + d * std::cos(a);
  mEyeRaw.y = mTargetRaw.y - d * std::sin(a);
  mEyeRaw.z += (wantedHeight - mEyeRaw.z) * dt / 12.0f;
  const xm::Vector3 view = FlatNormal(mTargetRaw - mEyeRaw);
  // The shift follows the eye's placement, so the orbit stays centred on the arena; the target
  // restarts from the centre on the next update, so shifts do not add up.
  mTargetRaw = mTargetRaw + xm::Vector3{view.y, -view.x, 0.0f} * mDirection.x;
}

void RCamera::RebuildBasis() {
  const xm::Vector3 between = mTarget - mEye;
  // With eye and target in one place there is no direction to normalise, so the last basis stays.
  if (xm::Length(between) <= 0.0f) return;
  mLook = xm::Normalise(between);
  mRight = xm::Normalise(xm::Cross(mLook, {0.0f, 0.0f, 1.0f}));
  mUp = xm::Normalise(xm::Cross(mRight, mLook) * -1.0f);
}

void RCamera::Apply(const ShotScene& scene) const {
  CLocCam& cam = CLocCam::Get();
  if (IsPan()) {
    cam.mCamera = SoftPan::ForMode(mMode).mMatrix;
    cam.mView = InverseOf(cam.mCamera);
    return;
  }
  CameraShared& shared = GetCameraShared();
  shared.jitterStrength += scene.hudHoldsInput ? -scene.effectStep : scene.effectStep;
  shared.jitterStrength = std::clamp(shared.jitterStrength, 0.1f, 1.0f);
  const float t = static_cast<float>(scene.effectTime);
  const xm::Vector3 noise = {ValueNoise2D(t * 0.2f + 0.0f, 0.0f, true), ValueNoise2D(t * 0.6f + 0.3f, 0.0f, true),
                             ValueNoise2D(t * 0.8f + 0.6f, 0.0f, true)};
  // Scaling by distance keeps the shake's angle alike at any range: 100 away with jitter 0.02 and
  // full strength gives 2 units. The noise moves the aim point, not the eye.
  const float amplitude = xm::Length(mTarget - mEye) * mJitter * shared.jitterStrength;
  const xm::Vector3 at = mTarget + noise * amplitude;
  // The right-handed look-at, with its first and third columns negated.
  const xm::Vector3 zAxis = xm::Normalise(mEye - at);
  const xm::Vector3 xAxis = xm::Normalise(xm::Cross({0.0f, 0.0f, 1.0f}, zAxis));
  const xm::Vector3 yAxis = xm::Cross(zAxis, xAxis);
  xm::Matrix view = {{{-xAxis.x, yAxis.x, -zAxis.x, 0.0f},
                      {-xAxis.y, yAxis.y, -zAxis.y, 0.0f},
                      {-xAxis.z, yAxis.z, -zAxis.z, 0.0f},
                      {xm::Dot(xAxis, mEye), -xm::Dot(yAxis, mEye), xm::Dot(zAxis, mEye), 1.0f}}};
  cam.mView = view;
  cam.mCamera = InverseOf(view);
}

void RCamera::Reset(int view, const ShotScene& scene) {
  if (IsPan()) {
    SoftPan::ForMode(mMode).Reset(*this, scene);
    return;
  }
  if (mMode != SHOT_ARENA && mMode != SHOT_ARENA_DYNAMIC) return;
  CameraShared& shared = GetCameraShared();
  mTargetRaw = scene.arenaCentre;
  mEyeRaw = mTargetRaw + xm::Vector3{24.0f * s, 0.0f, 3.0f * s};
  if (mMode == SHOT_ARENA_DYNAMIC) {
    if (view == 6) {
      shared.arenaView = 1;
      mOffset = mDirection = {12.0f, 0.0f, 0.0f};
    } else {
      mOffset = mDirection = {24.0f, 0.0f, 3.0f};
      shared.arenaView = scene.baseFlag ? view : 6;
    }
  }
  ShotScene settle = scene;
  float step = 0.0625f;
  // Twenty shrinking steps, about 0.8 s together, ease the shot towards its place. mBlend is
  // zeroed afterwards, since a zero here would hold the easing back.
  for (int k = 0; k < 20; ++k, step *= 0.95f) {
    settle.frameStep = settle.effectStep = step;
    Update(step, settle);
  }
  shared.arenaView = scene.baseFlag ? 1 : 6;
  mBlend = 0.0f;
}

void RCamera::ResetToStart(const ShotScene& scene) {
  mTime = 0.0f;
  Reset(5, scene);
  const xm::Vector3 first = scene.sidePoints[0], second = scene.sidePoints[1];
  switch (mMode) {
    case SHOT_RISE: {
      const xm::Vector3 toSecond = second - first;
      mEyeRaw = xm::Length(toSecond) > 0.0f ? first - xm::Normalise(toSecond) * 10.0f : first;
      mTargetRaw = second;
      mEyeRaw.z = std::max(mEyeRaw.z, scene.Ground(mEyeRaw.x, mEyeRaw.y) + 18.0f);
      break;
    }
    case SHOT_SPIN: {
      mTargetRaw = (first + second) * 0.5f;
      mTargetRaw.z = scene.terrainMode ? scene.Ground(mTargetRaw.x, mTargetRaw.y) : 0.0f;
      mEyeRaw = mTargetRaw + xm::Vector3{120.0f, 0.0f, 16.0f};
      const xm::Vector3 d = FlatNormal(second - first);
      // The phase is worked back from the angle Update derives from mTime. Sides along +y give 90
      // degrees, or 30 s, and the extra 5 s adds 15 degrees; the first update then swings the eye
      // round to it.
      mTime = std::atan2(d.y, d.x) * 120.0f / (2.0f * kPi) + 5.0f;
      break;
    }
    case SHOT_TRACK: {
      const UnitBounds& b = scene.groups[std::clamp(mKindB, 0, kTargetKinds - 1)];
      const UnitBounds& a = scene.groups[std::clamp(mKindA, 0, kTargetKinds - 1)];
      const xm::Vector3 p1 = b.found ? b.centre : xm::Vector3{0, 0, 0};
      const xm::Vector3 p2 = a.found ? a.centre : xm::Vector3{0, 0, 0};
      mEyeRaw = Raised(p1, 12.0f);
      mEyeRaw.z = scene.terrainMode ? scene.Ground(mEyeRaw.x, mEyeRaw.y) + 32.0f : p1.z + 12.0f;
      mTargetRaw = p2;
      if (!scene.terrainMode) mEyeRaw.z = std::max(mEyeRaw.z, p2.z + 12.0f);
      break;
    }
    case SHOT_GLIDE: {
      const UnitBounds& all = scene.groups[TARGET_ALL];
      if (all.found) {
        mEyeRaw = all.centre - mDirection * (1.5f * mPullback + 50.0f);
        mEyeRaw.z = scene.Ground(mEyeRaw.x, mEyeRaw.y) + 8.0f;
        mTargetRaw = all.centre;
      } else {
        mEyeRaw = mTargetRaw = {0, 0, 0};
      }
      break;
    }
    default: break;
  }
  // Later stages must start level with the raw points, or the smoothed camera would drift in from
  // its old place.
  mTargetMid = mTargetRaw;
  mEye = mEyeRaw;
  mTarget = mTargetRaw;
}
