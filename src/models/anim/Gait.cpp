#include "models/anim/Gait.h"

#include <cmath>

#include "models/anim/AnimTrack.h"
#include "models/anim/Skinning.h"

namespace {

}  // namespace

const GaitParamRow kGaitParamTable[kGaitParamCount] = {
    {"Predict", -1, 1, 0.9806035f},  {"GaitDuration", 0, 1, 0.8663793f}, {"LiftAmt", -1, 1, 0.7543104f},
    {"Height", -1, 1, 0.815f},       {"GaitPhase", -1, 1, 1.0f},         {"DownProp", 0, 1, 0.5f},
    {"LandSpeed", 0, 9, 9.0f},       {"SpeedMul", 0, 1, 1.0f},
};

namespace {

Gait* gCurrentGait = nullptr;

float Saturate(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
Vec3f Mix(const Vec3f& a, const Vec3f& b, float t) {
  return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t, a.z * (1 - t) + b.z * t};
}
float HorizontalLength(const Vec3f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Multiplied by the reciprocal, as the game's vector division does.
Vec3f Div(const Vec3f& v, float d) { return xm::Scale(v, 1.0f / d); }

}  // namespace

float gGaitParams[kGaitParamCount] = {
    kGaitParamTable[0].value, kGaitParamTable[1].value, kGaitParamTable[2].value, kGaitParamTable[3].value,
    kGaitParamTable[4].value, kGaitParamTable[5].value, kGaitParamTable[6].value, kGaitParamTable[7].value,
};

void ResetGaitParams() {
  for (int i = 0; i < kGaitParamCount; ++i) gGaitParams[i] = kGaitParamTable[i].value;
}

namespace {
void (*gTweakRegistration)() = nullptr;
}  // namespace

void SetGaitTweakRegistration(void (*registration)()) { gTweakRegistration = registration; }

Gait* CurrentGait() { return gCurrentGait; }

Gait::Gait(GaitActor* owner) : actor(owner) {
  for (float& a : ages) a = 0.1f;
  // Registers the gait tweaks on the first gait and again after the
  // registry was cleared (the registration itself keeps count).
  if (gTweakRegistration) gTweakRegistration();
}

void Gait::InitLegs() {
  legs.assign(2, GaitLeg{});
  for (int k = 0; k < 2; ++k) {
    const float s = k == 0 ? 1.0f : -1.0f;
    legs[size_t(k)].hip = {0.2f * s, 2.0f, 0.1f};
    legs[size_t(k)].knee = {0.2f * s, 1.1f, -0.1f};
    legs[size_t(k)].ankle = {0.2f * s, 0.1f, -0.2f};
    legs[size_t(k)].phaseOffset = k == 0 ? 0.0f : 0.5f;
  }
}

void Gait::BeginDraw() {
  const float dt = actor ? actor->timeScale : 0.0f;
  PushBoneCallback(GaitBoneCallback);
  gCurrentGait = actor && actor->legsHeld ? nullptr : this;
  if (!actor) return;
  Update(dt, actor->position);
  if (AnimTrack* track = actor->track)
    track->current.position =
        std::fmod(phase + GaitParamValue(kGaitPhase), 1.0f) * float(track->current.end - track->current.start);
}

void Gait::EndDraw() {
  gCurrentGait = nullptr;
  PopBoneCallback();
}

void Gait::Update(float dt, const Vec3f& p) {
  if (!actor || actor->speedLevel < 3) return;
  for (float& a : ages) a += dt;
  historyIndex = (historyIndex + 1) % 8;
  if (ages[historyIndex] < 1e-9f) return;
  Vec3f v = Div(xm::Subtract(p, history[historyIndex]), ages[historyIndex]);
  history[historyIndex] = p;
  ages[historyIndex] = 0;
  v.z = 0;
  const float length = HorizontalLength(v);
  if (length > kGaitMaxSpeed) v = xm::Scale(v, kGaitMaxSpeed / length);
  velocity = v;
  speed = HorizontalLength(v);
  const Vec3f dv = xm::Subtract(velocity, prevVelocity);
  prevVelocity = velocity;
  if (dt > 1e-9f) acceleration = xm::Add(xm::Scale(acceleration, 0.8f), xm::Scale(Div(dv, dt), 0.2f));
  side = {std::sin(actor->heading), std::cos(actor->heading), 0};

  const float speedFrac = Saturate(speed / kGaitMaxSpeed);
  const float u = std::pow(speedFrac, 0.30166295f);
  const float duration = ((1 - u) * 4 + u * 0.75f) * GaitParamValue(kGaitDuration);
  phase = std::fmod(phase + dt / duration, 1.0f);
  direction = xm::Normalise(Vec3f{velocity.x, velocity.y, 0});
  const Vec3f reach = xm::Scale(direction, speed * duration * 0.5f * 0.5f);
  const float predict = GaitParamValue(kPredict);
  for (size_t k = 0; k < legs.size() && k < 2; ++k) {
    const float s = 2.0f * float(k) - 1.0f;
    const Vec3f offset = xm::Scale(side, -0.2f * s);
    const Vec3f base = xm::Add(p, offset);
    const Vec3f a = xm::Add(base, xm::Scale(reach, predict + 0.5f));
    const Vec3f b = xm::Add(base, xm::Scale(reach, predict + 0.125f));
    legs[k].Step(phase, speedFrac, a, b);
  }
}

void GaitLeg::Step(float phase, float frac, const Vec3f& a, const Vec3f& b) {
  speedFrac = frac;
  const float downProp = GaitParamValue(kDownProp);
  const float c = std::fmod(phase + phaseOffset, 1.0f);
  lift = 0;
  const bool planted = c < downProp;
  if (!down) {
    if (planted) {
      footprintIndex = (footprintIndex + 1) % 5;
    } else {
      const float e = Saturate((c - downProp) / (1 - downProp));
      swingTarget = Mix(a, b, e);
      foot = Mix(swingStart, swingTarget, e);
      lift = 1 - (2 * e - 1) * (2 * e - 1);
      footprints[footprintIndex] = foot;
    }
  } else if (!planted) {
    swingStart = foot;
    swingTarget = a;
  }
  down = planted;
}

namespace {

bool Finite(float f) { return std::isfinite(f); }
bool Finite(const Vec3f& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const xm::Matrix& m) {
  for (int i = 0; i < 16; ++i)
    if (!Finite(m.At(i))) return false;
  return true;
}

bool LegFinite(const GaitLeg& l) {
  bool ok = Finite(l.hip) && Finite(l.knee) && Finite(l.ankle) && Finite(l.lift) && Finite(l.speedFrac) &&
            Finite(l.phaseOffset) && Finite(l.swingStart) && Finite(l.swingTarget) && Finite(l.foot) &&
            Finite(l.footLocal) && Finite(l.swing) && Finite(l.pitch) && Finite(l.hipHeight) &&
            Finite(l.kneeTarget) && Finite(l.kneeAngle);
  for (const Vec3f& f : l.footprints) ok = ok && Finite(f);
  for (int j = 0; j < 3; ++j) ok = ok && Finite(l.legMatrix[j]) && Finite(l.paletteMatrix[j]);
  return ok;
}

}  // namespace

bool Gait::IsValid() const {
  bool ok = Finite(tilt) && Finite(up) && Finite(phase) && Finite(prevVelocity) && Finite(velocity) &&
            Finite(acceleration) && Finite(speed) && Finite(direction) && Finite(side);
  for (int i = 0; i < 8; ++i) ok = ok && Finite(history[i]) && Finite(ages[i]);
  for (const GaitLeg& leg : legs) ok = ok && LegFinite(leg);
  return ok;
}

void GaitBoneCallback(Rig& rig) {
  if (gCurrentGait) gCurrentGait->ApplyToRig(rig);
}

void TiltCurrentGait(xm::Matrix& m) {
  if (gCurrentGait) gCurrentGait->Tilt(m);
}
