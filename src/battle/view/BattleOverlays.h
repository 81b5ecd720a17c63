#pragma once
// What the battle draws over and round its units: the HUD bars' slide-in
// fades, the rings under units with their attacker counts, aim lines,
// status and squad icons, the order preview, the hit flashes, the unit
// view's highlights, and the developer overlays of the map. The arena scene
// calls the passes in its fixed order.

#include <cstdint>
#include <unordered_map>

#include "core/math/Vec3.h"

class RActor;

namespace BattleOverlays {

// 0 shown, 1 hidden; each moves at 2 a second of real frame time.
struct HudFades {
  float a = 1.0f, b = 1.0f, c = 1.0f;
  float a2 = 1.0f, b2 = 1.0f, c2 = 1.0f;
  bool showHud = false, showIcons = false;
};
HudFades& Fades();
// What the fades follow this frame.
struct FadeInputs {
  bool showHud = false;
  float pointerY = 0.0f;
  float screenHeight = 720.0f;
  bool tutorialHoldsTop = false;
  bool flag11 = false;
};
void StepHudFades(HudFades& f, float dt, const FadeInputs& in);
// Once per rendered frame, from the battlefield's action slots.
void UpdateHudFades(float pointerY, float screenHeight, bool tutorialHoldsTop);

// How many units target each living leader or single unit; counted at most
// twice a second of real time. True when it counted.
bool CountAttackers(double realTime);
int AttackersOf(const RActor* unit);

// The marker ring's size.
float MarkerSize(bool flying, bool attacked, bool bodyFlag16, bool focused, bool hovered);

// A display anchor following its target: enemies take it directly; an
// unset anchor (x below -1000) or one more than 2 away jumps there (z +
// 0.5); otherwise it closes by min(distance, dt x (5 x distance + 0.1)).
void FollowAnchor(Vec3& anchor, const Vec3& target, bool enemy, float realDt);

// The display anchor of one unit, once a frame after its drawing: the
// motor's point for enemies, else followed as FollowAnchor says.
void UpdateDisplayAnchor(RActor* unit);

// The aim line's two ring phases in 0..1: effect time x 3 and x 7.777,
// offset per unit by its serial x 31.717 and x 73.313.
struct AimPhases {
  float first, second;
};
AimPhases AimLinePhases(double effectTime, int32_t serial);

// The squad icon of a unit of the player's side: 559 for a large kind,
// else 556; fully shown within 30 units of the eye, fading to a quarter at
// 90; brighter when it shares the focused unit's squad.
struct SquadIconLook {
  int icon;
  int alpha;
  uint32_t colour;  // opaque
};
SquadIconLook SquadIconFor(bool large, bool sharesFocus, float eyeDistance);

// The hit flash of flash timer f: size (0.2 f^2 + 1) x s (s 4 for large
// classes, else 2), raised 1 (flyers) or 2, a quarter of the size toward
// the camera, strength 0.5 f.
struct HitFlashLook {
  float size, lift, towardCamera, strength;
};
HitFlashLook HitFlashFor(float f, bool large, bool flying);
// The timers' countdown over the game step: f by 6 dt, g by 1.5 dt, never
// below 0.
void StepHitFlashes(float& f, float& g, float dt);

// Whether the markers show: arena 0, Show Icons or a focused unit.
bool ShowMarkers();
void RenderUnitMarkers();
// The aim line of a unit with a target, inside an icon pass's quad batch.
void RenderAimLine(const RActor& unit, const Vec3& right, const Vec3& up);
void RenderOrderPreview();
void RenderHitFlashes();
// In arena 1 while the unit view has no selected unit: a red glow round the
// view's hovered unit and a purple one round its second unit.
void RenderViewHighlights();
void RenderGlow(const RActor& unit, float size, uint32_t colour, int layers);
// The developer lines: off while debug option 35 is 1 (its default) and
// drawn only at speed level 1.
bool MapDebugShown(int debugLinesOption, int speedLevel);
void RenderMapDebug();
// One unit's developer lines into the open line batch: to its target and
// to its destination, then its motor's debug hook.
void DrawActorDebugLines(RActor& unit);
void RenderClosing();

}  // namespace BattleOverlays
