/*
 * Draws the turning city at a given point: a hub, then an inner ring of six module slots and an
 * outer ring of twelve. Render runs once per pass, with pass 0 drawing the hub models and pass 1
 * the dome, and one angle turns everything together. The player's module slots decide what each
 * ring holds, and drawing also sets a progress flag and places the mounts.
 */
#include "battle/view/FloatingBase.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "battle/RArena.h"
#include "battle/view/CutsceneHooks.h"
#include "battle/view/StructureDraw.h"
#include "core/tweaks/TweakVal.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"

namespace FloatingBase {

namespace {

constexpr float kScale = 3.0f;
// The hub's opaque models and its glass dome.
constexpr int kHub[] = {47, 48, 49, 52, 54};
constexpr int kDome = 45;
// The outer ring's wall and struts.
constexpr int kOuterRing[] = {53, 50};
constexpr int kInnerSlots = 6;
constexpr int kLastOuterSlot = 17;
// The progress flag of a base whose inner ring is full.
constexpr int kInnerRingFullFlag = 14;

// The slot's module kind and strength, -1 for an empty slot.
int SlotModule(int slot, float& strength) {
  // An empty slot leaves strength as the caller set it.
  const int kind = BaseModuleModelKind(slot, nullptr);
  if (kind >= 0) strength = ModuleStrength(CPlayer::Get().mModules[slot]);
  return kind;
}

void DrawRing(int pass, const Vec3& city, float a, int first, int last, float step, float offset) {
  for (int slot = first; slot <= last; ++slot) {
    float strength = 1.0f;
    const int kind = SlotModule(slot, strength);
    // The angle counts from the ring's first slot: in the outer ring, slot 8 stands at a + 30 * (8
    // - 6), 60 degrees on.
    if (kind >= 0) DrawModule(pass, kind, city, kScale, a + step * float(slot - first), offset, strength);
  }
}

}  // namespace

bool Shown() {
  static TweakToggleRec city("arena.City", -1, 1);
  const RArena* arena = RArena::Get();
  return arena && city.IsOn() && arena->mGenCtx.City && CPlayer::Get().IsFlag12();
}

// One turn takes 180 units of t. The remainder is taken in double, so a long-running clock loses
// no precision when narrowed to float.
float Angle(double t) { return float(std::fmod(t * 2.0, 360.0)) + 180.0f; }

float ModuleStrength(const RModule& module) {
  return ModuleDrawProgress(1.0f, module.mDone ? module.mStepProgress : module.mProgress);
}

void DrawModule(int pass, int model, const Vec3& position, float scale, float angle, float height, float strength) {
  CityRing::ModulePart parts[CityRing::kMaxModuleParts];
  const int n = CityRing::ModuleParts(pass, model, scale, height, strength, parts);
  for (int i = 0; i < n; ++i)
    DrawStructureModel(parts[i].model, position, parts[i].scale, angle, parts[i].offset, parts[i].strength,
                       parts[i].hideModel);
}

void Render(int pass, const Vec3& cityPoint) {
  // Leaving here also skips the flag and the mounts below.
  if (!Gfx::GetEffect() || !D3DDevice) return;
  float a = Angle(GameClock::EffectTime());
  // A cutscene may turn the base and move it (the drawing matrix).
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  // The push comes before the cutscene's call, so the pop at the end undoes whatever it did to the
  // world matrix.
  Gfx::PushMatrix();
  CutsceneAdjustStructureAngle(a);
  StructureDrawSettings& settings = GetStructureDrawSettings();
  // The settings are shared, so the caller's override is kept and put back after the last draw.
  const char* technique = settings.techniqueOverride;
  if (pass == 1) settings.techniqueOverride = "RenderStructureAlpha";
  if (pass == 0)
    for (int kind : kHub) DrawStructureModel(kind, cityPoint, kScale, a, 0.0f, 2.0f, false);
  else
    DrawStructureModel(kDome, cityPoint, kScale, a, 0.0f, 2.0f, false);

  bool innerFull = true;
  for (int slot = 0; slot < kInnerSlots; ++slot) {
    float strength = 1.0f;
    if (SlotModule(slot, strength) < 0) innerFull = false;
  }
  // Set once, when slots 0 to 5 are all taken; emptying a slot later does not clear it here.
  if (innerFull && !CPlayer::Get().IsFlag(kInnerRingFullFlag)) CPlayer::Get().SetFlag(kInnerRingFullFlag);
  DrawRing(pass, cityPoint, a, 0, kInnerSlots - 1, 60.0f, kInnerOffset);

  static TweakToggleRec ring1("arena.Ring1", -1, 0);
  // The outer ring appears when the toggle is on or any of slots 6 to 17 is taken; the search
  // stops at the first one found.
  bool outer = ring1.IsOn();
  for (int slot = kInnerSlots; slot <= kLastOuterSlot && !outer; ++slot) {
    float strength = 1.0f;
    outer = SlotModule(slot, strength) >= 0;
  }
  if (outer) {
    if (pass == 0)
      for (int kind : kOuterRing) DrawStructureModel(kind, cityPoint, kScale, a, 0.0f, 2.0f, false);
    DrawRing(pass, cityPoint, a, kInnerSlots, kLastOuterSlot, 30.0f, kOuterOffset);
  }
  settings.techniqueOverride = technique;
  Gfx::PopMatrix();
  // Done in one pass only, after the pop, so outside the cutscene's matrix.
  if (pass == 0) CityRing::Get().PlaceMounts();
}

}  // namespace FloatingBase
