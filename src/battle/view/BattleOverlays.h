#pragma once
// What the battle draws over and round its units: the HUD bars' slide-in
// fades, the rings under units with their attacker counts, the order
// preview's walkable boundary, the hit flashes, and the developer overlays
// of the map. The arena scene calls the passes in its fixed order.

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

// Whether the markers show: arena 0, Show Icons or a focused unit.
bool ShowMarkers();
void RenderUnitMarkers();
void RenderOrderPreview();
void RenderHitFlashes();
void RenderMapDebug();
void RenderClosing();

}  // namespace BattleOverlays
