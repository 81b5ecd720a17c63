#include "devtools/trials/RankRating.h"

#include <algorithm>

#include "battle/RBattlefield.h"

float RankBattleRating() {
  const float r1 = BattleSideDamageRatio(1), r2 = BattleSideDamageRatio(2);
  const float rating = (r2 - r1) * 0.5f / 0.75f + 0.5f;
  // What is no number rates as an even exchange.
  if (!(rating == rating)) return 0.5f;
  return std::clamp(rating, 0.0f, 1.0f);
}
