#pragma once
// How much fighting strength a side of the current battle has left, and
// the balance of the battle between the two sides.

namespace BattleScore {
// 0..1 over the side's leaders and single units on the field:
// h (a + h) / (H (H + A)), H and A the maximum health and armour of all, h
// and a the health and armour of the living; 0 when H is 0.
float SideStrength(int side);
// 0..2: SideStrength(1) + 1 - SideStrength(2); 1 is an even battle.
float Balance();
// The encounter's threat over the threat expected of its slot; 0 for an
// index that is no encounter.
float EncThreatRatio(int encounter);
}  // namespace BattleScore
