#pragma once
// Units onto the battlefield: one unit for a side, a class and a unit row;
// groups of one (turrets and fortifications) or of a leader with two
// followers; whole groups into the current battlefield; and the player's
// side from the squad slots and the base's drone and creature slots; and
// each unit's set-up when the battle places it.

#include <vector>

#include "core/math/Vec3.h"

class CUnit;
class RActor;

// Side 1 is the player's, side 2 the enemy's. A flight item (>= 0) makes
// the unit a flyer whatever its class says. The unit is not yet on the
// battlefield.
RActor* SpawnActor(CUnit* crew, int side, int classIndex, int unitIndex, int flightItem);
// Empties the group and fills it: one unit for classes 34 and 35, else a
// leader (index 0) and two followers, linked both ways.
std::vector<RActor*>& MakeActorGroup(std::vector<RActor*>& group, CUnit* crew, int side, int classIndex,
                                     int unitIndex, int flightItem);
// Count groups with the blank crew unit and no flight item.
void SpawnActorGroups(int count, int side, int classIndex, int unitIndex);
// A spawned unit put on the field for its battle: its motor at p, its
// visual's home there, its order point, its variation byte (the low byte of
// the placement count), its brain's first state (engage, or idle in the air
// for flyers) with a timer of 10 s so that the first think chooses at once,
// and its stats, weapons and armour.
void PlaceForBattle(RActor& unit, const Vec3& p, const Vec3& orderPoint, int placed);
// The one crew record every creature points at; it reads as no crew.
CUnit* BlankCrewUnit();
// The deployable crew of squad slots 78..89, each leading a group of three,
// then the drones and creatures of base slots 90..93.
void SpawnPlayerSide();
// A scene kind (0 "CityDay", 1 "SkyDawn", 2 "CityNight", 3 "CityDynamic",
// 4 "Orbit") takes effect: for now only the environment map is drawn again.
void ApplySceneEnvironment(int kind);
