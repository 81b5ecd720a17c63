/*
 * Rates the crew of each chapter save against the encounters and writes one CSV line per
 * encounter. BeginRow starts the encounter, BeginVariantA loads a chapter and starts it again, and
 * IsBattleOver cuts each battle short. Report sums ratings in mCellSum and appends to the line
 * piece by piece, so it needs repeats to run innermost, then chapters in ascending order, then
 * rows.
 */
#include "devtools/trials/RankTrial.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "core/files/FileServices.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/DamageLog.h"
#include "devtools/trials/TrialEncounters.h"
#include "events/story/StoryLinks.h"
#include "strategy/base/OutputFile.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/links/DeveloperLinks.h"

namespace Rank {

bool ChapterLoading = false;

namespace {

constexpr float kTimeLimit = 90.0f;
constexpr float kDamageLimit = 0.5f;

std::unique_ptr<RankTrial> gTrial;

}  // namespace

RankTrial* Get() { return gTrial.get(); }
void Create() { gTrial = std::make_unique<RankTrial>(); }
void Destroy() { gTrial.reset(); }

std::string RankTrial::ChapterPath(int a) { return "Save\\TestChapters1\\Chapter" + std::to_string(a) + ".sav"; }

void RankTrial::Start() {
  TrialRows = EncTable::Get().Size();
  // The limit only shortens the run: with 50 encounters, 10 gives 10 rows, while 0 or 80 leaves
  // all 50.
  if (mRowLimit > 0 && mRowLimit < TrialRows) TrialRows = mRowLimit;
  TrialVariantsA = kChapters;
  TrialVariantsB = 1;
  TrialRepeats = kRepeats;
  TrialMgr::AllocResults();
  PrepareOutputFile(mOutPath, "RankTrial\\out\\RankTrials.csv", false);
  // Every battle is filled from its encounter and the loaded crew.
  PopulateHook() = nullptr;
  mCellSum = 0.0f;
  mTimer = std::make_unique<ProfileTimer>();
  mTimer->Start("RankTrial");
  ResetTechDamage();
}

void RankTrial::BeginRow(int row) { StartEncounterAtSite(row); }

void RankTrial::BeginVariantA(int a) {
  DeveloperLinks* links = DeveloperLinks::Get();
  // The player's game is held before the first chapter replaces it; when
  // it cannot be written the chapters are not loaded, so it is never lost.
  if (!links || !HoldPlayerGame()) return;
  // The flag covers both the load and the equipping after it, and is cleared before the encounter
  // starts again.
  ChapterLoading = true;
  const bool loaded = links->GameFile(ChapterPath(a), true);
  AutoEquip::Get().Run(false, true);
  ChapterLoading = false;
  // A load lets the arena's battle go: the row's encounter is started again
  // for the chapter's crew to fight.
  if (loaded) {
    int row, ca, b, repeat;
    CellOf(row, ca, b, repeat);
    StartEncounterAtSite(row);
  }
}

bool RankTrial::IsBattleOver() {
  // The clock must pass its limit, while a damage ratio of exactly 0.5 already ends the battle.
  return BattleClock::sElapsed > kTimeLimit || BattleSideDamageRatio(1) >= kDamageLimit ||
         BattleSideDamageRatio(2) >= kDamageLimit;
}

void RankTrial::Report() {
  // Damage ratios of 0.2 for side 1 and 0.5 for side 2 rate 0.3 x 0.5 / 0.75 + 0.5 = 0.7; five
  // such battles sum to 3.5 and are written as 0.70.
  mCellSum += RankBattleRating();
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat != TrialRepeats - 1) return;
  // The first chapter opens the line with the row number and the last one closes it with the
  // faction, left empty when there is no name.
  if (a == 0) AppendToFile(mOutPath, "%d, ", row);
  AppendToFile(mOutPath, "%.2f, ", static_cast<double>(mCellSum / float(std::max(TrialRepeats, 1))));
  if (a == kChapters - 1) {
    const EncImp* e = EncTable::Get().At(row);
    const char* faction = e ? e->GetFactionName() : nullptr;
    AppendToFile(mOutPath, "%s\n", CsvField(faction ? faction : "").c_str());
  }
  mCellSum = 0.0f;
}

void RankTrial::OnGridEnd() {
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  if (mTimer) AppendToFile(mOutPath, ",,,,,,,%ds\n", static_cast<int>(mTimer->ElapsedMs() / 1000.0f));
  mTimer.reset();
  DamageLog::Dump();
}


void Start() {
  if (!gTrial) return;
  StoryShowScreen(-1);
  AutoEquip::Get().Run(false, true);
  TrialMgr::Begin(gTrial.get());
}

void Stop() {
  TrialMgr::Stop();
  DamageLog::Dump();
}

std::string ProgressLines(int64_t ms, int row, int rows) {
  std::string text = "\n\n";
  text += "Trial Enc: " + std::to_string(row) + "\n";
  text += "Duration: " + std::to_string(ms / 1000) + "\n";
  // Before the first encounter is done there is no average to give, and the division below would
  // be by zero.
  if (row < 1) return text;
  const int64_t perEncounter = ms / row;
  text += "ms/enc: " + std::to_string(perEncounter) + "\n";
  // For 600000 ms at row 10 of 100, 60000 ms per encounter times 90 left is 5400 seconds, shown as
  // 1h30m0s.
  const int64_t seconds = perEncounter * std::max<int64_t>(rows - row, 0) / 1000;
  text += "\n\n";
  text += "ETA " + std::to_string(seconds / 3600) + "h" + std::to_string((seconds / 60) % 60) + "m" +
          std::to_string(seconds % 60) + "s\n";
  return text;
}

void ProgressText(std::string& text) {
  const RArena* arena = RArena::Get();
  // The grid position and row count are shared by the trials, so they are read only while this one
  // is current.
  if (!arena || !arena->mSimulationFlag || !gTrial || CurrentTrial != gTrial.get()) return;
  int row, a, b, repeat;
  TrialMgr::CellOf(row, a, b, repeat);
  const int64_t ms = gTrial->mTimer ? static_cast<int64_t>(gTrial->mTimer->ElapsedMs()) : 0;
  text += ProgressLines(ms, row, TrialRows);
}

}  // namespace Rank

