/*
 * Turns mouse drags, the wheel, the pan keys and time into the matrix of an interactive camera
 * shot. Drag, the wheel and Input move the wanted state; Update then eases the current state
 * toward it, has the subclass build a matrix from tilt and zoom, and turns that about the
 * subclass's focus by the heading. The manual camera and the base pan are one lasting object each,
 * and both share a single drag state. Reset raises a shared flag that makes the manual camera
 * place itself afresh at its next Input.
 */
#include "app/cameras/SoftPan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/input/CursorRequest.h"
#include "app/input/InputTranslate.h"
#include "core/files/SArc.h"
#include "core/math/Random.h"
#include "cutscenes/TutorialMgr.h"
#include "events/CustomEventCodes.h"
#include "gui/tree/ModalMgr.h"
#include "hud/HUD.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Shared by both smoothers: 0 idle, 2 dragging, and the last scaled mouse position.
int gDragState = 0;
float gDragX = 0.0f, gDragY = 0.0f;

xm::Vector3 Sum(const xm::Vector3& a, const xm::Vector3& b) { return xm::Add(a, b); }
xm::Vector3 Times(const xm::Vector3& a, float k) { return xm::Scale(a, k); }

bool Finite(const xm::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The eye's place behind and above a focus of radius r.
xm::Vector3 EyeFor(const xm::Vector3& focus, float r) { return Sum(focus, {0.0f, 0.8f * (r + 6.0f), 0.666f * (r + 6.0f)}); }

// A vector with no horizontal part comes back as zero, so a pan key along such an axis moves
// nothing.
xm::Vector3 FlatUnit(xm::Vector3 v) {
  v.z = 0.0f;
  return xm::Length(v) > 0.0f ? xm::Normalise(v) : v;
}

}  // namespace

SoftPan& SoftPan::ForMode(int mode) {
  static SoftPanManual manual;
  static SoftPanOrmhold base;
  if (mode == SHOT_MANUAL) return manual;
  return base;
}

void SoftPan::Serialise(SArc& arc) {
  arc.SerialiseVec3(mTarget);
  arc.SerialiseVec3(mCurrent);
  arc.SerialiseFloat(mTimeA);
  arc.SerialiseFloat(mTimeB);
  arc.SerialiseFloat(mTimeC);
  arc.SerialiseMatrix(mMatrix);
}

void SoftPan::Reset(RCamera& shot, const ShotScene& scene) {
  (void)shot;
  mTimeA = mTimeC = 0.0f;
  // 20 is past the 6 second ramp, so easing runs at full strength straight after a reset, while
  // the 0 in mTimeC starts the base pan's fly-in.
  mTimeB = 20.0f;
  mTarget = mCurrent = StartState(scene);
  // SoftPanManual::Input acts on this flag and clears it only while the current mode is manual, so
  // a reset of the base pan leaves it raised there.
  GetCameraShared().postLoad = true;
}

void SoftPan::Update(RCamera& shot, float dt, const ShotScene& scene) {
  Input(shot, dt, scene);
  if (!scene.hudHoldsInput) {
    // One wheel step is a tenth of the zoom range. Only the wheel is blocked while the HUD holds
    // input; Input above has run regardless.
    mTarget.z = std::clamp(mTarget.z + 0.1f * static_cast<float>(scene.wheelSteps), 0.0f, 1.0f);
    if (scene.wheelSteps != 0) RaiseTutorialTrigger(S_ZOOM);
  }
  mTimeA += dt;
  mTimeB += dt;
  mTimeC += dt;
  const float ramp = SmoothStep(std::clamp(mTimeB / 6.0f, 0.0f, 1.0f));
  // The squared ramp scales the time step: with mTimeB at 3 the ramp is 0.5, so the state eases at
  // a quarter of full speed.
  ExpSmooth(ramp * ramp * dt, mCurrent, mTarget);
  BuildMatrix(shot);
  const xm::Vector3 f = Focus(shot, scene);
  // Moves the focus to the origin, turns about the vertical and moves it back; a heading of 0.25
  // is a quarter turn. BuildMatrix must have refilled mMatrix this frame, or the turns would add
  // up from frame to frame.
  mMatrix = mMatrix * xm::Translation(-f.x, -f.y, -f.z) *
            xm::RotationAxis({0.0f, 0.0f, 1.0f}, -2.0f * kPi * mCurrent.x) * xm::Translation(f.x, f.y, f.z);
}

