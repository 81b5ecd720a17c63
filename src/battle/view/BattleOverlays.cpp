#include "battle/view/BattleOverlays.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "app/input/InputState.h"
#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Formations.h"
#include "battle/TacticalInput.h"
#include "battle/view/UnitMarks.h"
#include "battle/view/Weather.h"
#include "core/data/DebugOpts.h"
#include "core/tweaks/TweakVal.h"
#include "effects/weapons/FXMgr.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "strategy/base/Player.h"
#include "terrain/view/RTerrain.h"

namespace BattleOverlays {

namespace {

// The order preview's drag start and whether the squad's formation was
// placed there this frame.
struct OrderPreview {
  Vec3 start{0, 0, 0};
  bool placed = false;
};
OrderPreview& Preview() {
  static OrderPreview preview;
  return preview;
}
std::unordered_map<const RActor*, int> gAttackers;
int gLastCount = -1;

float Toward(float v, float target, float step) {
  v = v < target ? std::min(target, v + step) : std::max(target, v - step);
  return std::clamp(v, 0.0f, 1.0f);
}

bool LeaderOrSingle(const RActor& u) { return SideIter::Passes(u, SIF_LIVING | SIF_ACTIVE | SIF_GROUP_HEAD); }

// A flat ring of quads round a point, in the immediate batch.
void Ring(const Vec3& at, float radius, float width, uint32_t colour) {
  constexpr int kSegments = 24;
  Gfx::SetColour(colour);
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
    const float r0 = radius - width, r1 = radius;
    Gfx::Vertex3(at.x + std::cos(a0) * r0, at.y + std::sin(a0) * r0, at.z);
    Gfx::Vertex3(at.x + std::cos(a0) * r1, at.y + std::sin(a0) * r1, at.z);
    Gfx::Vertex3(at.x + std::cos(a1) * r1, at.y + std::sin(a1) * r1, at.z);
    Gfx::Vertex3(at.x + std::cos(a1) * r0, at.y + std::sin(a1) * r0, at.z);
  }
}

// World quads in the overlay technique: the world matrix is the identity
// while the pass lasts.
class OverlayPass {
 public:
  OverlayPass() : mOk(Gfx::GetEffect() && D3DDevice) {
    if (!mOk) return;
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::PushMatrix();
    Gfx::LoadIdentity();
    Gfx::PushTechnique("RenderOverlay");
  }
  ~OverlayPass() {
    if (!mOk) return;
    Gfx::PopTechnique();
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::PopMatrix();
  }
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;
  bool Ok() const { return mOk; }

 private:
  bool mOk;
};
}  // namespace

HudFades& Fades() {
  static HudFades f;
  return f;
}

void StepHudFades(HudFades& f, float dt, const FadeInputs& in) {
  const float step = 2.0f * std::max(dt, 0.0f);
  f.a = Toward(f.a, in.showHud ? 0.0f : 1.0f, step);
  f.b = Toward(f.b, (in.showHud || in.pointerY < 74.0f) && !in.tutorialHoldsTop ? 0.0f : 1.0f, step);
  f.c = Toward(f.c, (in.showHud || in.pointerY > in.screenHeight - 74.0f) && in.flag11 ? 0.0f : 1.0f, step);
  f.a2 = f.a * f.a, f.b2 = f.b * f.b, f.c2 = f.c * f.c;
}

void UpdateHudFades(float pointerY, float screenHeight, bool tutorialHoldsTop) {
  HudFades& f = Fades();
  const RArena* arena = RArena::Get();
  if (!arena) return;
  f.showHud = arena->mField.mActionSlots[7] != 0;
  f.showIcons = arena->mField.mActionSlots[8] != 0;
  FadeInputs in;
  in.showHud = f.showHud;
  in.pointerY = pointerY;
  in.screenHeight = screenHeight;
  in.tutorialHoldsTop = tutorialHoldsTop;
  in.flag11 = CPlayer::Get().IsFlag(11);
  StepHudFades(f, GameClock::FrameDelta(), in);
}

