#include "battle/view/ArenaScenery.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "battle/view/StructureDraw.h"
#include "core/tweaks/TweakVal.h"

namespace ArenaScenery {

Vec3 RowPosition(const Vec3& centre, int i) { return Vec3(centre.x + 10.0f * float(i), centre.y + 15.0f, centre.z); }

bool StructuresShown() {
  static TweakToggleRec structures("arena.Structures", -1, 0);
  return structures.IsOn();
}

void RenderStructureRow() {
  const Vec3 centre = CityRing::Centre();
  const float angle = float(std::fmod(GameClock::EffectTime() * 90.0, 360.0)) + 180.0f;
  for (int i = 0; i < kRowLength; ++i)
    DrawStructureModel(kFirstRowKind + i, RowPosition(centre, i), 4.0f, angle, 0.0f, 2.0f, false);
}

}  // namespace ArenaScenery
