#pragma once
// The opening of a tactical battle: an encounter's location put into the
// current arena (its map generated into the arena's cell grid, the
// battlefield prepared and begun, the encounter announced to the story
// script), the weapon picks and tints drawn from the location's seed, and
// an encounter's unit list turned into groups of one side.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

class EncImp;
struct GenCtx;

// The battle's weapon picks: entry k (0..9) the primary weapon of critter
// weapon kind k, 10 + k its alternative (-1 none); tint k the colour of kind k.
struct BattleWeaponPicks {
  static constexpr int kKinds = 10;
  int32_t mItems[2 * kKinds];
  uint32_t mTints[kKinds];
  static BattleWeaponPicks& Get();
};

// The settings (a GenCtx with its MapConfig) and the encounter index, -1 none.
void StartEncounter(const GenCtx& settings, int index);
// The picks and tints from the gameplay stream seeded with the seed.
void StartEncounterBattle(uint32_t seed);
// Every unit entry of the encounter, in order, as its groups of the side.
void SpawnEncounter(int side, const EncImp* encounter);
// The current arena's preset fog colour with the alpha given, as the screen
// fades take it (the battle fades in to it at alpha 0).
uint32_t ArenaFogArgb(float alpha);

