#pragma once
// The rating of a battle from the damage both sides took: 0.5 an even
// exchange, 1 a clear win of side 1, 0 a clear loss. The rank, threat
// balance and utility trials rate their battles by it.

// (r2 - r1) x 0.5 / 0.75 + 0.5 held in [0, 1], r1 and r2 the damage ratios
// of sides 1 and 2; what is no number rates 0.5.
float RankBattleRating(float r1, float r2);
// The same from the current battle's sides.
float RankBattleRating();
