#pragma once
// The player's 25 achievements: a flag per row filled from the store once
// the user is known, each unlocked at most once, and the store asked to keep
// the changes in the frame after any unlock (again every frame until it
// does). The game's rules report their conditions here as often as they like.

#include <string>

#include "app/stats/AchievementStore.h"

class CPlayer;
class CUnit;

constexpr int kAchievementCount = 25;

enum AchievementRow : int {
  ACH_BLOOD, ACH_ORMHOLD, ACH_RANGE1, ACH_RANGE2, ACH_RANGE3, ACH_RANGE4, ACH_RANGE5, ACH_RANGE6,
  ACH_VOLGAR, ACH_MECHANIST, ACH_DOMINION, ACH_ORDER, ACH_VISITORS, ACH_ARCANE, ACH_CATALYST,
  ACH_EXTREME, ACH_AWAKE, ACH_ALIVE, ACH_WHEEL, ACH_SUMMIT, ACH_SOLO, ACH_TOPTIER, ACH_TINMAN,
  ACH_UNDEAD, ACH_ANTIAUG,
};

struct Achievement {
  int index;
  const char* identifier;
  bool achieved;
};

class CStatsAndAchievements {
 public:
  // The game's object, over the per-user store, made on first use.
  static CStatsAndAchievements& Get();
  // Replaces the game's object (null gives the per-user one back).
  static void SetShared(CStatsAndAchievements* stats);
  // An object over a store of one's own (null: no user).
  explicit CStatsAndAchievements(AchievementStore* store);
  ~CStatsAndAchievements();
  CStatsAndAchievements(const CStatsAndAchievements&) = delete;
  CStatsAndAchievements& operator=(const CStatsAndAchievements&) = delete;

  // First in every frame update: asks for the statistics once, then stores
  // pending unlocks. The store's answers come with its RunCallbacks.
  void RunFrame();

  void Unlock(int row);
  // Travel upgrade n (1..6).
  void UnlockRange(int n);
  // Story missions; the difficulty and the player's progress flags decide
  // rows 15 and 24.
  void OnMissionComplete(const std::string& mission, int difficulty, bool augmentationEverCompleted);
  void OnMissionComplete(const std::string& mission);
  // The ending script action's choice (1 or 2).
  void OnEnding(int ending);
  // A battle won (result kind 1) with the campaign's finished encounters.
  void OnBattleEnd(int resultKind, int encountersFinished);
  // The player side's independent units and the enemy side's units.
  void OnBattleGraded(int playerIndependentUnits, int enemyUnits);
  void OnCrewAwakened(const CPlayer& player);
  // The same with the count of awake crew members.
  void OnCrewAwakened(int awakeCrew);
  void OnModulesComplete(const CPlayer& player);
  void OnResearchComplete();
  void OnLevel(int level);
  void OnAugmentation(const CUnit& unit);

  void OnUserStatsReceived(const UserStatsReceived& record);
  void OnUserStatsStored(const UserStatsStored& record);
  void OnAchievementStored(const UserAchievementStored& record);

  const Achievement& Row(int row) const { return mRows[row]; }
  bool StatsRequested() const { return mStatsRequested; }
  bool StatsReceived() const { return mStatsReceived; }
  bool StoreNeeded() const { return mStoreNeeded; }
  // What the handlers last wrote to the debugger output.
  const std::string& LastMessage() const { return mLastMessage; }

 private:
  void Say(const std::string& text);

  AchievementStore* mStore;
  int mRegistration = 0;
  uint64_t mGameId = kStatsGameId;
  bool mStatsRequested = false;
  bool mStatsReceived = false;
  bool mStoreNeeded = false;
  Achievement mRows[kAchievementCount];
  std::string mLastMessage;
};

// Counts used by the conditions.
int AwakeCrewCount(const CPlayer& player);
bool RingModulesWorking(const CPlayer& player);
// True when every limb slot of the crew member holds an item of the type.
bool AllLimbsOfType(const CUnit& unit, int type);
