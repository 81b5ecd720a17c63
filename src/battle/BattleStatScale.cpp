/*
 * Passes a battle number through one optional process-wide hook, unchanged while it is null.
 */
#include "battle/BattleStatScale.h"

BattleStatScaleHook& StatScaleHook() {
  static BattleStatScaleHook hook = nullptr;
  return hook;
}

float ScaleBattleStat(float value, int stat, int side) {
  const BattleStatScaleHook hook = StatScaleHook();
  return hook ? hook(value, stat, side) : value;
}
