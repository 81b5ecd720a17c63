#include "devtools/trials/RankRating.h"

#include <algorithm>

#include "battle/RBattlefield.h"

float RankBattleRating(float r1, float r2) {
  const float rating = (r2 - r1) * 0.5f / 0.75f + 0.5f;
  // What is no number rates as an even exchange.
  if (!(rating == rating)) return 0.5f;
  return std::clamp(rating, 0.0f, 1.0f);
}

float RankBattleRating() { return RankBattleRating(BattleSideDamageRatio(1), BattleSideDamageRatio(2)); }
