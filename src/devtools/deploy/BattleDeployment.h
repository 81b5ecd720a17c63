#pragma once
// The units of a (re)starting battle onto the map: the sides filled from the
// encounter, or by a running trial through its populate hook, then every
// unit placed at its side's spawn points, faced, given its goal and reset
// for the fight. RBattlefield::Begin calls it for every battle it begins on
// a location.

#include <cstdint>

#include "core/math/Vec3.h"

class RActor;

// The trial framework's hook: while set, deployment calls it instead of
// filling the sides from the encounter.
using BattlePopulateHook = void (*)();
BattlePopulateHook& PopulateHook();

void DeployBattleUnits();

// The unit's first facing: away from its own main point, partly towards the
// other side's, by two draws of the gameplay stream.
void FaceUnitToBattle(Vec3& direction, const RActor& unit);

// Where unit serial n stands: the index of its spawn point among k (the
// middle one for a block unit; 0 when the side has no point) and its offset
// from it, column n mod 6 by 1.1 along x, row n div 6 by 0.1 x row + row
// mod 3 along y.
int DeploySpawnIndex(int32_t serial, int count, bool block);
Vec3 DeployBlockOffset(int32_t serial);
