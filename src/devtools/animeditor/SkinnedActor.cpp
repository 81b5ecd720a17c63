/*
 * Draws a rigged actor at a place in the world, fits weapons to rigs and holds the animation
 * tracks. A draw fetches the kind's mesh and rig, builds the world matrix, poses the rig, then
 * draws the mesh and last the weapon, so that both follow the new pose. The ship record, the
 * tracks and the weapon sliders are function statics: all callers share them and they keep their
 * state between draws.
 */
#include "devtools/animeditor/SkinnedActor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/clock/GameClock.h"
#include "battle/ActorVisual.h"
#include "battle/ShipTrack.h"
#include "battle/view/UnitDraw.h"
#include "battle/view/UnitModel.h"
#include "core/tweaks/Tweaks.h"
#include "models/anim/Skinning.h"
#include "models/rig/Rig.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

// The ship-motion record the two ship kinds take their pose from.
ShipTrack& ShipMotion() {
  static ShipTrack track = [] {
    ShipTrack t{};
    t.heading = 0.0f;
    t.Init();
    return t;
  }();
  return track;
}

void SetVector(const char* name, const float v[4]) {
  if (gfx::Effect* effect = Gfx::GetEffect()) effect->SetVector(name, v);
}

// The ship's rig turned from the record as it swings toward the bone's own
// heading, one game step at a time.
void PoseShip(Rig& rig) {
  const xm::Matrix world = Gfx::GetWorldMatrix();
  // Row 3 of the matrix holds the position and row 0 the x axis, so the target below lies one axis
  // length ahead of bone 4. A rig with fewer than five palette matrices uses the world matrix
  // instead.
  const xm::Matrix bone = rig.palette.size() > 4 ? rig.palette[4] * world : world;
  const Vec3 from(bone(3, 0), bone(3, 1), bone(3, 2));
  const Vec3 ahead(from.x + bone(0, 0), from.y + bone(0, 1), from.z + bone(0, 2));
  ShipTrack& motion = ShipMotion();
  ArenaShip::FlyTowards(motion, from, ahead, GameClock::GameDelta());
  rig.ApplyAim(motion.pitch + motion.yaw, 0.0f, motion.yaw);
}

// The gun model an actor drawn outside battle holds.
constexpr int kSceneryWeapon = MODEL_GUNS0;

}  // namespace

bool KindModel(int32_t kind, RiggedMesh*& mesh, Rig*& rig) {
  std::string diffuse, normal;
  ActorTexturePaths(kind, diffuse, normal);
  return GetKindModel(kind, diffuse, normal, mesh, rig);
}

std::array<AnimTrack, kActorModelKinds>& GalleryTracks() {
  static std::array<AnimTrack, kActorModelKinds> tracks;
  return tracks;
}

std::array<AnimTrack, kActorModelKinds>& DetailTracks() {
  static std::array<AnimTrack, kActorModelKinds> tracks;
  return tracks;
}

void DrawSkinnedActor(int32_t kind, const Vec3& position, const float aim[2], const Vec3* orientation,
                      const float* scale, xm::Matrix* outMatrix, bool zLast) {
  // 1.
  ShipMotion();
  if (kind < 0 || kind >= kActorModelKinds) return;
  // 2.
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (!KindModel(kind, mesh, rig) || !mesh->HasMesh()) return;
  // Every kind but the ships is posed from track 6, yet only drawing kind 6 advances its time, so
  // one pass over many kinds moves it on once. In the gallery's order kinds 0, 2 and 4 come before
  // kind 6 and still show the earlier time.
  AnimTrack& pose = GalleryTracks()[kSharedPoseTrack];
  // 3.
  if (kind == kSharedPoseTrack) pose.Update(GameClock::FrameDelta());
  // 4.
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  // The early returns all come before this push, so it is matched by the pop at the end.
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::Translate(position.x, position.y, position.z);
  // 5.
  if (orientation) {
    if (!zLast) Gfx::Rotate(orientation->z, 0, 0, 1);
    Gfx::Rotate(orientation->y, 0, 1, 0);
    Gfx::Rotate(orientation->x, 1, 0, 0);
    if (zLast) Gfx::Rotate(orientation->z, 0, 0, 1);
  } else {
    Gfx::Rotate(180, 0, 0, 1);
    Gfx::Rotate(-90, 1, 0, 0);
    Gfx::Rotate(90, 0, 1, 0);
  }
  // 6.
  if (scale) Gfx::Scale(*scale, *scale, *scale);
  // 7.
  if (kind == 21 || kind == 22) {
    // The row is the kind less 21: at t = 3, kind 21 sends (0.2, 24, 2, 1) and kind 22 sends (0.5,
    // -3, 1, 0). The technique override is cleared after the mesh is drawn, or later models would
    // take it too.
    const float t = float(GameClock::EffectTime());
    const float wobble[2][4] = {{0.2f, 8 * t, 2, 1}, {0.5f, -t, 1, 0}};
    SetVector("gDeathFade", wobble[kind - 21]);
    SkinTechniqueOverride = "Skinning20Wobble";
  }
  // 8.
  if (kind == 14 || kind == 15) {
    PoseShip(*rig);
  } else {
    // The lean and the callback must be in place before ApplyToRig works out the pose; the pop
    // keeps the callback from reaching the next rig. Ships take the other branch, so aim is not
    // read for them.
    BoneLean.x = aim[0];
    BoneLean.y = aim[1];
    PushBoneCallback(kind == 1 || kind == 23 ? BendChainCallback : LeanBoneCallback);
    pose.ApplyToRig(*rig);
    PopBoneCallback();
  }
  // 9.
  mesh->Draw();
  SkinTechniqueOverride = nullptr;
  // Taken before the weapon is drawn and the matrix popped, so the caller gets the actor's own
  // matrix, scale included.
  if (outMatrix) *outMatrix = Gfx::GetWorldMatrix();
  // 10. The weapon.
  DrawAttachedModel(kind, *rig, kSceneryWeapon);
  // Battle: the rig's effect attachments go here; no rig carries any yet.
  Gfx::PopMatrix();
}

