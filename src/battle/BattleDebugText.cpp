// The battle's line of the developer menu.

#include <cstdio>

#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"

namespace {
int LivingUnits(int side) {
  int n = 0;
  SideIter it;
  it.Begin(SIF_LIVING, side);
  while (it.Next()) ++n;
  return n;
}
}  // namespace

// Gives an empty string without an arena; a state of -1 means the arena has no battle.
std::string BattleDebugText() {
  const RArena* arena = RArena::Get();
  if (!arena) return std::string();
  char line[96];
  // snprintf cuts a longer line at 95 characters and still ends it with a null.
  std::snprintf(line, sizeof line, "\nBattle: Enc %d  State %d  Units %d v %d\n", arena->mEncounterIndex,
                arena->mBattle ? arena->mBattle->mState : -1, LivingUnits(1), LivingUnits(2));
  return line;
}
