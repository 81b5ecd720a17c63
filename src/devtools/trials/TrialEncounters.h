#pragma once
// What the encounter trials share to fight one encounter of the campaign
// outside the campaign: the campaign triggers silenced, a prepared
// play-test save loaded, the battle request built, sample lists of
// encounters picked, and the start command every encounter trial is begun
// with. A trial that loads saves replaces the campaign in memory: the start
// command holds the player's game in a file of its own first
// ("Save\Trials\Held.sav", no save slot), and however the trial ends that
// game is loaded back; the play-test and chapter saves are only read.

#include <cstdint>
#include <string>
#include <vector>

class TrialMgr;

// Encounter indices 0, 1, ..., 202.
std::vector<int32_t> AllEncounterIndices();
// The EncIDs of the encounter table's entries of that base faction, in
// table order; of more than n (k of them) the entries at floor(i k / n) for
// i = 0 .. n - 2, then the last. An n below 1 keeps none.
std::vector<int32_t> EncountersOfFaction(int faction, int n);
// EncountersOfFaction(f, n) for the factions 1 to 5, in that order.
std::vector<int32_t> TrialEncounterSample(int n);
// The same picks over any list: the positions kept of k entries.
std::vector<int32_t> SpreadPicks(const std::vector<int32_t>& list, int n);

// The trigger registry muted and the populate hook cleared (battles fill
// from their encounter); and the registry unmuted.
void TrialTriggersOff();
void TrialTriggersOn();

// "Save\Playtest\Enc" + index + ".sav".
std::string PlaytestSavePath(int index);
// The whole game from the play-test save of the encounter; a missing or
// refused file leaves the game as it was.
void LoadPlaytestSave(int index);
// The crew re-equipped by role, the lander's combat events dropped, the
// encounter's cell selected, and a battle request for it (its EncID, the
// threat curve's value at 0) made the current arena's running battle.
void PrepareTrialEncounter(int index);
// LoadPlaytestSave, PrepareTrialEncounter, then the running battle loads
// the encounter.
void StartTrialEncounter(int index);
void PrepareAndLoadEncounter(int index);
// PrepareTrialEncounter, then the encounter started with its site's battle
// settings (its own when it stands on no site).
void PrepareAndStartEncounter(int index);
// StartEncounter with the battle settings of the encounter's site (its own
// settings without the world map); false for an index that is no encounter.
bool StartEncounterAtSite(int index);

// The end of an encounter trial's grid: the current arena's trial flag
// cleared, the trial's timer gone, the campaign's triggers back on.
void EndEncounterGrid(TrialMgr& trial);
// A newly started timer of that name in place of the trial's last one.
void StartTrialTimer(TrialMgr& trial, const char* name);

// The body of the encounter trials' start commands: the big panel's page
// hidden, the crew re-equipped by role, the player's game held, the trial
// begun.
void BeginEncounterTrial(TrialMgr& trial);
// The running game written to the hold file, unless a game is held already
// (a trial after a trial still holds the player's game); false when it
// could not be written.
bool HoldPlayerGame();
// The held game loaded back (nothing when none is held); called by every
// way out of a trial. DropHeldGame forgets it without loading (the game is
// going away).
void ReturnHeldGame();
void DropHeldGame();
bool HoldingGame();
constexpr const char* kHeldGamePath = "Save\\Trials\\Held.sav";
