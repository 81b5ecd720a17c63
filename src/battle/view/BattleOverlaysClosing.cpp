// The overlays of the frame's closing part: the hit flashes, the unit
// view's glow highlights and the developer lines of the map.

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/view/BattleOverlayIcons.h"
#include "battle/view/BattleOverlays.h"
#include "battle/view/UnitPass.h"
#include "battle/view/UnitRenderOps.h"
#include "battle/view/Weather.h"
#include "core/data/DebugOpts.h"
#include "core/tweaks/TweakVal.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXMgr.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "terrain/view/RTerrain.h"

namespace BattleOverlays {

namespace {

// A unit without a class counts as not large.
bool LargeClass(const RActor& unit) {
  const CritterClass* c = unit.GetClass();
  return c && (c->mFlags & CF_LARGE);
}

// Replaces the colour's own alpha byte: strength 0.5 becomes 127. The clamp comes before the cast
// because a larger value would spill past the top byte.
uint32_t WithAlpha(uint32_t colour, float alpha) {
  return uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | (colour & 0xFFFFFFu);
}

}  // namespace

// For f = 1 on a small class the size is 1.2 x 2 = 2.4, the pull toward the camera 0.6 and the
// strength 0.5; on a large class the size is 4.8.
HitFlashLook HitFlashFor(float f, bool large, bool flying) {
  const float s = large ? 4.0f : 2.0f;
  const float size = (0.2f * f * f + 1.0f) * s;
  return {size, flying ? 1.0f : 2.0f, 0.25f * size, 0.5f * f};
}

void StepHitFlashes(float& f, float& g, float dt) {
  // A broken or negative step counts as no time, so the timers cannot grow or turn into something
  // that is not a number.
  const float step = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
  // From 1, f runs out in a sixth of a second and g in two thirds; a timer at or below zero is
  // left alone.
  if (f > 0.0f) f = std::max(0.0f, f - 6.0f * step);
  if (g > 0.0f) g = std::max(0.0f, g - 1.5f * step);
}

// This pass both draws the flashes and ages their timers. Calling it twice in a frame would run
// them down at double speed, and while it is skipped they stand still.
void RenderHitFlashes() {
  const RArena* arena = RArena::Get();
  if (!arena || arena->mSimulationFlag) return;
  const float dt = GameClock::GameDelta();
  const Vec3 eye = CameraEye();
  bool queued = false;
  for (RActor* unit : arena->mField.List(0)) {
    ActorVisual* v = unit->mVisual;
    if (!v || !(v->mFlash > 0.0f || v->mCastFlash > 0.0f)) continue;
    const bool large = LargeClass(*unit);
    Vec3 p;
    v->GetDrawPosition(p);
    if (v->mFlash > 0.0f) {
      const HitFlashLook look = HitFlashFor(v->mFlash, large, unit->IsFlyingKind());
      Vec3 at(p.x, p.y, p.z + look.lift);
      Vec3 toEye(eye.x - at.x, eye.y - at.y, eye.z - at.z);
      const float d = toEye.Length();
      // Moved toward the eye so that the flash sits in front of the unit; with the eye on the very
      // point there is no direction to move in, so it stays.
      if (d > 1e-6f) at = Vec3(at.x + toEye.x / d * look.towardCamera, at.y + toEye.y / d * look.towardCamera,
                               at.z + toEye.z / d * look.towardCamera);
      FXQueueBillboard(at, look.size * 0.5f, WithAlpha(v->mFlashColour, look.strength));
    }
    if (v->mCastFlash > 0.0f) {
      // Two crossed upright quads round the unit, growing as they fade.
      const float g = v->mCastFlash;
      // As g falls from 1 to 0 the size doubles, from 3 to 6 for small classes and from 6 to 12
      // for large ones.
      const float size = (large ? 4.0f : 2.0f) * 1.5f * (2.0f - g);
      const Vec3 centre(p.x, p.y, p.z + size * 0.5f);
      // The low 24 bits of the cast kind serve as the colour, and g itself as the alpha.
      const uint32_t colour = WithAlpha(uint32_t(v->mCastKind), g);
      FXQueueQuad(FXL_RINGS, centre, Vec3(1, 0, 0), Vec3(0, 0, 1), size, colour);
      FXQueueQuad(FXL_RINGS, centre, Vec3(0, 1, 0), Vec3(0, 0, 1), size, colour);
    }
    queued = true;
    // Stepped after queueing, so a fresh timer is seen once at its full value.
    StepHitFlashes(v->mFlash, v->mCastFlash, dt);
  }
  // One call after the loop covers the flashes of all units, and none is made when nothing was
  // queued.
  if (queued) RenderWeaponFX();
}

void RenderGlow(const RActor& unit, float size, uint32_t colour, int layers) {
  if (!unit.mVisual) return;
  Vec3 p;
  unit.mVisual->GetDrawPosition(p);
  p.z += 1.0f;
  for (int i = 0; i < std::clamp(layers, 0, 3); ++i) {
    // The layers share one centre and widen outward while they weaken: at size 0.5 they are 3, 3.6
    // and 4.2 across with alphas 16, 8 and 2.
    const GlowLayer layer = GlowLayerOf(i);
    IconBillboard(1, p, layer.size * size, uint32_t(layer.alpha) << 24 | (colour & 0xFFFFFFu));
  }
}

void RenderViewHighlights() {
  const UnitViewUnits& view = UnitView();
  if (RArena::CurrentIndex() != 1 || view.selected) return;
  if (!view.hovered && !view.second) return;
  {
    // The block ends the icon pass before the states are reset below; its destructor switches the
    // depth test on and pops its technique and matrix.
    IconPass icons(false);
    if (!icons.Ok()) return;
    Gfx::Begin(Gfx::GFX_QUADS);
    if (view.hovered && view.hovered->mVisual)
      RenderGlow(*view.hovered, 0.5f * view.hovered->mVisual->DisplayScale(), 0xFF0000u, 3);
    if (view.second && view.second->mVisual)
      RenderGlow(*view.second, 0.5f * view.second->mVisual->DisplayScale(), 0x6000FFu, 1);
    Gfx::End();
  }
  // The unit view's later drawing starts from the default states.
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::DepthMask(true);
  for (int stage = 0; stage < 6; ++stage) Gfx::BindTexture(stage, -1);
}

bool MapDebugShown(int debugLinesOption, int speedLevel) { return debugLinesOption != 1 && speedLevel == 1; }

void DrawActorDebugLines(RActor& unit) {
  const Vec3 p = unit.Position();
  if (unit.mBrain) {
    if (const RActor* target = unit.mBrain->mTarget) {
      const Vec3 t = target->Position();
      Gfx::SetColour(0xFFFF4411u);
      Gfx::Vertex3(p.x, p.y, p.z + 1.0f);
      Gfx::Vertex3(t.x, t.y, t.z + 1.0f);
    }
    const Vec3& d = unit.mBrain->mDestination;
    Gfx::SetColour(0xFF44FF66u);
    Gfx::Vertex3(p.x, p.y, p.z + 0.2f);
    Gfx::Vertex3(d.x, d.y, d.z + 0.2f);
  }
  if (unit.mMotor) unit.mMotor->DebugDrawHook();
}

// The terrain's developer overlays on a battle map, under their three
// toggles (X, C and V in the tweak editor).
static void RenderTerrainOverlay() {
  // Statics, so the toggles are made once, on the first call; they stand before the terrain check
  // so that a map without terrain still gets them.
  static TweakToggleRec score("map.Show.Score", 'X', 0);
  static TweakToggleRec proximity("map.Show.Proximity", 'C', 0);
  static TweakToggleRec high("map.Show.ProxMap0/1", 'V', 0);
  RArena* arena = RArena::Get();
  if (!arena || !arena->mTerrainFlag) return;
  RTerrain::OverlaySwitches on;
  on.score = score.IsOn();
  on.proximity = proximity.IsOn();
  // Proximity wins when both are on, so these two overlays are not drawn over each other.
  on.highClearance = !on.proximity && high.IsOn();
  arena->mMap.DrawOverlay(on);
}

void RenderMapDebug() {
  if (!MapDebugShown(DebugOptValue(DBG_DEBUG_LINES), GameClock::SpeedLevel())) return;
  const RArena* arena = RArena::Get();
  if (!arena || !Gfx::GetEffect() || !D3DDevice) return;
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::BindTexture(0, -1);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  {
    // The scope closes before the matrix is popped, undoing the set-up in reverse order.
    TechniqueScope technique("RenderOverlay");
    Gfx::Begin(Gfx::GFX_LINES);
    // A focused unit narrows the lines down to its own; otherwise the living, active units of the
    // iterator get theirs.
    if (RActor* focused = RActor::GetFocused()) {
      DrawActorDebugLines(*focused);
    } else {
      SideIter it;
      it.Begin(SIF_LIVING | SIF_ACTIVE, 1);
      while (RActor* unit = it.Next()) DrawActorDebugLines(*unit);
    }
    Gfx::End();
  }
  Gfx::PopMatrix();
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  // Comes after the matrix and states are put back, so the terrain overlay does not inherit the
  // line set-up.
  RenderTerrainOverlay();
}

void RenderClosing() {
  const RArena* arena = RArena::Get();
  if (!arena) return;
  // Set before the selected-unit return, so what is drawn next finds depth testing and writing on
  // even when nothing is drawn here.
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  Gfx::DepthMask(true);
  if (UnitView().selected) return;
  const RArena* second = RArena::GetAt(1);
  // A simulation in arena 1 holds back the hit flashes and the wind bands, whichever arena is
  // current.
  const bool simulating = second && second->mSimulationFlag;
  if (!simulating) RenderHitFlashes();
  // The weapon shots belong to the live battle: the scan arena's view never
  // shows them.
  if (RArena::CurrentIndex() == 0)
    if (FXMgr* fx = FXMgr::Get()) {
      fx->Draw();
      RenderWeaponFX();
    }
  if (!simulating) Weather::RenderWindBands();
}

}  // namespace BattleOverlays
