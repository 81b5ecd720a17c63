/*
 * Rates a balance test's battles and returns the figures in two ways: a mean built up in the
 * caller's float and a column text for the queue. BeginUniversalTrial sets the slot before Begin,
 * because Start clears the float behind it. UTrialMode must be set by then too, since it picks the
 * grid in Start and the kind of row in BeginRow. Report feeds both results after each battle, and
 * OnGridEnd passes the text on.
 */
#include "devtools/trials/UTrial.h"

#include <algorithm>

#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "core/math/NumberText.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/BalanceQueue.h"
#include "devtools/trials/RankRating.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/TrialReport.h"
#include "strategy/links/DeveloperLinks.h"

int32_t UTrialMode = 0;

namespace {
constexpr float kTimeLimit = 90.0f;
constexpr float kDamageLimit = 0.75f;
constexpr int kSpreadRows = 21;
constexpr int kChapterRows = 5;
constexpr int kChapterRepeats = 10;
}  // namespace

UTrial& UTrial::Get() {
  static UTrial trial;
  return trial;
}

std::string TestChapterPath(int chapter) { return "Save\\TestChapters2\\Chapter" + std::to_string(chapter) + ".sav"; }

// With 100 encounters and 21 rows, row 0 gives 100 / 22 = 4 and row 20 gives 2100 / 22 = 95.
int SpreadEncounter(int encounters, int row, int rows) {
  return static_cast<int>(int64_t(encounters) * (row + 1) / std::max(rows + 1, 1));
}


void BeginUniversalTrial(float* resultSlot) {
  UTrial& trial = UTrial::Get();
  trial.mResult = resultSlot;
  if (UTrialMode == 2) HoldPlayerGame();
  TrialMgr::Begin(&trial);
}

void UTrial::Start() {
  TrialRepeats = 1;
  if (UTrialMode == 2) {
    TrialRows = kChapterRows;
    TrialRepeats = kChapterRepeats;
  } else {
    TrialRows = kSpreadRows;
  }
  TrialVariantsA = 1;
  TrialVariantsB = 1;
  TrialMgr::AllocResults();
  // PopulateSide is not overridden here, so the hook that calls it is removed.
  PopulateHook() = nullptr;
  if (mResult) *mResult = 0.0f;
  mTimer.reset();
  mColumnText.clear();
  mCellSum = 0.0f;
  const RArena* arena = RArena::Get();
  mEncounter = arena ? arena->mEncounterIndex : -1;
}

void UTrial::BeginRow(int row) {
  if (UTrialMode == 2) {
    // The battle keeps the encounter the balance test started.
    DeveloperLinks* links = DeveloperLinks::Get();
    // Row 0 loads chapter 2. The load comes first, and if it fails no encounter is started.
    if (links && links->GameFile(TestChapterPath(row + 2), true) && mEncounter >= 0) StartEncounterAtSite(mEncounter);
    return;
  }
  StartEncounterAtSite(SpreadEncounter(EncTable::Get().Size(), row, TrialRows));
}

bool UTrial::IsBattleOver() {
  return BattleClock::sElapsed > kTimeLimit || BattleSideDamageRatio(1) >= kDamageLimit ||
         BattleSideDamageRatio(2) >= kDamageLimit;
}

void UTrial::Report() {
  const float r = RankBattleRating();
  // Each battle adds only its share: 21 battles rated 0.5 add about 238 each and end near 5000.
  if (mResult) *mResult += static_cast<float>(TrialMean(double(r) * 10000.0, TrialTotal));
  mCellSum += r;
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (repeat != TrialRepeats - 1) return;
  mColumnText += IntToString(TruncatedInt(TrialMean(double(mCellSum) * 100.0, TrialRepeats))) + ",";
  mCellSum = 0.0f;
}

void UTrial::OnGridEnd() {
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  mTimer.reset();
  BalanceQueue::Get().mColumnText = mColumnText;
  BalanceQueue::WriteFrontResult();
}