bool CountAttackers(double realTime) {
  const int now = int(realTime * 2.0);
  if (now == gLastCount) return false;
  gLastCount = now;
  gAttackers.clear();
  const RArena* arena = RArena::Get();
  if (!arena) return true;
  for (const RActor* unit : arena->mField.List(0))
    if (LeaderOrSingle(*unit) && unit->mBrain && unit->mBrain->mTarget) ++gAttackers[unit->mBrain->mTarget];
  return true;
}

int AttackersOf(const RActor* unit) {
  const auto it = gAttackers.find(unit);
  return it == gAttackers.end() ? 0 : it->second;
}

float MarkerSize(bool flying, bool attacked, bool bodyFlag16, bool focused, bool hovered) {
  float s = flying ? 4.0f : 3.0f;
  if (attacked) s += 1.0f;
  if (bodyFlag16) s += 2.0f;
  if (focused) s += 1.0f;
  if (hovered) s += 0.5f;
  return s;
}

void FollowAnchor(Vec3& anchor, const Vec3& target, bool enemy, float realDt) {
  if (enemy) {
    anchor = target;
    return;
  }
  const float dx = target.x - anchor.x, dy = target.y - anchor.y, dz = target.z + 0.5f - anchor.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (anchor.x < -1000.0f || !(d <= 2.0f)) {
    anchor = Vec3(target.x, target.y, target.z + 0.5f);
    return;
  }
  if (d <= 0.0f) return;
  const float step = std::min(d, std::max(realDt, 0.0f) * (5.0f * d + 0.1f));
  anchor = Vec3(anchor.x + dx / d * step, anchor.y + dy / d * step, anchor.z + dz / d * step);
}

bool ShowMarkers() {
  if (RArena::CurrentIndex() != 0) return false;
  return Fades().showIcons || RActor::GetFocused() != nullptr;
}

void RenderUnitMarkers() {
  if (!ShowMarkers()) return;
  const RArena* arena = RArena::Get();
  if (!arena) return;
  CountAttackers(GameClock::RealTime());
  OverlayPass overlay;
  if (!overlay.Ok()) return;
  const RActor* focused = RActor::GetFocused();
  const RActor* hovered = RActor::GetHovered();
  for (int pass = 0; pass < 3; pass += 2) {
    Gfx::Begin(Gfx::GFX_QUADS);
    for (const RActor* unit : arena->mField.List(0)) {
      if (!LeaderOrSingle(*unit) || !(Fades().showIcons || unit == focused)) continue;
      const bool enemy = unit->GetSide() == 2;
      const int attackers = AttackersOf(unit);
      const float size = MarkerSize(unit->IsFlyingKind(), attackers > 0, false, unit == focused, unit == hovered);
      Vec3 at = unit->Position();
      at.z = arena->GroundHeightAt(at) + 0.05f;
      const uint32_t colour = pass == 0 ? (enemy ? 0xAA441100u : 0xAA192A44u) : (enemy ? 0xFFFF4411u : 0xFF66AAFFu);
      Ring(at, 0.25f * size, pass == 0 ? 0.25f * size : 0.06f * size, colour);
      // The count of attackers: one small ring each, outside the marker.
      if (pass == 2)
        for (int k = 0; k < std::min(attackers, 6); ++k)
          Ring(at, 0.25f * size + 0.15f * float(k + 1), 0.05f, 0xFFFFDD44u);
    }
    Gfx::End();
  }
}

