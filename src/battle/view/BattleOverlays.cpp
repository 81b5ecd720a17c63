/*
 * Draws the battle's rings, aim lines, squad icons and order preview, and keeps the state behind
 * them in statics that last from frame to frame. UpdateHudFades copies the arena's action slots
 * into the fades, where ShowMarkers later reads the icon switch. The marker pass refreshes the
 * attacker counts itself before it reads them. The order preview also writes to TacticalInput and
 * the battlefield's attack direction, so running it changes more than the picture.
 */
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
#include "battle/view/BattleOverlayIcons.h"
#include "battle/view/UnitStatusIcon.h"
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
// Keyed by address for lookup only: the pointers are not followed, and the table is rebuilt from
// empty at each count.
std::unordered_map<const RActor*, int> gAttackers;
// The last half-second slot counted; -1 matches no slot of a clock that starts at zero, so the
// first call counts.
int gLastCount = -1;

// Steps without overshooting: 0.95 toward 1 by 0.1 stops at 1, and a value already at its target
// stays there.
float Toward(float v, float target, float step) {
  v = v < target ? std::min(target, v + step) : std::max(target, v - step);
  return std::clamp(v, 0.0f, 1.0f);
}

// The attacker count, the rings and the squad icons share this filter, so they cover the same kind
// of unit.
bool LeaderOrSingle(const RActor& u) { return SideIter::Passes(u, SIF_LIVING | SIF_ACTIVE | SIF_GROUP_HEAD); }

// A flat ring of quads round a point, in the immediate batch.
void Ring(const Vec3& at, float radius, float width, uint32_t colour) {
  constexpr int kSegments = 24;
  Gfx::SetColour(colour);
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
    // The inner edge is the radius less the width, so a width equal to the radius closes the hole
    // and gives a filled disc, as the first marker pass does.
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
    // The mode is chosen again because drawing inside the pass may have left another matrix stack
    // selected.
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::PopMatrix();
  }
  // A copy would pop the technique and the matrix a second time.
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

// At 2 a second a full slide takes half a second, and a negative dt counts as no time.
void StepHudFades(HudFades& f, float dt, const FadeInputs& in) {
  const float step = 2.0f * std::max(dt, 0.0f);
  f.a = Toward(f.a, in.showHud ? 0.0f : 1.0f, step);
  // With the HUD off, a pointer in the top 74 units still brings this one in; the tutorial's hold
  // hides it in either case.
  f.b = Toward(f.b, (in.showHud || in.pointerY < 74.0f) && !in.tutorialHoldsTop ? 0.0f : 1.0f, step);
  // The same strip at the bottom: on a height of 720 the pointer has to be past 646. Without flag
  // 11 this one goes to hidden whatever the pointer does.
  f.c = Toward(f.c, (in.showHud || in.pointerY > in.screenHeight - 74.0f) && in.flag11 ? 0.0f : 1.0f, step);
  // Squares of the same values for an eased slide: 0.5 gives 0.25.
  f.a2 = f.a * f.a, f.b2 = f.b * f.b, f.c2 = f.c * f.c;
}

void UpdateHudFades(float pointerY, float screenHeight, bool tutorialHoldsTop) {
  HudFades& f = Fades();
  const RArena* arena = RArena::Get();
  // With no arena the fades and both switches keep their last values.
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
  // Half-second slots: 10.3 s falls in slot 20 and 10.6 s in slot 21, so calls within one slot
  // return early.
  const int now = int(realTime * 2.0);
  if (now == gLastCount) return false;
  gLastCount = now;
  // Emptied before the arena is looked up, so without an arena each unit reads as having no
  // attackers.
  gAttackers.clear();
  const RArena* arena = RArena::Get();
  if (!arena) return true;
  // Followers are filtered out, so a squad adds one through its leader; a target seen for the
  // first time starts from 0.
  for (const RActor* unit : arena->mField.List(0))
    if (LeaderOrSingle(*unit) && unit->mBrain && unit->mBrain->mTarget) ++gAttackers[unit->mBrain->mTarget];
  return true;
}

