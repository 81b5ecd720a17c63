#pragma once
// The four difficulty levels and every number that depends on the current
// one. The level belongs to CPlayer and is read on every call.

#include <utility>

int DifficultyCount();    // 4
int DefaultDifficulty();  // 1, Normal
// The current level; the default while no player state is installed.
int CurrentDifficulty();
const char* DifficultyName(int level);         // "" outside 0..3
const char* DifficultyDescription(int level);  // "" outside 0..3
const char* CurrentDifficultyName();
bool DifficultyIsExtreme();
// Cost scale of cost kind n: research cost (0) and production time (3) grow
// with the level; other kinds are 1.
float DifficultyFactor(int kind);
// threat slope x x + the threat offset lerped by the campaign's progress.
float DifficultyThreatCurve(float x);
// The expected threat of encounter slot a: (1 - a / 199) x 100 + a / 199 x 2100.
float ThreatScale(float a);
int DifficultyThreatThreshold(bool hasEncounter, bool siteFlag);
float DifficultyRageFactor();
float DifficultyMoraleBase();
std::pair<float, float> DifficultyNemesisTarget();
std::pair<float, float> DifficultyNemesisBounds();
