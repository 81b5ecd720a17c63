/*
 * Turns conditions reported by the game's rules into achievement flags and keeps those flags in
 * step with the store. The condition methods end in Unlock, which sets the row, marks its
 * identifier in the store and raises mStoreNeeded; RunFrame does the writing later. In the other
 * direction, the handlers registered by the constructor run from the store's RunCallbacks, and a
 * successful read copies the store's flags over the rows. The store is held by plain pointer and
 * used again in the destructor, so it must outlive this object.
 */
#include "app/stats/StatsAndAchievements.h"

#include <cstdio>

#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/crew/CUnit.h"

namespace {

// Indexed by AchievementRow, so both lists must keep the same order: entry 15 here is the
// identifier that Unlock(ACH_EXTREME) hands to the store. An entry left out would still compile,
// with a null pointer in the last row.
constexpr const char* kIdentifiers[kAchievementCount] = {
    "ACH_BLOOD",   "ACH_ORMHOLD",  "ACH_RANGE1",    "ACH_RANGE2",   "ACH_RANGE3",
    "ACH_RANGE4",  "ACH_RANGE5",   "ACH_RANGE6",    "ACH_VOLGAR",   "ACH_MECHANIST",
    "ACH_DOMINION", "ACH_ORDER",   "ACH_VISITORS",  "ACH_ARCANE",   "ACH_CATALYST",
    "ACH_EXTREME", "ACH_AWAKE",    "ACH_ALIVE",     "ACH_WHEEL",    "ACH_SUMMIT",
    "ACH_SOLO",    "ACH_TOPTIER",  "ACH_TINMAN",    "ACH_UNDEAD",   "ACH_ANTIAUG"};

// Inclusive, so the limb check covers five consecutive slots.
constexpr int kLastLimbSlot = kFirstLimbSlot + 4;
// Both ends are inclusive: 18 modules have to work.
constexpr int kFirstRingModule = 21, kLastRingModule = 38;

CStatsAndAchievements* gSharedStats = nullptr;

}  // namespace

int AwakeCrewCount(const CPlayer& player) {
  int awake = 0;
  for (int i = 0; i < player.CrewCount(); ++i)
    if (const CUnit* unit = player.Unit(i); unit && unit->mState == CS_AWAKE) ++awake;
  return awake;
}

bool RingModulesWorking(const CPlayer& player) {
  for (int id = kFirstRingModule; id <= kLastRingModule; ++id)
    if (!player.mModules[id].IsWorking()) return false;
  return true;
}

// An empty slot fails the check just as an item of another type does, so a partly fitted crew
// member never qualifies.
bool AllLimbsOfType(const CUnit& unit, int type) {
  for (int slot = kFirstLimbSlot; slot <= kLastLimbSlot; ++slot) {
    const TechItem* item = TechAt(unit.mSlots[slot].mContent);
    if (!item || item->mType != type) return false;
  }
  return true;
}

// The replacement wins while one is set, and the per-user object isn't even built until a call
// finds none. The replacement isn't owned here, so whoever set it must clear it before destroying
// it.
CStatsAndAchievements& CStatsAndAchievements::Get() {
  if (gSharedStats) return *gSharedStats;
  static CStatsAndAchievements stats(AchievementStore::Get());
  return stats;
}

void CStatsAndAchievements::SetShared(CStatsAndAchievements* stats) { gSharedStats = stats; }

CStatsAndAchievements::CStatsAndAchievements(AchievementStore* store) : mStore(store) {
  for (int i = 0; i < kAchievementCount; ++i) mRows[i] = {i, kIdentifiers[i], false};
  // The callbacks capture this, which is why the class can't be copied and why the destructor has
  // to unregister them.
  if (mStore)
    mRegistration = mStore->Register({[this](const UserStatsReceived& r) { OnUserStatsReceived(r); },
                                      [this](const UserStatsStored& r) { OnUserStatsStored(r); },
                                      [this](const UserAchievementStored& r) { OnAchievementStored(r); }});
}

CStatsAndAchievements::~CStatsAndAchievements() {
  if (mStore) mStore->Unregister(mRegistration);
}

void CStatsAndAchievements::Say(const std::string& text) {
  mLastMessage = text;
  // The developer's log only: the player is never shown these.
  std::fputs(text.c_str(), stderr);
}

void CStatsAndAchievements::RunFrame() {
  if (!mStatsRequested) {
    // With no store there is nobody to ask, so the request counts as made and later frames skip
    // this block. Unlock never raises mStoreNeeded in that case.
    if (!mStore) {
      mStatsRequested = true;
      return;
    }
    // The request stays open and is tried again each frame until there is a user; unlocks made
    // meanwhile wait in mStoreNeeded.
    if (!mStore->LoggedOn()) return;
    mStatsRequested = mStore->RequestCurrentStats();
  }
  // A refused store is tried again next frame.
  if (mStoreNeeded && mStore) mStoreNeeded = !mStore->StoreStats();
}

// The achieved test is what lets the rules report a condition repeatedly without another write.
// Several unlocks between two frames share one StoreStats call, since they only raise the same
// flag.
void CStatsAndAchievements::Unlock(int row) {
  if (row < 0 || row >= kAchievementCount || mRows[row].achieved) return;
  mRows[row].achieved = true;
  if (!mStore) return;
  mStore->SetAchievement(mRows[row].identifier);
  mStoreNeeded = true;
}

