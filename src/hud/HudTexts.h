#pragma once
// Small routines the HUD's parts share: colour and value steps, the capped
// screen width and the vocabulary of combat actions and damage types.

#include <cstdint>
#include <string>

// c with its alpha scaled by x (0..1).
uint32_t ArgbWithAlpha(uint32_t c, float x);
// Moves v toward target by step, landing on it rather than passing it.
void ApproachValue(float& v, float target, float step);
// Steep near the two ends, flat 0.5 between.
float EdgeCurve(float x);
// The screen width capped to 4:3.
float CappedWidth();

// Ids 0..17; "" outside.
const char* CombatActionName(int id);
// Ids 0..15; "" outside (the display toggles have no description).
const char* CombatActionText(int id);
// The tooltip text of a combat action.
std::string CombatActionTip(int id);
// Types 0..5; "" outside.
const char* DamageTypeText(int type);
// ETA classes 0..3: "Distant Future", "Near Future", "Soon", "Imminent" (3
// the nearest); "" outside.
const char* EtaPhrase(int etaClass);