// With both directions normalised, t is the distance along the ray, negative when the plane lies
// behind. For the plane z = 1 with normal (0, 0, 1), origin (0, 0, 5) and direction (0, 0, -2),
// the denominator is 1, the height above the plane 4, so t = 4 and the point is (0, 0, 1).
void IntersectRayPlane(Vec3& out, const Vec3& planePoint, const Vec3& planeNormal, const Vec3& rayOrigin,
                       const Vec3& rayDirection) {
  const xm::Vector3 n = xm::Normalise(xm::Vector3{planeNormal.x, planeNormal.y, planeNormal.z});
  const xm::Vector3 d = xm::Normalise(xm::Vector3{rayDirection.x, rayDirection.y, rayDirection.z});
  const xm::Vector3 o{rayOrigin.x, rayOrigin.y, rayOrigin.z};
  const float denominator = -xm::Dot(d, n);
  if (denominator == 0.0f) {
    out = Vec3(0.0f, 0.0f, 0.0f);
    return;
  }
  const xm::Vector3 rel = xm::Subtract(o, xm::Vector3{planePoint.x, planePoint.y, planePoint.z});
  const float t = xm::Dot(n, rel) / denominator;
  out = Vec3(o.x + t * d.x, o.y + t * d.y, o.z + t * d.z);
}

namespace {

// The sliders' values, and what they held after the last rig was loaded
// into them: a difference is the developer's edit, which belongs to the
// rig drawn last.
struct WeaponSliders {
  float position[4] = {-1.65f, -0.2f, 1.95f, 0.0f};
  float angles[4] = {180.0f, 30.0f, 0.0f, 0.0f};
  float shownPosition[4] = {};
  float shownAngles[4] = {};
  Rig* last = nullptr;
  TweakOnce once;
};

WeaponSliders& Sliders() {
  static WeaponSliders sliders;
  return sliders;
}

void RegisterWeaponTweaks(WeaponSliders& s) {
  if (!s.once.Due()) return;
  const float posMin[4] = {-4, -4, -4, 0}, posMax[4] = {4, 4, 4, 1};
  const float angMin[4] = {-180, -180, -180, 0}, angMax[4] = {180, 180, 180, 5};
  Tweaks::AddParam("AE.WepPos", s.position, posMin, posMax, "X", "Y", "Z", "");
  Tweaks::AddParam("AE.WepAng", s.angles, angMin, angMax, "RotX", "RotY", "RotZ", "Size");
}

bool Same(const float a[4], const float b[4]) { return std::memcmp(a, b, sizeof(float) * 4) == 0; }

}  // namespace

// The order matters: a new rig gets its defaults before the sliders load from it, and a slider
// edit is saved to the earlier rig before that load overwrites it. If X is dragged from -1.65 to
// -1 after rig A was shown, the next call writes -1 to A even when it is made for rig B. When both
// are the same rig, the edit shows at once.
void ApplyWeaponAttachment(int32_t kind, Rig& rig) {
  WeaponSliders& s = Sliders();
  // 1.
  RegisterWeaponTweaks(s);
  // 3.
  if (!rig.attachmentSet) {
    // The kind counts only on a rig's first call; afterwards the stored attachment, edits
    // included, is used.
    const float position20[4] = {-0.9f, -0.2f, 2.2f, 0.0f}, angles20[4] = {-90.0f, 0.0f, 0.0f, 0.0f};
    const float position[4] = {-1.65f, -0.2f, 1.95f, 0.0f}, angles[4] = {180.0f, 30.0f, 0.0f, 0.0f};
    std::memcpy(rig.weaponPosition, kind == 20 ? position20 : position, sizeof(position));
    std::memcpy(rig.weaponAngles, kind == 20 ? angles20 : angles, sizeof(angles));
    rig.attachmentSet = true;
  }
  // 2. An edit made since the sliders were last loaded goes to the rig they
  // showed; then they show this one.
  if (s.last && (!Same(s.position, s.shownPosition) || !Same(s.angles, s.shownAngles))) {
    std::memcpy(s.last->weaponPosition, s.position, sizeof(s.position));
    std::memcpy(s.last->weaponAngles, s.angles, sizeof(s.angles));
  }
  std::memcpy(s.position, rig.weaponPosition, sizeof(s.position));
  std::memcpy(s.angles, rig.weaponAngles, sizeof(s.angles));
  std::memcpy(s.shownPosition, s.position, sizeof(s.position));
  std::memcpy(s.shownAngles, s.angles, sizeof(s.angles));
  s.last = &rig;
  // 4.
  Gfx::Translate(rig.weaponPosition[0], rig.weaponPosition[1], rig.weaponPosition[2]);
  // The current matrix is left moved, so a caller that needs its own back must push and pop round
  // this call.
  Gfx::Rotate(rig.weaponAngles[0], 1, 0, 0);
  Gfx::Rotate(rig.weaponAngles[1], 0, 1, 0);
  Gfx::Rotate(rig.weaponAngles[2], 0, 0, 1);
}
