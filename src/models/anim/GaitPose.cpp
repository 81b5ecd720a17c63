// Leg posing and body tilt of the gait: the knee solver and the three leg
// matrices that replace six palette entries, and the tilt of the draw matrix.

#include <cmath>

#include "models/anim/Gait.h"
#include "models/anim/Skinning.h"
#include "models/rig/Rig.h"

namespace {

// RotationX(-pi/2): the rows (1,0,0,0), (0,0,-1,0), (0,1,0,0), (0,0,0,1).
xm::Matrix ExchangeYZ() {
  xm::Matrix e{};
  e(0, 0) = 1;
  e(1, 2) = -1;
  e(2, 1) = 1;
  e(3, 3) = 1;
  return e;
}

xm::Matrix T(const Vec3f& v) { return xm::Translation(v.x, v.y, v.z); }
xm::Matrix TNeg(const Vec3f& v) { return xm::Translation(-v.x, -v.y, -v.z); }

// Palette index -> (leg, joint) of a gait rig.
struct BoneSlot {
  int bone, leg, joint;
};
constexpr BoneSlot kBoneMap[] = {{4, 0, 0}, {5, 1, 0}, {6, 0, 1}, {7, 1, 1}, {13, 0, 2}, {14, 1, 2}};
constexpr size_t kGaitBones = 20;
// palette[3] gives the hip height.
constexpr size_t kMinGaitBones = 4;

}  // namespace

void Gait::ApplyToRig(Rig& rig) {
  // A rig without the hip bone cannot be posed: it keeps its clip's pose.
  if (rig.palette.size() < kMinGaitBones || legs.size() < 2 || !actor) return;
  const float dt = actor->timeScale;
  xm::Matrix inverseWorld = xm::Identity();
  xm::Inverse(inverseWorld, actor->world);
  if (firstFrame) {
    firstFrame = false;
    Update(dt, actor->position);
    for (GaitLeg& leg : legs) {
      leg.foot = xm::Add(actor->position, leg.ankle);
      leg.footLocal = leg.ankle;
    }
  }
  const float h = rig.palette[3](3, 1);
  const xm::Matrix y = xm::Translation(0, h, 0);
  for (GaitLeg& leg : legs) {
    leg.Solve(dt, h, inverseWorld);
    for (int j = 0; j < 3; ++j) leg.paletteMatrix[j] = leg.legMatrix[j] * y;
  }
  for (const BoneSlot& slot : kBoneMap)
    if (size_t(slot.bone) < rig.palette.size() && size_t(slot.bone) < kGaitBones)
      rig.palette[size_t(slot.bone)] = legs[size_t(slot.leg)].paletteMatrix[slot.joint];
}

void GaitLeg::Solve(float dt, float h, const xm::Matrix& inverseWorld) {
  Aim(dt, h, inverseWorld);
  BuildMatrices();
}

void GaitLeg::Aim(float dt, float h, const xm::Matrix& inverseWorld) {
  hipHeight = h;
  TransformPoint(footLocal, inverseWorld, foot);
  footLocal = xm::Scale(footLocal, 0.5f);
  footLocal.x -= hip.x;
  const float length = xm::Length(footLocal);
  if (length > 1) footLocal = xm::Scale(footLocal, 1.0f / length);
  swing = std::atan(footLocal.x);
  pitch = std::atan(-footLocal.z);
  const float r = hipHeight / hip.y + GaitParamValue(kHeight);
  const float m = std::cos(swing) * std::cos(pitch);
  kneeTarget = 0;
  if (r < m) {
    float q = r / m;
    q = q < -0.999f ? -0.999f : q > 0.999f ? 0.999f : q;
    kneeTarget = std::acos(q);
  }
  kneeTarget += speedFrac * lift * GaitParamValue(kLiftAmt);
  const float k = 10 * dt;
  kneeAngle = (1 - k) * kneeAngle + k * kneeTarget;
}

void GaitLeg::BuildMatrices() {
  const xm::Matrix e = ExchangeYZ();
  const xm::Matrix d = TNeg(hip) * xm::RotationX(pitch) * xm::RotationX(-kneeAngle) * xm::RotationZ(swing) * T(hip);
  legMatrix[0] = e * d;
  const xm::Matrix f = TNeg(knee) * xm::RotationX(2 * kneeAngle) * T(knee);
  legMatrix[1] = e * f * d;
  const xm::Matrix g = TNeg(ankle) * xm::RotationX(-(1 - speedFrac * lift) * kneeAngle) * T(ankle);
  legMatrix[2] = e * g * f * d;
}

void Gait::Tilt(xm::Matrix& m) {
  if (!actor || !actor->alive) return;
  if (actor->speedLevel >= 3) {
    const float k = actor->effectDelta;
    tilt = xm::Add(xm::Scale(tilt, 1 - k), xm::Scale(acceleration, k));
    tilt.z = 0;
    Vec3f u{0, 0, 2};
    const float l = std::sqrt(tilt.x * tilt.x + tilt.y * tilt.y);
    if (l > 0.001f) u = xm::Add(u, xm::Scale(tilt, std::atan(l) * 0.5f / l));
    u = xm::Normalise(u);
    up = xm::Add(xm::Scale(up, 1 - k), xm::Scale(u, k));
  }
  const Vec3f row2 = xm::Normalise(up);
  const Vec3f row1 = xm::Normalise(xm::Cross(row2, Vec3f{1, 0, 0}));
  const Vec3f row0 = xm::Cross(row1, row2);
  xm::Matrix r = xm::Identity();
  const Vec3f rows[3] = {row0, row1, row2};
  for (int i = 0; i < 3; ++i) {
    r(i, 0) = rows[i].x;
    r(i, 1) = rows[i].y;
    r(i, 2) = rows[i].z;
  }
  const Vec3f& p = actor->position;
  m = m * TNeg(p) * r * T(p);
}