void CStatsAndAchievements::UnlockRange(int n) {
  // Range 3 gives row 2 + 3 - 1 = 4, which is ACH_RANGE3; this relies on the six range rows being
  // consecutive. Other values are ignored.
  if (n >= 1 && n <= 6) Unlock(ACH_RANGE1 + n - 1);
}

void CStatsAndAchievements::OnMissionComplete(const std::string& mission, int difficulty,
                                              bool augmentationEverCompleted) {
  if (mission == "O3") Unlock(ACH_ORMHOLD);
  if (mission == "V10") Unlock(ACH_VOLGAR);
  if (mission == "M10") Unlock(ACH_MECHANIST);
  if (mission == "D10") Unlock(ACH_DOMINION);
  if (mission == "O30") {
    Unlock(ACH_ORDER);
    if (!augmentationEverCompleted) Unlock(ACH_ANTIAUG);
  }
  if (mission == "X3") {
    Unlock(ACH_CATALYST);
    if (difficulty == 3) Unlock(ACH_EXTREME);
  }
}

void CStatsAndAchievements::OnMissionComplete(const std::string& mission) {
  // Both values are read at the moment of the call, so flag 21 must be up to date before the
  // mission is reported; once set, it rules out ACH_ANTIAUG.
  OnMissionComplete(mission, CurrentDifficulty(), CPlayer::Get().IsFlag(21));
}

void CStatsAndAchievements::OnEnding(int ending) {
  if (ending == 1) Unlock(ACH_VISITORS);
  if (ending == 2) Unlock(ACH_ARCANE);
}

void CStatsAndAchievements::OnBattleEnd(int resultKind, int encountersFinished) {
  if (resultKind == 1 && encountersFinished < 2) Unlock(ACH_BLOOD);
}

void CStatsAndAchievements::OnBattleGraded(int playerIndependentUnits, int enemyUnits) {
  if (playerIndependentUnits == 1 && enemyUnits >= 10) Unlock(ACH_SOLO);
}

void CStatsAndAchievements::OnCrewAwakened(const CPlayer& player) { OnCrewAwakened(AwakeCrewCount(player)); }

void CStatsAndAchievements::OnCrewAwakened(int awake) {
  // The thresholds are tested separately, so a jump from 70 to 100 awake unlocks both rows.
  if (awake >= 80) Unlock(ACH_AWAKE);
  if (awake >= 100) Unlock(ACH_ALIVE);
}

void CStatsAndAchievements::OnModulesComplete(const CPlayer& player) {
  if (RingModulesWorking(player)) Unlock(ACH_WHEEL);
}

void CStatsAndAchievements::OnResearchComplete() {
  if (AllResearchDone()) Unlock(ACH_SUMMIT);
}

void CStatsAndAchievements::OnLevel(int level) {
  if (level >= 9) Unlock(ACH_TOPTIER);
}

void CStatsAndAchievements::OnAugmentation(const CUnit& unit) {
  if (AllLimbsOfType(unit, TT_ROBOTICS)) Unlock(ACH_TINMAN);
  if (AllLimbsOfType(unit, TT_SYNTHETICS)) Unlock(ACH_UNDEAD);
}

void CStatsAndAchievements::OnUserStatsReceived(const UserStatsReceived& record) {
  if (!mStore || record.gameId != mGameId) return;
  if (record.result == STATS_OK) {
    Say("Received stats and achievements from the store\n");
    mStatsReceived = true;
    for (Achievement& row : mRows) {
      bool achieved = false;
      // A row keeps its present flag when the store doesn't know the identifier.
      if (mStore->GetAchievement(row.identifier, &achieved)) row.achieved = achieved;
    }
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "RequestStats - failed, %d\n", record.result);
    Say(text);
  }
}

void CStatsAndAchievements::OnUserStatsStored(const UserStatsStored& record) {
  if (record.gameId != mGameId) return;
  if (record.result == STATS_OK) {
    Say("StoreStats - success\n");
  } else if (record.result == STATS_INVALID_PARAM) {
    Say("StoreStats - some failed to validate\n");
    // The store turned down some values, so its own flags are read back into the rows by handing
    // the receive handler a made-up successful answer. That also replaces LastMessage with the
    // receive text.
    OnUserStatsReceived({mGameId, STATS_OK});
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "StoreStats - failed, %d\n", record.result);
    Say(text);
  }
}

void CStatsAndAchievements::OnAchievementStored(const UserAchievementStored& record) {
  if (record.gameId != mGameId) return;
  char text[160];
  // A maximum of zero marks a full unlock rather than a progress report. Overlong names are cut to
  // fit the buffer.
  if (record.maxProgress != 0)
    std::snprintf(text, sizeof text, "Achievement '%s' progress callback, (%d,%d)\n", record.name.c_str(),
                  record.currentProgress, record.maxProgress);
  else
    std::snprintf(text, sizeof text, "Achievement '%s' unlocked!", record.name.c_str());
  Say(text);
}
