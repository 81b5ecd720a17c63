/*
 * Turns one unit's state into matrices, shader values and draw calls for a frame. DrawActor runs
 * the steps in order: gait, placement, wobble or death look, pose, mesh with weapon, then the
 * turret's muzzle. Sway and lean reach the bones through shared state: BoneLean is filled and a
 * callback pushed before the animation is applied to the rig, and the callback is popped right
 * after. The pushed matrices, the technique override and the focused unit's outline colour are
 * also undone before DrawActor ends, so that they do not carry over to the next unit.
 */
#include "battle/view/UnitDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/AnimChoice.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RMotor.h"
#include "battle/RMotorFly.h"
#include "battle/ShipTrack.h"
#include "battle/view/AnimEditorLinks.h"
#include "battle/view/UnitModel.h"
#include "battle/view/UnitRenderOps.h"
#include "models/anim/Skinning.h"
#include "models/rig/Rig.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "research/TechItem.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRed[4] = {1, 0, 0, 1};
constexpr float kBlack[4] = {0, 0, 0, 1};

void SetVector(const char* name, const float v[4]) {
  if (gfx::Effect* effect = Gfx::GetEffect()) effect->SetVector(name, v);
}

void Commit() {
  if (gfx::Effect* effect = Gfx::GetEffect()) effect->CommitChanges();
}

void BindGore() {
  gfx::Effect* effect = Gfx::GetEffect();
  Texturehandler* handler = Texturehandler::Get();
  if (!effect || !handler) return;
  effect->SetTexture("g_txGore", handler->GetTexture(handler->LoadTexture("Tex/Gore.BMP", false)));
}

void CopyMatrix(float out[16], const xm::Matrix& m) { std::memcpy(out, &m.m[0][0], sizeof(float) * 16); }

// The recoil kick and idle sway through the lean callback.
void PushSwayCallback(const RActor& unit) {
  const ActorVisual& v = *unit.mVisual;
  const SwayTurn turn = SwayInputs(unit.mClassIndex, v.mFireTimer, v.mShotValue, v.mRecoilSide, v.mRecoilAmount,
                                   v.mIdleClock);
  BoneLean.x = turn.horizontal;
  BoneLean.y = turn.vertical;
  PushBoneCallback(LeanBoneCallback);
}

// The flyer's lean from its motor through the bending chain.
void PushLeanCallback(const RActor& unit) {
  Vec2 lean{0.0f, 0.0f};
  if (RMotorFly* fly = unit.mMotor ? unit.mMotor->AsFlyer() : nullptr) lean = fly->FlyState();
  // Written even when the lean is zero, since BoneLean is shared and would otherwise keep the
  // previous unit's values.
  BoneLean.x = lean.x;
  BoneLean.y = lean.y;
  PushBoneCallback(BendChainCallback);
}

// The turret's head follows its aim point; the rig's base turns by the yaw
// and its mount by the pitch.
ShipTrack* AimTurretHead(RActor& unit, Rig& rig) {
  ShipTrack* head = unit.mMotor ? unit.mMotor->GetTurretPart() : nullptr;
  if (!head) return nullptr;
  const xm::Matrix& world = Gfx::GetWorldMatrix();
  // Bone 4 carries the head; a rig with fewer than five palette matrices falls back to the model's
  // own origin.
  const xm::Matrix bone = rig.palette.size() > 4 ? rig.palette[4] * world : world;
  const Vec3 from(bone(3, 0), bone(3, 1), bone(3, 2));
  Vec3 aim;
  if (unit.mBrain) unit.mBrain->GetAimPoint(aim);
  else aim = from;
  // The head has to be moved before its angles are read for the rig on the next line. Without a
  // brain the aim equals the start point.
  ArenaShip::FlyTowards(*head, from, aim, GameClock::GameDelta());
  rig.ApplyAim(head->pitch + head->yaw, 0.0f, head->yaw);
  return head;
}

// The item table names no weapon model, so the hand holds one of the gun
// models by the weapon's class: the pistol, or guns 0..3 for the light,
// heavy, energy and storm weapons.
int WeaponModelSlot(const TechItem& item) {
  if (item.mName == "Pistol") return MODEL_GUNS0 + 4;
  // Classes 8 to 11 map to guns 0 to 3, and the clamp sends anything outside to the nearest end:
  // class 5 gives gun 0, class 14 gives gun 3.
  return MODEL_GUNS0 + std::clamp(item.GetWeaponClass() - 8, 0, 3);
}

