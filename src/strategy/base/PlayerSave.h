#pragma once
// The player's section of a saved game, staged apart from the live player:
// saving captures the player into it and writes it; loading reads a whole
// section into it, checking every count against its limit and the bytes
// left, and only the owner of the load applies it once the whole file has
// read. One routine moves the items in the same order both ways.

#include <cstdint>
#include <memory>
#include <vector>

#include "cutscenes/TutorialState.h"
#include "hud/Loadouts.h"
#include "research/RResearch.h"
#include "strategy/base/Forecast.h"
#include "strategy/base/Morale.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "worldmap/Lander.h"

class CUnit;
class ProgressRecords;
class SArc;

// Limits of a loaded section: a crew index must fit a content code's index,
// and no list of the section grows past what a campaign can make.
constexpr int32_t kMaxSavedCrew = 1000;
constexpr int32_t kMaxSavedList = 10000;
// The battle's fixed-size word lists the section carries.
constexpr int32_t kBattleOptionWords = 9;
constexpr int32_t kSquadSettingWords = 40;
constexpr int32_t kCombatantWords = 4;

// A separate crew member with the same saved record (read back at the
// current version); null when the record does not fit the copy's buffer.
std::unique_ptr<CUnit> CopyCrewMember(CUnit& unit);

struct PlayerSave {
  PlayerSave();
  ~PlayerSave();
  PlayerSave(PlayerSave&&) noexcept;
  PlayerSave& operator=(PlayerSave&&) noexcept;

  // The live player, the production queue, the research state and the face
  // atlas as they are now (the clock's total real time is the caller's).
  static PlayerSave Capture(CPlayer& player);
  // Saving writes the section; loading fills this record and rejects the
  // archive on anything that is no saved player of ours.
  void Serialise(SArc& arc);
  // Replaces the live player with this record (the crew moves out of it),
  // then runs the steps a loaded player needs.
  void Apply(CPlayer& player);

  double mRealTime = 0.0;
  int32_t mSequence = 0;
  uint64_t mFlags = 0;
  int32_t mReserved = 0;
  int32_t mLastEncounter = 0;
  int32_t mEncountersFinished = 0;
  int32_t mBasePower = 25, mBaseUtility = 25;
  float mStoredResearch = 0, mArchiveSeenPrevious = 0, mArchiveSeen = 0, mInsightPoints = 0, mInsightTotal = 0;
  int32_t mScavSpeed = 0;
  float mReservedFloat2 = 0;
  std::vector<std::unique_ptr<CUnit>> mCrew;
  std::unique_ptr<RModule[]> mModules;  // kModuleCount, in slot order
  int32_t mSelected = -1;
  int32_t mReservedInt = 0;
  float mReservedFloat = 0;
  int32_t mReservedOne = 1;
  std::vector<int32_t> mDatumPicks, mIndexPicks, mCounters;
  std::vector<int32_t> mBattleOptions = std::vector<int32_t>(kBattleOptionWords);
  std::vector<int32_t> mSquadSettings = std::vector<int32_t>(kSquadSettingWords);
  std::vector<int32_t> mCombatants = std::vector<int32_t>(kCombatantWords);
  int32_t mDifficulty = 1;
  std::unique_ptr<RMorale> mMorale;
  std::unique_ptr<RRage> mRage;
  NemesisRecord mNemesis;
  FateRecord mFate;
  SlotEntry mSlots[kSlotTableSize];
  std::vector<int32_t> mQueue;  // production codes, in queue order
  ResearchSaved mResearch;
  std::vector<uint32_t> mAtlas;  // empty when the game had no face atlas
  Lander mLander;
  // The progress statistics and log (a new campaign's, a copy of the
  // player's, or the loaded ones); null when no maker of them is installed.
  std::unique_ptr<ProgressRecords> mProgress;
  TutorialState mTutorial;
  int64_t mStartTime = 0;
  LoadoutCollection mLoadouts;  // seven empty slots until a file's replace them
};
