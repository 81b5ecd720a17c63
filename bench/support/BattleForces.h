// The squad and the raiders that the battle benchmarks set against each
// other: four crew with the starting weapons, four raider groups.
#pragma once

#include <vector>

#include "battle/CritterClass.h"
#include "support/HeadlessBattle.h"

namespace benchforces {

inline const std::vector<testsupport::BattleGroup> kCrewSide = {{CritterClass::kCrew, -1, "Rifle"},
                                                                {CritterClass::kCrew, -1, "Rifle"},
                                                                {CritterClass::kCrew, -1, "Shotgun"},
                                                                {CritterClass::kCrew, -1, "Grenade Launcher"}};
inline const std::vector<testsupport::BattleGroup> kRaiders = {{5, 0}, {5, 1}, {5, 1}, {5, 2}};

}  // namespace benchforces