int AttackersOf(const RActor* unit) {
  // find is used instead of the index operator so that a query does not add an empty entry.
  const auto it = gAttackers.find(unit);
  return it == gAttackers.end() ? 0 : it->second;
}

// The bonuses add up: a large ground unit, attacked and hovered, gets 3 + 1 + 2 + 0.5 = 6.5, which
// the marker pass turns into a ring of radius 1.625.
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
  // The negated test also catches a distance that is not a number, which a plain d > 2 would let
  // through to the easing below.
  if (anchor.x < -1000.0f || !(d <= 2.0f)) {
    anchor = Vec3(target.x, target.y, target.z + 0.5f);
    return;
  }
  // Already there; going on would divide by zero.
  if (d <= 0.0f) return;
  // At distance 1 and dt 0.02 the step is 0.02 x 5.1 = 0.102. The constant 0.1 lets the anchor
  // arrive instead of closing an ever smaller share, and the minimum stops it from passing the
  // target.
  const float step = std::min(d, std::max(realDt, 0.0f) * (5.0f * d + 0.1f));
  anchor = Vec3(anchor.x + dx / d * step, anchor.y + dy / d * step, anchor.z + dz / d * step);
}

void UpdateDisplayAnchor(RActor* unit) {
  if (!unit || !unit->mVisual) return;
  // The motor's point; flyers have no second point of their own, so they
  // follow the same one.
  FollowAnchor(unit->mVisual->mDisplayAnchor, unit->Position(), unit->mEnemy, GameClock::FrameDelta());
}

AimPhases AimLinePhases(double effectTime, int32_t serial) {
  // floor, unlike a cast to int, keeps negative input in range: -0.25 gives 0.75. For serial 0 at
  // effect time 0.5 the phases are 0.5 and 0.8885.
  const auto frac = [](double x) { return float(x - std::floor(x)); };
  return {frac(effectTime * 3.0 + double(serial) * 31.717), frac(effectTime * 7.777 + double(serial) * 73.313)};
}

SquadIconLook SquadIconFor(bool large, bool sharesFocus, float eyeDistance) {
  SquadIconLook look;
  look.icon = large ? 559 : 556;
  // A distance that is not finite counts as 0 and shows the icon in full.
  const float d = std::isfinite(eyeDistance) ? eyeDistance : 0.0f;
  // At 60 units the share is 1 - 0.75 x 0.5 = 0.625, which gives alpha 159 in the focused squad
  // and 117 outside it.
  const float shown = 1.0f - 0.75f * std::clamp((d - 30.0f) / 60.0f, 0.0f, 1.0f);
  look.alpha = int(std::lround((sharesFocus ? 255.0f : 187.0f) * shown));
  // The alpha byte here is dropped by RenderUnitMarkers, which puts look.alpha in its place.
  look.colour = sharesFocus ? 0xFFFFFFFFu : 0xFF66AAFFu;
  return look;
}

bool ShowMarkers() {
  if (RArena::CurrentIndex() != 0) return false;
  // A focused unit is enough to start the passes; with icons off, the ring and aim line passes
  // then narrow down to that unit alone.
  return Fades().showIcons || RActor::GetFocused() != nullptr;
}