void SoftPan::Drag(int kind, float mouseX, float mouseY, bool rightButtonDown) {
  // With the right button up, whatever comes in ends the drag, so a missed release is made good by
  // the next hover.
  if (!rightButtonDown) kind = 0;
  if (kind == 0) {
    if (gDragState != 0) ResetCursorRequest();
    gDragState = 0;
  } else if (kind == 2) {
    gDragState = 2;
    gDragX = mouseX;
    gDragY = mouseY;
  } else if (kind == 1 && gDragState == 2) {
    // A sideways move of one screen height is half a turn, while half a screen height covers the
    // whole tilt. Only the wanted state changes here; Update brings the camera after it.
    mTarget.x += 2.0f * (mouseX - gDragX) * 0.25f;
    mTarget.y = std::clamp(mTarget.y + 2.0f * (mouseY - gDragY), 0.0f, 1.0f);
    // Taking the new position each time keeps moves relative, so a drag pushed beyond the tilt
    // limit responds at once when it turns back.
    gDragX = mouseX;
    gDragY = mouseY;
    RaiseTutorialTrigger(S_ORBIT);
  }
}

// ---- the manual camera

xm::Vector3 SoftPanManual::StartState(const ShotScene&) { return {0.0f, 0.05f, 0.5f}; }

void SoftPanManual::Reset(RCamera& shot, const ShotScene& scene) {
  SoftPan::Reset(shot, scene);
  shot.mEyeRaw = shot.mTargetRaw = shot.mTargetMid = {0.0f, 0.0f, 0.0f};
}

// Works on two focus points: keys and the battle move mTargetMid, and mTargetRaw chases it.
// BuildMatrix reads mTargetRaw, never mEyeRaw.
void SoftPanManual::Input(RCamera& shot, float dt, const ShotScene& scene) {
  CameraShared& shared = GetCameraShared();
  bool snap = shared.postLoad && scene.currentMode == SHOT_MANUAL;

  // The midpoint and the radius of 10 stand when no units are found.
  xm::Vector3 c = Times(Sum(scene.sidePoints[0], scene.sidePoints[1]), 0.5f);
  float r = 10.0f;
  const UnitBounds& players = scene.groups[TARGET_PLAYER];
  // When snapping, both sets are the player's, so the mix below yields the player's bounds
  // unchanged.
  const UnitBounds& seen = snap ? players : scene.groups[TARGET_ALL];
  if (seen.found) {
    c = seen.centre;
    r = seen.extent;
    if (players.found) {
      // Mostly the player's units at the start of a battle, all of them after 5 s.
      const float w = std::clamp(scene.battleTime / 5.0f, 0.0f, 1.0f) * 0.75f + 0.25f;
      c = Sum(Times(c, w), Times(players.centre, 1.0f - w));
      r = w * r + (1.0f - w) * players.extent;
    }
  }
  if (!scene.terrainMode) shot.mEyeRaw.z = std::max(shot.mEyeRaw.z, c.z + 12.0f);
  shot.mEyeRaw = MoveToward(shot.mEyeRaw, EyeFor(shot.mTargetRaw, r), 30.0f, scene.frameStep);

  float dx = 0.0f, dy = 0.0f;
  bool anyKey = false;
  auto key = [&](int code) {
    const bool down = IsKeyDownUnlessTyping(code);
    anyKey = anyKey || down;
    return down;
  };
  if (key(fw::VK_LEFT) | key('A')) dx = -1.0f;
  if (key(fw::VK_RIGHT) | key('D')) dx += 1.0f;
  if (key(fw::VK_DOWN) | key('S')) dy = -1.0f;
  if (key(fw::VK_UP) | key('W')) dy += 1.0f;
  // Opposite keys cancel the movement but still count as input and restart the idle time.
  if (anyKey) {
    RaiseTutorialTrigger(S_MOVE);
    mIdle = 0.0f;
    // Flattened axes keep the focus at its height and make the speed independent of the camera's
    // pitch.
    const xm::Vector3 look = FlatUnit(CLocCam::Look()), right = FlatUnit(CLocCam::Right());
    // From 23 units a second at zoom 0 to 38 at zoom 1, before Shift doubles it.
    float speed = (mCurrent.z + 0.2f) * 15.0f + 20.0f;
    if (IsKeyDownUnlessTyping(fw::VK_SHIFT)) speed *= 2.0f;
    shot.mTargetMid = Sum(shot.mTargetMid, Times(Sum(Times(right, dx), Times(look, dy)), speed * scene.frameStep));
  } else {
    mIdle += scene.effectStep;
  }

  const float lx = shot.mTargetMid.x - 64.0f, ly = shot.mTargetMid.y - 64.0f;
  const float d = std::sqrt(lx * lx + ly * ly);
  // Beyond 120 units from (64, 64) the focus is drawn back, harder the further out it is: at 132
  // the pull is 50 units a second.
  if (d > 120.0f) {
    const float push = (d - 120.0f) * 50.0f / 12.0f * dt;
    shot.mTargetMid.x -= lx / d * push;
    shot.mTargetMid.y -= ly / d * push;
  }

  // A snap decided here comes after c and r were worked out, so it uses the mixed bounds and not
  // the player's alone.
  if (!Finite(shot.mTargetMid) || !Finite(shot.mTargetRaw) || !Finite(mTarget) || !Finite(mCurrent)) snap = true;

  if (mIdle > 5.0f) {
    // After 5 s without a key the focus drifts to the battle, ever faster: 10 units a second at 7
    // s idle. mTargetRaw then follows at 5 instead of 80, which keeps the picture calm.
    shot.mTargetMid = MoveToward(shot.mTargetMid, c, (mIdle - 5.0f) * 5.0f, scene.frameStep);
    shot.mTargetRaw = MoveToward(shot.mTargetRaw, shot.mTargetMid, 5.0f, scene.frameStep);
  } else {
    shot.mTargetRaw = MoveToward(shot.mTargetRaw, shot.mTargetMid, 80.0f, scene.frameStep);
  }

  if (!snap) return;
  // Cleared before either branch below, so the placement happens once per raised flag.
  shared.postLoad = false;
  if (scene.encounter == 1) {
    shot.mTargetMid = shot.mTargetRaw = {62.22721f, 59.48829f, -2.7965968f};
    shot.mEyeRaw = {62.22721f, 81.35861f, 15.410457f};
    mTarget = mCurrent = {-0.828313f, 0.16253722f, 0.5f};
    return;
  }
  shot.mTargetMid = shot.mTargetRaw = c;
  shot.mEyeRaw = EyeFor(shot.mTargetRaw, r);
  const UnitBounds& enemies = scene.groups[TARGET_ENEMY];
  if (enemies.found) {
    const xm::Vector3 e = enemies.centre;
    // The focus lies a quarter of the way from c to the enemy centre.
    shot.mTargetMid = shot.mTargetRaw = Sum(Times(c, 0.75f), Times(e, 0.25f));
    shot.mEyeRaw = EyeFor(shot.mTargetRaw, enemies.extent);
    // The heading toward the enemies, measured from +y in turns, less a sixteenth. Enemies
    // straight along +x give 0.25 - 0.0625 = 0.1875. Setting both states avoids a swing from the
    // old heading.
    mTarget.x = mCurrent.x = std::atan2(e.x - c.x, e.y - c.y) / (2.0f * kPi) - 0.0625f;
  }
}