void DrawActorWeapon(const RActor& unit, Rig& rig) {
  if (unit.mClassIndex == 19 || !unit.mBrain || !unit.mBrain->mDeeds) return;
  DeedSet& deeds = *unit.mBrain->mDeeds;
  Deed* deed = deeds.mCurrent;
  // A current deed that cannot be used gives way to the best weapon, so the hand shows a weapon
  // even while the unit does something else.
  if (!deed || !deed->IsUsable()) deed = deeds.BestWeapon();
  if (!deed) return;
  const TechItem* item = TechAt(deed->ItemIndex());
  if (!item) return;
  DrawAttachedModel(unit.mVisual ? unit.mVisual->mModelKind : -1, rig, WeaponModelSlot(*item));
}

void CaptureHeadMatrix(RActor* unit, const Rig& rig) {
  if (const Texturehandler* handler = Texturehandler::Get()) handler->Bind(-1, 0);
  if (unit && unit->mVisual) CopyMatrix(unit->mVisual->mHeadMatrix, HeadPointMatrix(rig, Gfx::GetWorldMatrix()));
}

// What the gait reads of the unit this frame.
void FillGaitInputs(RActor& unit) {
  GaitActor& g = unit.mVisual->mGaitInputs;
  Vec3 p, f(1.0f, 0.0f, 0.0f);
  if (unit.mMotor) {
    unit.mMotor->GetPosition(p);
    unit.mMotor->GetFacing(f);
  }
  g.position = p;
  // The angle is negated: facing +y gives -pi/2. Without a motor the facing stays +x and the
  // heading is zero.
  g.heading = -std::atan2(f.y, f.x);
  g.timeScale = unit.GetTimeScale();
  g.alive = unit.IsAlive();
  g.speedLevel = GameClock::SpeedLevel();
  g.effectDelta = GameClock::EffectDelta();
  g.track = &unit.mVisual->mAnim;
}

}  // namespace

float ActorScale(int32_t classIndex, uint32_t kindFlags) {
  float s = classIndex == 1 ? 1.8f : 0.6f;
  // The factors multiply: a turret outside class 1 gets 0.6 x 1.5 = 0.9, and with bit 0x100 as
  // well 4.5.
  if (kindFlags & AMK_TURRET) s *= 1.5f;
  if (kindFlags & 0x100u) s *= 5.0f;
  return s;
}

SkinLook ActorSkinLook(int32_t classIndex, bool alive, int32_t brainState, float deathClock, double effectTime) {
  SkinLook look;
  const float t = float(effectTime);
  if (classIndex == 0) {
    look.technique = "Skinning20Wobble";
    // Brain state 5 doubles the first component; the second advances with effect time, which keeps
    // the wobble moving.
    const float f[4] = {brainState == 5 ? 0.2f : 0.1f, t * 8.0f, 2.0f, 1.0f};
    std::copy(f, f + 4, look.fade);
  } else if (classIndex == 1) {
    look.technique = "Skinning20Wobble";
    const float f[4] = {0.4f, t * -3.0f, 1.0f, 0.0f};
    std::copy(f, f + 4, look.fade);
  }
  // Comes after the wobble so that death replaces its technique and all four fade values, whatever
  // the class.
  if (!alive) {
    const float f = std::clamp(deathClock * 0.5f, 0.0f, 1.0f);
    // The fall takes 2 seconds and ends at 45 degrees: a death clock of 1 gives f = 0.5 and a tilt
    // of pi/8.
    look.tipOver = f * kPi / 4.0f;
    float e;
    if (f < 0.25f) {
      look.technique = "Skinning20DeathIn";
      // During the first half second e runs from 1 down to 0; the other branch then runs it from 0
      // back up to 1 at 2 seconds. The two meet at e = 0, so the fade value does not jump when the
      // technique changes.
      e = 1.0f - 4.0f * f;
    } else {
      look.technique = "Skinning20Death";
      e = (f - 0.25f) / 0.75f;
    }
    look.gore = true;
    // Stretches e from 0..1 to -0.1..1.1, so the fade starts and ends slightly beyond the unit
    // range.
    const float d[4] = {1.2f * e - 0.1f, t * 0.05f, 0.0f, 1.0f};
    std::copy(d, d + 4, look.fade);
  }
  return look;
}

float RecoilKick(float a) {
  // Single precision throughout, each power rounded to float.
  const float a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;
  const float p = 12000.0f * a6 + 3000.0f * a5 - 17400.0f * a4 - 2760.0f * a3 + 5397.0f * a2 - 240.0f * a + 3.0f;
  // Halfway through the recoil, a = 0.5, the polynomial gives 81 and the kick is -0.648.
  return p / -1250.0f * 10.0f;
}

