/*
 * Sets up single campaign encounters for the trials and keeps the player's game out of their way.
 * An encounter is fought by loading its play-test save, building a battle request in the current
 * arena and then loading or starting the encounter; the save comes first because it replaces the
 * game that the later steps work on. Around that, one flag records whether the player's game waits
 * in the hold file: it is written before a trial begins and loaded back when TrialMgr ends the
 * trial.
 */
#include "devtools/trials/TrialEncounters.h"

#include <cstdio>

#include "battle/BattleRequestLinks.h"
#include "battle/EncounterStart.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncTable.h"
#include "core/files/FileServices.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/TrialMgr.h"
#include "events/TriggerRegistry.h"
#include "events/scheduler/EventScheduler.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/DeveloperLinks.h"

namespace {

constexpr int kAllEncounters = 203;
constexpr int kSampleFactions[] = {1, 2, 3, 4, 5};

// True while the hold file contains a game that has still to be given back.
bool gHolding = false;

}  // namespace

std::vector<int32_t> AllEncounterIndices() {
  std::vector<int32_t> list(kAllEncounters);
  for (int i = 0; i < kAllEncounters; ++i) list[static_cast<size_t>(i)] = i;
  return list;
}

// For 10 entries and n = 4 the picks are positions 0, 2, 5 and 9; n = 1 gives the last entry
// alone. A list no longer than n is returned whole, so back() is reached only with entries in the
// list.
std::vector<int32_t> SpreadPicks(const std::vector<int32_t>& list, int n) {
  if (n < 1) return {};
  const int64_t k = static_cast<int64_t>(list.size());
  if (k <= n) return list;
  std::vector<int32_t> picks;
  // The product is taken in 64 bits, so a long list cannot overflow it.
  for (int64_t i = 0; i + 1 < n; ++i) picks.push_back(list[static_cast<size_t>(i * k / n)]);
  picks.push_back(list.back());
  return picks;
}

std::vector<int32_t> EncountersOfFaction(int faction, int n) {
  std::vector<int32_t> all;
  const EncTable& table = EncTable::Get();
  for (int i = 0; i < table.Size(); ++i)
    if (const EncImp* e = table.At(i); e && e->GetFactionId() == faction) all.push_back(e->mEncID);
  return SpreadPicks(all, n);
}

std::vector<int32_t> TrialEncounterSample(int n) {
  std::vector<int32_t> sample;
  for (int faction : kSampleFactions) {
    const std::vector<int32_t> part = EncountersOfFaction(faction, n);
    sample.insert(sample.end(), part.begin(), part.end());
  }
  return sample;
}

void TrialTriggersOff() {
  if (TriggerRegistry* registry = GetTriggerRegistry()) registry->mMuted = true;
  PopulateHook() = nullptr;
}

void TrialTriggersOn() {
  if (TriggerRegistry* registry = GetTriggerRegistry()) registry->mMuted = false;
}

std::string PlaytestSavePath(int index) { return "Save\\Playtest\\Enc" + std::to_string(index) + ".sav"; }

// GameFile's second argument is true to load the file and false to write it, as HoldPlayerGame
// does.
void LoadPlaytestSave(int index) {
  DeveloperLinks* links = DeveloperLinks::Get();
  if (!links) return;
  // The encounter is then fought with the game as it is: said once a row,
  // so that a table of a missing save's battles is not taken for the save's.
  if (!links->GameFile(PlaytestSavePath(index), true))
    std::printf("Trials: no play-test save %s; encounter %d is fought with the game as it is\n",
                PlaytestSavePath(index).c_str(), index);
}

void PrepareTrialEncounter(int index) {
  AutoEquip::Get().Run(false, true);
  EventScheduler::Get().ClearFirstQueue();
  const EncImp* e = EncTable::Get().At(index);
  // An index without an entry does not stop the preparation: the request is then made with -1 for
  // both cell and encounter.
  const int cell = e ? e->mCell : -1;
  const BattleRequestLinks& links = GetBattleRequestLinks();
  if (links.selectCell) links.selectCell(cell);
  RBattle request;
  request.mCell = cell;
  request.mEncounter = e ? e->mEncID : -1;
  request.mStrength = DifficultyThreatCurve(0.0f);
  if (RArena* arena = RArena::Get()) {
    // The request is a local, so mBattle must point at the arena's copy, which outlives this call.
    arena->mRequest = request;
    arena->mBattle = &arena->mRequest;
  }
}

// Loading must come first: it replaces the whole game, and with it the crew equipment and queue
// that the preparation changes.
void StartTrialEncounter(int index) {
  LoadPlaytestSave(index);
  PrepareAndLoadEncounter(index);
}

void PrepareAndLoadEncounter(int index) {
  PrepareTrialEncounter(index);
  if (RBattle* battle = RunningBattle()) battle->LoadEncounter();
}

bool StartEncounterAtSite(int index) {
  EncImp* e = EncTable::Get().At(index);
  if (!e) return false;
  const BattleRequestLinks& links = GetBattleRequestLinks();
  const GenCtx* site = links.siteSettings ? links.siteSettings(e->mCell) : nullptr;
  // The site's own settings win over those the encounter makes for itself.
  StartEncounter(site ? *site : e->SiteGenCtx(), index);
  return true;
}

// For an index without an entry the request is still put in place, but no encounter starts.
void PrepareAndStartEncounter(int index) {
  PrepareTrialEncounter(index);
  StartEncounterAtSite(index);
}

// The held game is not loaded here; TrialMgr does that in its own end step.
void EndEncounterGrid(TrialMgr& trial) {
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  trial.mTimer.reset();
  TrialTriggersOn();
}

void StartTrialTimer(TrialMgr& trial, const char* name) {
  trial.mTimer = std::make_unique<ProfileTimer>();
  trial.mTimer->Start(name);
}

void BeginEncounterTrial(TrialMgr& trial) {
  DeveloperLinks* links = DeveloperLinks::Get();
  if (links) links->HideBigPanelPage();
  AutoEquip::Get().Run(false, true);
  // The trial's loads replace the campaign: the player's game waits in a
  // file of its own until the trial ends.
  HoldPlayerGame();
  TrialMgr::Begin(&trial);
}

bool HoldPlayerGame() {
  // A second write would put a trial's game over the player's, so a game already held counts as
  // success.
  if (gHolding) return true;
  // Without the game's links there is no game to hold.
  DeveloperLinks* links = DeveloperLinks::Get();
  if (!links) return false;
  gHolding = links->GameFile(kHeldGamePath, false);
  if (!gHolding) std::printf("Trials: the running game could not be held in %s\n", kHeldGamePath);
  return gHolding;
}

void ReturnHeldGame() {
  if (!gHolding) return;
  // Cleared before the load, so loading is tried once and a further call does nothing. The file is
  // removed only after a successful load; if that fails, it stays on disk.
  gHolding = false;
  DeveloperLinks* links = DeveloperLinks::Get();
  // Held only for the trial's length: the folder keeps no save afterwards.
  if (links && links->GameFile(kHeldGamePath, true)) std::remove(UserDataPath(kHeldGamePath).c_str());
}

// TrialMgr::DeleteAll calls this before Stop, so that ending the trial finds nothing to load.
void DropHeldGame() { gHolding = false; }

bool HoldingGame() { return gHolding; }