void RenderAimLine(const RActor& unit, const Vec3& right, const Vec3& up) {
  const RActor* target = unit.mBrain ? unit.mBrain->mTarget : nullptr;
  if (!target || !unit.mVisual || !target->mVisual) return;
  Vec3 from, to;
  unit.mVisual->GetDrawPosition(from);
  target->mVisual->GetDrawPosition(to);
  from.z += 1.0f, to.z += 1.0f;
  const Vec3 d(to.x - from.x, to.y - from.y, to.z - from.z);
  const float length = d.Length();
  // The direction is divided by this length, so very short lines go; the negated test and the
  // finite check also drop broken positions.
  if (!(length > 0.5f) || !std::isfinite(length)) return;
  // The line's width across the view: the camera's up axis, or its right
  // axis for a line that runs up the screen.
  const Vec3 along(d.x / length, d.y / length, d.z / length);
  // The cosine between the line and the camera's up axis; 0.7 is about 45 degrees. Widening a line
  // along its own direction would squash the dashes to slivers, so a steep line takes the right
  // axis.
  const float alongUp = along.x * up.x + along.y * up.y + along.z * up.z;
  const Vec3 across = std::fabs(alongUp) > 0.7f ? right : up;
  constexpr float kWidth = 0.2f;
  // The alpha byte is zero so that each use can OR in its own.
  constexpr uint32_t kPaleBlue = 0x00BBDDFFu;
  const Vec3 w(across.x * kWidth, across.y * kWidth, across.z * kWidth);
  // Dashes of 0.5 with gaps of 0.25 from the unit to its target.
  for (float t = 0.0f; t < length; t += 0.75f) {
    // The last dash is cut at the target: on a length of 1.6, dashes start at 0, 0.75 and 1.5, and
    // the third is only 0.1 long.
    const float e = std::min(t + 0.5f, length);
    // Half the width back, so that the dash lies centred on the line.
    const Vec3 a(from.x + along.x * t - w.x * 0.5f, from.y + along.y * t - w.y * 0.5f, from.z + along.z * t - w.z * 0.5f);
    Gfx::SetColour(0xFF000000u | kPaleBlue);
    IconQuad(1, a, Vec3(along.x * (e - t), along.y * (e - t), along.z * (e - t)), w);
  }
  // Two rings running toward the target, each faded by its own pulse.
  const AimPhases phases = AimLinePhases(GameClock::EffectTime(), unit.mSerial);
  for (const float p : {phases.first, phases.second}) {
    // The pulse is 0 at both ends and 1 halfway, so a ring is invisible when its phase wraps from
    // the target back to the unit. Halfway it is 1.6 across at full alpha.
    const float pulse = std::sin(3.14159265f * p);
    const uint32_t alpha = uint32_t(std::clamp(pulse, 0.0f, 1.0f) * 255.0f);
    const Vec3 at(from.x + d.x * p, from.y + d.y * p, from.z + d.z * p);
    IconBillboard(1, at, 0.8f + 0.8f * pulse, alpha << 24 | kPaleBlue);
  }
}

