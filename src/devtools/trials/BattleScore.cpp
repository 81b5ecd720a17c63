/*
 * Scores the current battle by the strength each side has left, and rates an encounter's threat
 * against the value ThreatScale gives for its index.
 */
#include "devtools/trials/BattleScore.h"

#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "strategy/difficulty/Difficulty.h"

namespace BattleScore {

float SideStrength(int side) { return BattleSideStrength(side); }

float Balance() { return SideStrength(1) + 1.0f - SideStrength(2); }

float EncThreatRatio(int encounter) {
  const EncImp* e = EncTable::Get().At(encounter);
  if (!e) return 0.0f;
  const float expected = ThreatScale(static_cast<float>(encounter));
  // An expected threat of 0 yields 0 instead of a division by zero.
  return expected != 0.0f ? e->mThreat / expected : 0.0f;
}

}  // namespace BattleScore
