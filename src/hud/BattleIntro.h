#pragma once
// The battle intro over the scene: the two sides slide in from the left and
// the right with their names and threat values, "VS" punches in between
// them, and the title card with the place, the date and the mission notes
// sits at the bottom; it falls away during the first second of the fight.
// Also the threat numbers the intro, the balance arc and the world map use.

#include <cstdint>
#include <string>

#include "strategy/difficulty/Difficulty.h"
#include "worldmap/EncounterSetup.h"

// The intro's clocks: A the seconds the battle has spent before the fight
// (its states 0 and 1), B in the fight, C after it.
struct IntroClock {
  float a = 0, b = 0, c = 0;
};
// The battle clock's three phase timers.
IntroClock BattleIntroClock();
// The intro's strength 0..1: in after a quarter second of A, out over the
// first second of B.
float BattleIntroFade(const IntroClock& clock);
// Set while the intro is drawn this frame; the battle view reads it.
extern bool gBattleIntroShowing;

// ThreatScale, the expected threat of encounter slot a, is the
// difficulty's (strategy/difficulty/Difficulty.h).
// Side 1 (the player): 100 while the campaign's encounter count is negative,
// else ThreatScale of it. Side 2: 125 without an encounter, else the
// encounter's threat.
int ThreatValue(int side);
// The threat an encounter is given on the map (SiteThreat) comes from the
// world map's encounter set-up, included above.
// The place's title and the mission's notes for the arena's encounter s.
std::string BattleSiteTitle(int s);
std::string BattleSiteNotes(int s);
// The enemy side's faction row: the encounter's faction, else the first enemy
// unit's creature class's (0 for a crew member), else the creatures' row.
int EnemyFaction();

// The whole intro for this frame.
void BattleIntro();
void BattleTitleCard(float drop, uint32_t fade, uint32_t white);
void DrawIntroSide(int side, int faction, float s1, float s2, float drop, float v, uint32_t fade, uint32_t white);
void DrawThreatText(int value, uint32_t colour, float cx, float cy);
void DrawVersus(uint32_t white, float b, float drop, float v);