SwayTurn SwayInputs(int32_t classIndex, float fireTimer, float shotValue, float recoilSide, float recoilAmount,
                    float idleClock) {
  // A shot value of zero or less would make the division meaningless, so it counts as no recoil
  // running. Class 25 and a non-finite fraction are treated the same way below; the kick is then
  // the small resting value RecoilKick(0), not exactly zero.
  float a = shotValue > 1e-9f ? fireTimer / shotValue : 0.0f;
  if (classIndex == 25 || !std::isfinite(a)) a = 0.0f;
  const float k = RecoilKick(a);
  const float p = idleClock;
  return {k * recoilSide + (0.5f + 0.5f * std::sin(p)) * std::sin(2.13f * p),
          k * recoilAmount - (1.0f + std::sin(kPi * p) * (0.8f + 0.2f * std::sin(1.7f * p)))};
}

xm::Matrix HeadPointMatrix(const Rig& rig, const xm::Matrix& world) {
  // The modulo keeps the index valid on small rigs: with 6 matrices, 9 % 6 picks matrix 3. An
  // empty palette has to be caught first, as a modulo by zero is undefined.
  const xm::Matrix bone = rig.palette.empty() ? xm::Identity() : rig.palette[9 % rig.palette.size()];
  // Row-vector order: the offset is applied first, in the bone's space, then the bone, then the
  // world.
  return xm::Translation(0.0f, 0.5302f, 3.4871f) * bone * world;
}

void DrawAttachedModel(int32_t kind, Rig& rig, int staticSlot) {
  // These checks, and those for the model and queue, come before the matrix push, so no early
  // return leaves the stack unbalanced.
  if (rig.weaponBone < 0 || size_t(rig.weaponBone) >= rig.bones.size()) return;
  if (staticSlot < 0 || staticSlot >= kStaticSlots) return;
  CRenderSimple* item = RModels::Get().statics[size_t(staticSlot)];
  RenderQueue* queue = RenderQueue::Current();
  if (!item || !queue) return;
  Gfx::PushMatrix();
  // The bone's posed frame: the skinning palette of this rig carries the
  // bind pose's inverse as well, which a model of its own does not want.
  Gfx::MultMatrix(rig.bones[size_t(rig.weaponBone)].global);
  // The weapon's place on its bone, as the animation editor keeps it.
  if (const auto apply = GetAnimEditorLinks().applyWeapon) {
    apply(kind, rig);
  } else {
    // Without the editor's function the rig's own offset and angles apply. The angles are in
    // degrees, unlike those given to RotateRad.
    Gfx::Translate(rig.weaponPosition[0], rig.weaponPosition[1], rig.weaponPosition[2]);
    Gfx::Rotate(rig.weaponAngles[0], 1, 0, 0);
    Gfx::Rotate(rig.weaponAngles[1], 0, 1, 0);
    Gfx::Rotate(rig.weaponAngles[2], 0, 0, 1);
  }
  // The static models lie along +x with +z up; the bone's space points
  // forward along -z with +y up.
  Gfx::MultMatrix(xm::RotationY(1.5707964f));
  Gfx::MultMatrix(xm::RotationX(-1.5707964f));
  queue->Add(item);
  Gfx::PopMatrix();
}

void OnFocusedActorDrawn(RActor*) {}

