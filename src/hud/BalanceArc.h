#pragma once
// The battle's balance arc: a curved band along the top edge whose green
// part is the player's share of both sides' remaining strength, with a
// marker that glides to the share on a spring.

#include <cstdint>

// The fill's two colours: the player's share and the rest.
inline constexpr uint32_t kBalanceGreen = 0xFF66FF00u;
inline constexpr uint32_t kBalanceRed = 0xFFFF3300u;

// One spring step of the marker: it moves toward the target and settles,
// held to -1..1 (where it stops dead).
void SpringTo(float& value, float& velocity, float target, float dt);
// The player's share of P / (P + E) with both strengths given; 0.5 when the
// sum is not positive.
float BalanceShare(float player, float enemy);
// A side's strength for the arc: its remaining strength x (100 + its threat).
float BalanceSideStrength(int side);
// The displayed share after a frame of dt: set at once while nothing has
// been shown (a negative value), else sprung toward the share.
float StepBalance(float& shown, float& velocity, float share, float dt);
// With the shown share below a fifth after the battle's first 5 s, the
// player's first living crew leader calls for help on the battle's shared
// voice, once a battle (the voice's switch for it is re-armed at start).
void CallOutTrouble(float shown);
// Every frame of the battle layer with its slide fraction f and the arc's
// width b (the capped screen width).
void DrawBalanceArc(float f, float b, float topRetraction);
