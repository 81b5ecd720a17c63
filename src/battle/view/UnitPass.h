#pragma once
// The arena scene's unit pass: the ground marks of every leader or single
// unit on the field, the weapon-effect pass that draws the decals they queued,
// then every leader or single unit, while debug option 50 is on. The scene
// sets DesatTintNormal before it and DesatTintAfterUnits after it
// (UnitRenderOps.h).

class RActor;

struct UnitPassOptions {
  // The unit the unit view shows; while set only it is drawn.
  RActor* unitViewUnit = nullptr;
};

void DrawBattleUnits(const UnitPassOptions& options = {});