void RenderOrderPreview() {
  RArena* arena = RArena::Get();
  if (!arena) return;
  TacticalInput& input = TacticalInput::Get();
  std::vector<RActor*> members;
  FocusedSquad(members);
  // The drag: from where the order button went down to the cursor's ground
  // point, the formation's facing once it is longer than 2 units; otherwise
  // the start follows the cursor.
  const uint8_t buttons = GetInputState().mouseButtons;
  const Vec3 ground = CursorGroundPoint(input.mEye, input.mSaved.mCursorPoint);
  OrderPreview& preview = Preview();
  if (input.mOrderDrag && (buttons & (MOUSE_LEFT | MOUSE_MIDDLE))) {
    const Vec3 drag(ground.x - preview.start.x, ground.y - preview.start.y, 0.0f);
    if (drag.Length() > 2.0f) RBattlefield::sAttackDirection = drag;
  } else {
    preview.start = ground;
  }
  input.mOrderDestination = preview.start;
  input.mOrderFacing = RBattlefield::sAttackDirection;
  const bool orderOn = !(buttons & MOUSE_RIGHT) && (!(buttons & MOUSE_LEFT) || input.mOrderDrag);
  if (IsSelectClick(RActor::GetHovered(), RActor::GetFocused()) || !orderOn || members.empty()) {
    preview.placed = false;
  } else {
    PlaceFormation(preview.start, RBattlefield::sAttackDirection, members, false);
    preview.placed = input.mPlacementFound;
  }
  if (!ShowMarkers() || members.empty()) return;
  const RActor* leader = members.front();
  if (arena->mTerrainFlag && !leader->IsFlyingKind()) {
    OverlayPass overlay;
    if (overlay.Ok()) {
      Gfx::Begin(Gfx::GFX_QUADS);
      RTerrain::Get().DrawBoundary(leader->Position());
      Gfx::End();
    }
  }
  if (!preview.placed) return;
  // Each member's placed destination, the attack-move icon while Shift is held.
  const int icon = IsAttackModifier(false) ? 848 : 786;
  for (const RActor* unit : members)
    if (unit->mBrain) DrawAtlasQuadCentred(unit->mBrain->mDestination, icon, 1.5f, 0x88FFFFFFu);
}

void RenderHitFlashes() {
  const RArena* arena = RArena::Get();
  if (!arena || arena->mSimulationFlag) return;
  const float dt = GameClock::GameDelta();
  OverlayPass overlay;
  if (!overlay.Ok()) return;
  Gfx::Begin(Gfx::GFX_QUADS);
  for (RActor* unit : arena->mField.List(0)) {
    ActorVisual* v = unit->mVisual;
    if (!v || !(v->mFlash > 0.0f)) continue;
    const CritterClass* c = CritterClass::Get(unit->mClassIndex);
    const float s = c && (c->mFlags & 1u) ? 4.0f : 2.0f;
    const float f = v->mFlash;
    Vec3 at = unit->Position();
    at.z += unit->IsFlyingKind() ? 1.0f : 2.0f;
    const uint32_t colour = (uint32_t(std::clamp(0.5f * f, 0.0f, 1.0f) * 255.0f) << 24) | (v->mFlashColour & 0xFFFFFFu);
    Ring(at, (0.2f * f * f + 1.0f) * s * 0.5f, (0.2f * f * f + 1.0f) * s * 0.5f, colour);
    v->mFlash = std::max(0.0f, f - 6.0f * dt);
  }
  Gfx::End();
}

namespace {

// The terrain's developer overlays on a battle map, under their three
// toggles (X, C and V in the tweak editor).
void RenderTerrainOverlay() {
  static TweakToggleRec score("map.Show.Score", 'X', 0);
  static TweakToggleRec proximity("map.Show.Proximity", 'C', 0);
  static TweakToggleRec high("map.Show.ProxMap0/1", 'V', 0);
  RArena* arena = RArena::Get();
  if (!arena || !arena->mTerrainFlag) return;
  RTerrain::OverlaySwitches on;
  on.score = score.IsOn();
  on.proximity = proximity.IsOn();
  on.highClearance = !on.proximity && high.IsOn();
  arena->mMap.DrawOverlay(on);
}

}  // namespace

void RenderMapDebug() {
  if (DebugOptValue(DBG_DEBUG_LINES) == 1) return;
  // Not built yet: the units' developer lines (the units have no debug line
  // drawer); the option gates them already.
  RenderTerrainOverlay();
}

void RenderClosing() {
  const RArena* arena = RArena::Get();
  if (!arena) return;
  const RArena* second = RArena::GetAt(1);
  if (!(second && second->mSimulationFlag)) RenderHitFlashes();
  // Effects: the weapon shots of arena 0 (FXMgr::Draw) are drawn here once
  // the weapon effects have their drawing.
  if (!(second && second->mSimulationFlag)) Weather::RenderWindBands();
}

}  // namespace BattleOverlays
