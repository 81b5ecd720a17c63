#pragma once
// The arena scene's unit pass: the ground marks of every leader or single
// unit on the field, the weapon-effect pass that draws the decals they queued,
// then every leader or single unit with its display anchor following it,
// while debug option 50 is on. The scene
// sets DesatTintNormal before it and DesatTintAfterUnits after it
// (UnitRenderOps.h).

class RActor;

struct UnitPassOptions {
  // The unit the unit view shows; while set only it is drawn. Unset, the
  // pass takes UnitView().selected.
  RActor* unitViewUnit = nullptr;
};

// What the interface's 3D unit view shows of arena 1: its selected unit in
// solo mode (drawn alone, turning), the unit under the pointer and the
// selected unit (both highlighted). The unit view sets them only while it
// renders the scan arena; otherwise they stay null and the battle is drawn
// whole.
struct UnitViewUnits {
  RActor* selected = nullptr;
  RActor* hovered = nullptr;
  RActor* second = nullptr;
};
UnitViewUnits& UnitView();

void DrawBattleUnits(const UnitPassOptions& options = {});