void SoftPanManual::BuildMatrix(const RCamera& shot) {
  const float y = mCurrent.y, s = SmoothStep(mCurrent.z);
  // Zoom 0 is 24 units away and zoom 1 is 90. The start state (tilt 0.05, zoom 0.5) gives a
  // distance of 57 and a pitch of 0.07 + 0.4 * 0.95 = 0.45; at full tilt the pitch is 1.4 at any
  // zoom.
  const float distance = 90.0f * s + 24.0f * (1.0f - s);
  const float pitch = 1.4f * y + (0.25f * s + 0.55f * (1.0f - s)) * (1.0f - y);
  const xm::Vector3 t = shot.mTargetRaw;
  // The focus goes in with its height negated because the closing scale mirrors z and restores it.
  mMatrix = xm::RotationX(-kPi / 2.0f) * xm::Translation(0.0f, -distance, 0.0f) * xm::RotationX(pitch) *
            xm::Translation(t.x, t.y, -t.z) * xm::Scaling(1.0f, 1.0f, -1.0f);
}

xm::Vector3 SoftPanManual::Focus(const RCamera& shot, const ShotScene&) const { return shot.mTargetRaw; }

// ---- the base pan

xm::Vector3 SoftPanOrmhold::StartState(const ShotScene& scene) {
  if (!scene.baseFlag) return {0.32552084f, 0.40364575f, 0.0f};
  xm::Vector3 start;
  start.x = RandFxRange(0.0f, 1.0f);
  start.y = RandFxRange(0.27f, 0.64f);
  start.z = RandFxRange(0.5f, 0.8f);
  return start;
}

void SoftPanOrmhold::Reset(RCamera& shot, const ShotScene& scene) {
  SoftPan::Reset(shot, scene);
  // The base pan's matrix and focus do not read these points; BuildMatrix uses the fixed keys and
  // Focus the arena centre.
  shot.mTargetRaw = shot.mTargetMid = {0.0f, 0.0f, 0.0f};
  shot.mEyeRaw = {0.0f, 32.0f, 32.0f};
}