void DrawActor(RActor* unit, const ActorDrawOptions& options) {
  if (!unit || !unit->mVisual) return;
  ActorVisual& visual = *unit->mVisual;

  // 1. The gait steps; one whose state stopped being finite is dropped.
  if (visual.mPoseCache) {
    FillGaitInputs(*unit);
    visual.mPoseCache->BeginDraw();
    if (!visual.mPoseCache->IsValid()) {
      // The draw begun above is closed while the gait still exists, and only then is the gait
      // destroyed. A valid gait stays open until the end of DrawActor, across posing and drawing.
      visual.mPoseCache->EndDraw();
      visual.DestroyGait();
    }
  }
  // 2, 3. Draw position and outline.
  Vec3 p;
  visual.GetDrawPosition(p);
  const bool focused = RActor::GetFocused() == unit;
  if (focused) SetVector("gOutlineCol", kRed);

  // 4. Placement.
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::Translate(p.x, p.y, p.z);
  if (unit->mMotor) {
    // The motor turns a copy of the current matrix, which already holds the translation, and the
    // result is loaded back in its place.
    xm::Matrix world = Gfx::GetWorldMatrix();
    unit->mMotor->ApplyOrientation(world);
    Gfx::LoadMatrix(world);
  }
  if (options.inUnitView) Gfx::RotateRad(float(0.5 * GameClock::RealTime()), 0, 0, 1);

  // 5, 6. Wobble, or the fall and the gore of a dead unit.
  const int32_t state = unit->mBrain ? unit->mBrain->mState : 0;
  const SkinLook look =
      ActorSkinLook(unit->mClassIndex, unit->IsAlive(), state, visual.mDeathClock, GameClock::EffectTime());
  // Follows the motor's orientation, so the unit tips about its own y axis and not the arena's.
  if (look.tipOver != 0.0f) Gfx::RotateRad(look.tipOver, 0, 1, 0);
  if (look.gore) BindGore();
  if (look.technique) {
    SetVector("gDeathFade", look.fade);
    SkinTechniqueOverride = look.technique;
  }
  // 7.
  Gfx::SetColour(0xFFFFFFFFu);
  const bool xray = RArena::CurrentIndex() == 1;

  // 8. The model, while it stands or falls.
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  ShipTrack* head = nullptr;
  xm::Matrix modelWorld = xm::Identity();
  // The limit of 2 matches the end of the fall in ActorSkinLook; after that the body is no longer
  // drawn. When no model is found, rig stays null and the muzzle step is skipped.
  if (visual.mDeathClock < 2.0f && GetActorModel(visual, mesh, rig)) {
    ChooseActorAnimation(*unit, visual.mAnim);
    Gfx::PushMatrix();
    Gfx::Rotate(-90, 0, 0, 1);
    Gfx::Rotate(-90, 1, 0, 0);
    const float s = ActorScale(unit->mClassIndex, unit->mKindFlags);
    Gfx::Scale(s, s, s);
    // Kept because the matrix is popped before the muzzle step needs it.
    modelWorld = Gfx::GetWorldMatrix();
    if (unit->mKindFlags & AMK_TURRET) {
      // A turret takes its pose from the aim alone: the chosen animation is not applied, no bone
      // callback is pushed and mWorldMatrix is left as it was.
      head = AimTurretHead(*unit, *rig);
    } else {
      const int cls = unit->mClassIndex;
      if (cls == 3 || cls == 4) PushLeanCallback(*unit);
      else PushSwayCallback(*unit);
      // The gait gets the final world matrix, scale included, before ApplyToRig poses the bones.
      if (Gait* gait = CurrentGait()) gait->actor->world = Gfx::GetWorldMatrix();
      CopyMatrix(visual.mWorldMatrix, Gfx::GetWorldMatrix());
      visual.mAnim.ApplyToRig(*rig);
      PopBoneCallback();
    }
    const int passes = xray || options.inUnitView ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      // In arena 1 the first pass ignores and does not write depth, so the tinted body shows
      // through walls. The second pass then draws it normally on top where it is visible. In the
      // unit view elsewhere both passes are ordinary.
      const bool throughWalls = xray && pass == 0;
      if (throughWalls) {
        Gfx::Disable(Gfx::GFX_DEPTH_TEST);
        Gfx::DepthMask(false);
        SetDesatTint(DesatTintXRay);
        Commit();
      }
      mesh->Draw();
      // The weapon is left out of the through-walls pass, so in arena 1 it is added once.
      if (!xray || pass == 1) DrawActorWeapon(*unit, *rig);
      CaptureHeadMatrix(unit, *rig);
      if (throughWalls) {
        Gfx::Enable(Gfx::GFX_DEPTH_TEST);
        Gfx::DepthMask(true);
        SetDesatTint(DesatTintNormal);
        Commit();
      }
    }
    Gfx::PopMatrix();
  }
  // 9.
  Gfx::PopMatrix();

  // 10. The turret's muzzle point and axis, from which its shots leave.
  if (unit->IsAlive() && (unit->mClassIndex == 34 || unit->mClassIndex == 35) && rig && head) {
    // A non-null head means the turret branch ran this frame. The muzzle lies 2.1 model units
    // along the bone's x axis and the shots follow its y axis. Neither axis is normalised, so the
    // model's scale remains in both.
    const xm::Matrix m = rig->palette.size() > 4 ? rig->palette[4] * modelWorld : modelWorld;
    visual.mHome = Vec3(m(3, 0) + 2.1f * m(0, 0), m(3, 1) + 2.1f * m(0, 1), m(3, 2) + 2.1f * m(0, 2));
    visual.mAimDir = Vec3(m(1, 0), m(1, 1), m(1, 2));
  }
  // 11, 12.
  if (focused) SetVector("gOutlineCol", kBlack);
  // The override is global; left set, it would give this unit's wobble or death technique to
  // whatever skinned model is drawn next.
  SkinTechniqueOverride = nullptr;
  if (visual.mPoseCache) visual.mPoseCache->EndDraw();
}
