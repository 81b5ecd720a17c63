#pragma once
// The small routines auto-play decides and acts through: its own random
// stream, the free squad and auxiliary slots, counts of what the base
// holds, the forced preparation of a step, the encounter tests and the
// progress measures.

#include <cstdint>

class CUnit;

// floor(n x u), u the next float of auto-play's own stream (seeded 5489 on
// first use, reseeded only by SeedAutoRandom); 0 for n below 1, and never n.
int AutoRandomIndex(int n);
// A seeded run (--seed) starts the stream from its seed.
void SeedAutoRandom(uint32_t seed);

// The first unlocked empty slot of 78..89 (squad) or 90..93 (auxiliary), else -1.
int FreeSquadSlot();
int FreeAuxSlot();
// Awake with no change of state under way, and neither dead nor wounded.
bool IsIdleFit(const CUnit& crew);
// Slot ids in [first, end) whose installed item is code (-1 counts empty ones).
int CountInModules(int code, int first, int end);
int CountInAux(int item);
int CountInCrewSlots(int item);
void ClearSquad();
// A drone or creature in stock, from a random start in tech-list order; -1 none.
int PickAuxItem();

// Research finished, modules built (with the build flag) and lander upgrades fitted.
void PrepareForcedStep();
void AutoBuildModules();
void AutoFillLanderUpgrades();

// Encounter tests over the installed encounter table; the cell is the one of
// the encounter's site (0x80 shown, 0x20 within the lander's reach).
bool EncounterSiteReady(int32_t encounter);
bool EncounterOutOfRange(int32_t encounter);
bool EncounterPending(int32_t encounter);
// The ready encounter of the smallest index, -1 none.
int32_t FirstReadyEncounter();

// completion = finished encounters / 200; time = whole days / campaign days.
void ProgressMeter(float& completion, float& time, int campaignDays);
constexpr int kCampaignDays = 3284;
constexpr int kCampaignEncounters = 200;

// The squad size for a ship tier 0..3: 6, 6, 8, 12.
int SquadSizeForTier(int tier);