namespace {
// The base pan's two curves of key poses around the base, each from low and
// close to high above: look and eye of each key (the blends rebuild right
// and up, all six keys having the right row (0.999, -0.0386, 0)).
xm::Matrix BaseKey(const xm::Vector3& up, const xm::Vector3& look, const xm::Vector3& eye) {
  return {{{0.999f, -0.0386f, 0.0f, 0.0f}, {up.x, up.y, up.z, 0.0f}, {look.x, look.y, look.z, 0.0f},
           {eye.x, eye.y, eye.z, 1.0f}}};
}
const xm::Matrix kBaseNear[3] = {
    BaseKey({-0.0247f, -0.64f, 0.768f}, {0.0296f, 0.767f, 0.64f}, {63.8f, 37.0f, -15.4f}),
    BaseKey({0.0228f, 0.591f, 0.806f}, {0.0311f, 0.805f, -0.592f}, {63.7f, 39.8f, 19.9f}),
    BaseKey({0.0385f, 0.998f, 0.0518f}, {0.002f, 0.0518f, -0.999f}, {64.1f, 62.2f, 36.8f})};
const xm::Matrix kBaseFar[3] = {
    BaseKey({-0.00749f, -0.194f, 0.981f}, {0.0379f, 0.98f, 0.194f}, {60.7f, -37.9f, -18.8f}),
    BaseKey({0.0152f, 0.393f, 0.919f}, {0.0355f, 0.919f, -0.394f}, {60.7f, -38.1f, 46.6f}),
    BaseKey({0.0386f, 0.999f, 0.016f}, {0.000619f, 0.016f, -1.0f}, {64.6f, 63.2f, 107.0f})};
}  // namespace

void SoftPanOrmhold::BuildMatrix(const RCamera&) {
  // The tilt picks the pose along both curves; the zoom blends from the near
  // curve to the far one, and for 3 seconds after a reset the fly-in comes
  // from beyond the far curve (1.25) to the zoom's square.
  const float tilt = 1.0f - (1.0f - mCurrent.y) * (1.0f - mCurrent.y);
  // Full tilt stops at 0.6 along the curves, short of the last keys, which look almost straight
  // down.
  const float a = tilt * 0.6f;
  const float fly = 1.0f - std::clamp(mTimeC / 3.0f, 0.0f, 1.0f);
  const float p = fly * fly;
  // Halfway through the fly-in p is 0.25, so a zoom of 0.8 gives 0.75 * 0.64 + 0.3125 = 0.7925.
  const float e = (1.0f - p) * mCurrent.z * mCurrent.z + 1.25f * p;
  mMatrix = BlendCameraMatrix(CameraCurve3(a, kBaseNear), CameraCurve3(a, kBaseFar), e, e);
}

xm::Vector3 SoftPanOrmhold::Focus(const RCamera&, const ShotScene& scene) const { return scene.arenaCentre; }

void SoftPanOrmhold::SetTarget(const xm::Vector3& current, const xm::Vector3& wanted) {
  mTimeA = 0.0f;
  // Puts both the easing ramp and the fly-in past their ends, so the next Update eases from the
  // given state at full strength.
  mTimeB = mTimeC = 20.0f;
  mCurrent = current;
  mTarget = wanted;
}

// While the HUD holds input nothing reaches Drag, not even a release; a drag then ends at the
// first later event that finds the right button up.
void OnPanMouseButton(int phase, int button) {
  if (const HUD* hud = HUD::Get(); hud && hud->HoldsInput()) return;
  const CameraRig* rig = CameraRig::Get();
  if (!rig || !rig->IsPanShot(rig->Current())) return;
  SoftPan& pan = SoftPan::ForMode(rig->Shot(rig->Current())->mMode);
  fw::Framework* framework = fw::Current();
  const int height = framework ? framework->GetBackBufferDesc().height : 0;
  // Both axes are divided by the height, so equal pixel moves count equally. At 1080 lines, 540
  // pixels sideways are 0.5, a quarter turn. A height of 0 gives a scale of 0 and no movement.
  const float scale = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
  const InputState& input = GetInputState();
  const bool rightDown = framework && framework->IsKeyDown(fw::VK_RBUTTON);
  const float x = static_cast<float>(input.mouseX) * scale, y = static_cast<float>(input.mouseY) * scale;
  if (phase == 1 && button == 4) pan.Drag(0, x, y, rightDown);
  else if (phase == 0 && button == 4) pan.Drag(2, x, y, rightDown);
  else pan.Drag(1, x, y, rightDown);
}
