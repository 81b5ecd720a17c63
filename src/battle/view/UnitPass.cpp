#include "battle/view/UnitPass.h"

#include "effects/queue/FXQueue.h"

#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/view/BattleOverlays.h"
#include "battle/view/UnitDraw.h"
#include "battle/view/UnitMarks.h"
#include "battle/view/UnitRenderOps.h"
#include "core/data/DebugOpts.h"

namespace {

template <typename F>
void ForEachDrawn(const UnitPassOptions& options, int flags, F f) {
  if (options.unitViewUnit) {
    f(options.unitViewUnit);
    return;
  }
  SideIter it;
  it.Begin(flags, 0);
  while (RActor* unit = it.Next()) f(unit);
}

}  // namespace

UnitViewUnits& UnitView() {
  static UnitViewUnits units;
  return units;
}

void DrawBattleUnits(const UnitPassOptions& given) {
  if (DebugOptValue(DBG_RENDER_ACTORS) != 1) return;
  UnitPassOptions options = given;
  // The unit view sets UnitView().selected while it renders in solo mode.
  if (!options.unitViewUnit) options.unitViewUnit = UnitView().selected;
  // The dead keep their marks too, so that a fallen unit's shadow fades out
  // over the 4 to 8 seconds after its death.
  ForEachDrawn(options, SIF_ACTIVE | SIF_GROUP_HEAD, [](RActor* unit) { DrawActorGroundMarks(unit); });
  // The decals the ground marks queued (in the unit view's solo mode only
  // those of the unit shown) and the sprite particles, between the ground
  // marks and the units. The weapon shots wait for the closing pass, which
  // draws arena 0's and none while the unit view shows a unit alone.
  RenderWeaponFX();
  ActorDrawOptions draw;
  draw.inUnitView = options.unitViewUnit != nullptr;
  ForEachDrawn(options, SIF_ACTIVE | SIF_GROUP_HEAD, [&](RActor* unit) {
    DrawActor(unit, draw);
    if (RActor::GetFocused() == unit) OnFocusedActorDrawn(unit);
    BattleOverlays::UpdateDisplayAnchor(unit);
  });
}