void RenderUnitMarkers() {
  if (!ShowMarkers()) return;
  const RArena* arena = RArena::Get();
  if (!arena) return;
  CountAttackers(GameClock::RealTime());
  const RActor* focused = RActor::GetFocused();
  const RActor* hovered = RActor::GetHovered();
  const auto marked = [&](const RActor& u) { return LeaderOrSingle(u) && (Fades().showIcons || &u == focused); };
  Vec3 right, up;
  CameraAxes(right, up);
  // The order does the layering, as the ring passes have no depth test: dark filled discs first,
  // aim lines over them, bright rims and attacker rings last.
  for (int pass = 0; pass < 3; ++pass) {
    // Only the middle pass, the aim lines from the icon sheet, hides behind
    // the scene; the rings are plain colour over everything.
    if (pass == 1) {
      // The pass lives inside this block, so its technique and matrix are popped before the next
      // ring pass pushes its own.
      IconPass icons(true);
      if (!icons.Ok()) return;
      Gfx::Begin(Gfx::GFX_QUADS);
      for (const RActor* unit : arena->mField.List(0))
        if (marked(*unit)) RenderAimLine(*unit, right, up);
      Gfx::End();
      continue;
    }
    OverlayPass overlay;
    if (!overlay.Ok()) return;
    Gfx::Disable(Gfx::GFX_DEPTH_TEST);
    Gfx::Begin(Gfx::GFX_QUADS);
    for (const RActor* unit : arena->mField.List(0)) {
      if (!marked(*unit)) continue;
      const bool enemy = unit->GetSide() == 2;
      const int attackers = AttackersOf(unit);
      const CritterClass* cls = unit->GetClass();
      const bool large = cls && (cls->mFlags & CF_LARGE);
      const float size = MarkerSize(unit->IsFlyingKind(), attackers > 0, large, unit == focused, unit == hovered);
      Vec3 at = unit->Position();
      // Taken from the ground and not from the unit, so a flyer's ring lies on the terrain beneath
      // it.
      at.z = arena->GroundHeightAt(at) + 0.05f;
      const uint32_t colour = pass == 0 ? (enemy ? 0xAA441100u : 0xAA192A44u) : (enemy ? 0xFFFF4411u : 0xFF66AAFFu);
      Ring(at, 0.25f * size, pass == 0 ? 0.25f * size : 0.06f * size, colour);
      // The count of attackers: one small ring each, outside the marker.
      if (pass == 2)
        for (int k = 0; k < std::min(attackers, 6); ++k)
          Ring(at, 0.25f * size + 0.15f * float(k + 1), 0.05f, 0xFFFFDD44u);
    }
    Gfx::End();
    // OverlayPass does not restore the depth test, so it is switched back on here.
    Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  }
  // The status icons over the units, followers' roles among them.
  for (const RActor* unit : arena->mField.List(0))
    if (unit->IsAlive() && unit->IsActive()) DrawStatusIcon(unit);
  // The squad icons of the player's side at their display anchors.
  IconPass icons(false);
  if (!icons.Ok()) return;
  const Vec3 eye = TacticalInput::Get().mEye;
  const int focusSquad = focused ? focused->GetSquad() : -2;
  Gfx::Begin(Gfx::GFX_QUADS);
  for (const RActor* unit : arena->mField.List(0)) {
    if (unit->mEnemy || !LeaderOrSingle(*unit) || !unit->mVisual) continue;
    const Vec3& anchor = unit->mVisual->mDisplayAnchor;
    // An anchor that has not been placed yet, by the same limit as in FollowAnchor, has no icon to
    // show.
    if (anchor.x < -1000.0f) continue;
    const CritterClass* cls = unit->GetClass();
    const Vec3 at(anchor.x, anchor.y, anchor.z + unit->mVisual->MarkerHeight());
    const float distance = Vec3(at.x - eye.x, at.y - eye.y, at.z - eye.z).Length();
    const SquadIconLook look = SquadIconFor(cls && (cls->mFlags & CF_LARGE), unit->GetSquad() == focusSquad, distance);
    IconBillboard(look.icon, at, 1.5f, uint32_t(look.alpha) << 24 | (look.colour & 0xFFFFFFu));
  }
  Gfx::End();
}

// Input and formation are brought up to date first and drawn second, so the order's destination
// and facing follow the cursor even while the markers are hidden.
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
    // A shorter drag leaves the shared direction alone, so a plain click keeps the last facing: a
    // drag of (1, 1) is 1.41 long and changes nothing.
    if (drag.Length() > 2.0f) RBattlefield::sAttackDirection = drag;
  } else {
    preview.start = ground;
  }
  input.mOrderDestination = preview.start;
  input.mOrderFacing = RBattlefield::sAttackDirection;
  // The right button cancels the preview, and a left button held down counts only as part of an
  // order drag.
  const bool orderOn = !(buttons & MOUSE_RIGHT) && (!(buttons & MOUSE_LEFT) || input.mOrderDrag);
  if (IsSelectClick(RActor::GetHovered(), RActor::GetFocused()) || !orderOn || members.empty()) {
    preview.placed = false;
  } else {
    // The outcome is read from the input's placement flag right after this call, and the members'
    // brains supply the destinations drawn below.
    PlaceFormation(preview.start, RBattlefield::sAttackDirection, members, false);
    preview.placed = input.mPlacementFound;
  }
  if (!ShowMarkers() || members.empty()) return;
  const RActor* leader = members.front();
  // A block of its own, so the overlay technique is gone before the icon pass starts.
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
  IconPass icons(false);
  if (!icons.Ok()) return;
  Gfx::Begin(Gfx::GFX_QUADS);
  for (const RActor* unit : members)
    if (unit->mBrain) {
      // A copy: the height set next is for drawing and must not alter the unit's destination.
      Vec3 at = unit->mBrain->mDestination;
      at.z = arena->GroundHeightAt(at) + 0.1f;
      IconFlat(icon, at, 1.5f, 0x88FFFFFFu);
    }
  Gfx::End();
}

}  // namespace BattleOverlays
