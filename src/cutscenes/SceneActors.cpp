/*
 * Stages explosions and actors for a running scene and sets the device state for translucent
 * structures. The burst clock paces explosions by accumulated step, not by frame. Actor placing
 * and walking go through the actor's motor, with the arena or brain kept in step. The alpha pass
 * is a begin and end pair around a draw.
 */
#include "cutscenes/SceneActors.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RMotor.h"
#include "battle/view/StructureDraw.h"
#include "cutscenes/PlayScript.h"
#include "effects/puffs/PuffBursts.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"

namespace {
float gBurstCountdown = 0;
}  // namespace

bool BurstDue(float& countdown, float step) {
  countdown += step;
  if (!(countdown > 0.1f)) return false;
  // Starting below zero makes the gap uneven: after a reset to -0.04, the steps must add up to
  // more than 0.14.
  countdown = -RandomRange(0.0f, 0.1f);
  return true;
}

void ExplosionBursts(const Vec3& centre) {
  if (!BurstDue(gBurstCountdown, GameClock::EffectDelta())) return;
  const float size = RandomRange(0.25f, 1.0f);
  const Vec3 r(RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f));
  PuffBursts::SpawnExplosion(Vec3(centre.x + 0.5f * r.x, centre.y + 0.5f * r.y, centre.z + 0.5f * r.z), size, 32);
}

float GroundDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void PlaceActorAt(RActor& actor, Vec3 point) {
  RArena* arena = RArena::Get();
  const bool live = arena && arena->mTerrainFlag;
  if (live) point.z = arena->GroundHeightAt(point) + (actor.IsFlyingKind() ? 10.0f : 0.0f);
  if (actor.mMotor) actor.mMotor->Teleport(point);
  if (live) arena->MoveOccupant(actor.mOccupantCell, int32_t(std::floor(point.x)), int32_t(std::floor(point.y)));
}

void WalkActorTo(RActor& actor, const Vec3& point) {
  ActorBrain* brain = actor.mBrain;
  if (!brain || !actor.mMotor || brain->mState < 0 || brain->mState >= BS_COUNT) return;
  // A fresh sprint timer of 11 or more fails this test, so calling every frame does not repeat the
  // order until the timer is below 10. The range check above must come first, as mState is the
  // index here.
  if (!(brain->mStateTimer[brain->mState] < 10.0f)) return;
  Vec3 at;
  actor.mMotor->GetPosition(at);
  const float distance = GroundDistance(at, point);
  if (distance < 0.5f) {
    brain->mState = BS_ENGAGE_B;
    actor.mMotor->Arrive(distance, point);
    return;
  }
  const float timer = 11.0f + RandomRange(0.0f, 0.5f);
  actor.mMotor->SetTarget(point, false);
  brain->mState = BS_SPRINT;
  brain->mStateTimer[BS_SPRINT] = timer;
}

void SetStructureAlphaPass() {
  if (D3DDevice) D3DDevice->SetAlphaTest(false, 1);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_ONE, Gfx::GFX_ONE);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  Gfx::DepthMask(false);
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  // The override is shared by later structure draws until EndStructureAlphaPass sets it to null,
  // so do not nest this pass inside another override.
  GetStructureDrawSettings().techniqueOverride = "RenderStructureAlpha";
}

void EndStructureAlphaPass() {
  GetStructureDrawSettings().techniqueOverride = nullptr;
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::DepthMask(true);
  Gfx::Enable(Gfx::GFX_CULL_FACE);
}
