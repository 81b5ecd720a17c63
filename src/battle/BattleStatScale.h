#pragma once
// A developer's scale on six of a battle unit's numbers, by side: maximum
// health, evasion, skill with a weapon, armour durability, shield strength
// and the damage of its attacks. A trial that measures how a number moves
// the battles installs the hook while it runs; without it every number is
// as the unit's resolution gives it.

enum BattleScaledStat : int {
  BSS_HP = 0,
  BSS_EVADE = 1,
  BSS_WEAPONSKILL = 2,
  BSS_ARMORHP = 3,
  BSS_SHIELDS = 4,
  BSS_DAMAGE = 5,
  BSS_COUNT = 6
};

// value of stat for a unit of side (1 the player's, 2 the enemy's).
using BattleStatScaleHook = float (*)(float value, int stat, int side);
BattleStatScaleHook& StatScaleHook();
// The hook's answer, or the value unchanged when no hook is installed.
float ScaleBattleStat(float value, int stat, int side);
