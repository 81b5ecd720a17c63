#pragma once
// The player's side of the campaign: the crew, the fifty module slots, the
// squad and decoy slots, the staff groups and their work orders, the base
// statistics and a 64-bit word of progress flags. There is one, reached
// through CPlayer::Get.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hud/Loadouts.h"
#include "strategy/base/Forecast.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Morale.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/base/RModule.h"
#include "strategy/base/StaffGroup.h"
#include "strategy/base/WorkOrder.h"

class BigPanel;
class CUnit;
class ProgressRecords;

constexpr int kModuleCount = 50;
constexpr int kFirstModuleId = 21;
constexpr int kWearingModules = 29;  // ids 21..49
constexpr int kFirstSquadId = 78;
constexpr int kSquadSlots = 12;
constexpr int kFirstAuxId = 90;
constexpr int kFirstDecoyId = 94;
constexpr int kSlotTableSize = 22;  // ids 78..99
constexpr int kTrashSlotId = 101;
constexpr int kStatusCounters = 9;
constexpr int kCounterCap = 100;

struct SlotEntry {
  ItemRef mRef;
  int32_t mSpare = 0;
};

struct BaseStats {
  int32_t mAwake = 0, mSupported = 0, mSupportedBound = 0, mHeadingAwake = 0;
  int32_t mHousing = 0, mFood = 0, mInCryo = 0, mDead = 0;
  float mAverageHealth = 0.0f, mMorale = 0.0f, mModuleCondition = 0.0f;
  int32_t mStaffCount[3] = {}, mStaffCapacity[3] = {}, mStaffMax = 0;
  int32_t mDroneCapacity = 0, mCreatureCapacity = 0;
  int32_t mSquadHealthy = 0, mSquadOpen = 0;
  float mSquadHealth = 0.0f, mConstant = 0.75f;
  int32_t mSquadPerJob[5] = {};
};

class CPlayer : public ProductionBase {
 public:
  CPlayer();
  ~CPlayer() override;
  CPlayer(const CPlayer&) = delete;
  CPlayer& operator=(const CPlayer&) = delete;

  static CPlayer& Get();

  // ---- campaign set-up
  void NewPlayer(bool keepFaces);
  void NewCrew(bool keepFaces);
  void AllocateJobs();
  void SetupStartingCrew();
  void InstallModule(int id, const char* name);

  // ---- developer progress records
  // The statistics and the progress log, made with the installed maker the
  // first time they are asked for; null while no maker is installed.
  ProgressRecords* Progress();
  // A loaded game's records replace the player's.
  void AdoptProgress(std::unique_ptr<ProgressRecords> records);

  // ---- flags and counters
  bool IsFlag(int bit) const { return bit >= 0 && bit < 64 && (mFlags >> bit) & 1u; }
  bool IsFlag12() const { return IsFlag(12); }
  void SetFlag(int bit);
  void ClearFlag(int bit);
  void BumpCounter(int n);
  int Counter(int n) const;
  int32_t NextSequence() { return mSequence++; }
  void SetDirty() { mDirty = true; }

  // ---- crew
  int CrewCount() const { return static_cast<int>(mCrew.size()); }
  CUnit* Unit(int i) const;
  CUnit* SelectedUnit() const { return Unit(mSelected); }
  int IndexOf(const CUnit* unit) const;
  std::string UnitName(int i) const;
  std::string UnitJobName(int i) const;
  void SelectUnit(int i);
  void EquipSelected(int32_t code);
  void UnequipSelected(int slot);
  void ArriveFromReserve(int n);
  int ReserveCount() const;
  void LoseReserve(int n);
  void RecycleDead(int n);
  int BestReserveFor(int job) const;
  // Cryo button: with text, its label; without, the action.
  void CryoAction(int i, std::string* text);
  void RefreshCounters();

  // ---- modules and slots
  RModule* ModuleById(int id);
  // What the production queue reads of the base.
  float StaffRate(int group) const override;
  Project* ModuleSlot(int slot) override;
  void ModuleCommand(int id, int tech);
  TechItem* ShipItem() const;
  int HullClass() const;
  int HullSquadSlots() const;
  int HullAuxSlots() const;
  int HullEquipSlots() const;
  int LanderUpgrades() const;
  bool IsSlotUnlocked(int id) const;
  void SetSquadSlot(int id, int32_t code);
  int32_t SquadSlotContent(int id) const;
  void RemoveFromSlots(const CUnit& unit);
  void CleanSquad();
  void RefreshSquads() { CleanSquad(); }
  CUnit* NextSquadMember(int& cursor) const;
  int CollectSquad(std::vector<CUnit*>& list, bool decoy) const;
  static float SquadHealth(const std::vector<CUnit*>& list, int* healthy);
  int EmptySquadSlots() const;

  // ---- time
  void Update(float frameDelta);
  void Tick(float days, int speedLevel, float frameDelta);
  void TickModules(float days);
  void DailyUpdate(float days);
  // The world map counts its claimed groundsites again and the base takes
  // the counts (a day's end and a load).
  void RecountClaimedSites();
  void RecalcBase();
  void MonthlyOps(float days);
  void PreviewOps();
  void MissionExperience();
  void StoryExperience();
  void SquadExperience(float amount);
  void CrewExperience(float amount);
  int BaseWarnings(int type, std::string* text);
  void DamageModules(float x);
  void WoundCrew(float x);
  void WoundFirst(int n);

  // ---- base pages
  // Fills the big panel's 29 page slots and its 9 tab groups.
  void CreatePages(BigPanel& panel);
  // The number on a page's tab; 0 for pages that show none.
  int StatusValue(int page) const;
  int GroupStatusSum(int group) const;
  // The tab group's tooltip.
  std::string GroupSummary(int group);
  bool IsPageAvailable(int page) const;
  // Squad and decoy buttons: with text, their label; without, the action.
  void SquadButton(int i, std::string* text);
  void DecoySquadButton(int i, std::string* text);
  bool InDecoySquad(const CUnit& unit) const;
  // The base screen's job pick: the selected member takes the job and lets go
  // of what the job may not carry.
  void PickJob(int job);

  // ---- commands (true when the code is one the handler acts on)
  bool HandleCommand(int32_t code, int32_t argument, int32_t button);
  void SendDecoy();
  void TestMedical();
  void TestDamage() { DamageModules(0.5f); }

  int32_t mBasePower = 25;
  int32_t mBaseUtility = 25;
  float mStoredResearch = 0.0f;
  float mArchiveSeenPrevious = 0.0f;
  float mArchiveSeen = 0.0f;
  float mInsightPoints = 0.0f;
  float mInsightTotal = 0.0f;
  int32_t mScavSkill = 0, mScavSpeed = 0;
  float mScavFigures[8] = {};
  uint64_t mFlags = 0;
  int32_t mReserved = 0;
  std::vector<int32_t> mCounters;
  std::vector<CUnit*> mCrew;
  RModule mModules[kModuleCount];
  int32_t mSelected = -1;
  int32_t mReservedInt = 0;
  float mReservedFloat = 0.0f;
  int32_t mReservedOne = 1;
  std::vector<int32_t> mDatumPicks;
  std::vector<int32_t> mIndexPicks;
  float mReservedFloat2 = 0.0f;
  std::unique_ptr<StaffGroup> mStaff[3];
  CryoMgr mCryo;
  AugsMgr mAugs;
  ModMgr mMods;
  RepairMgr mRepairs;
  BaseStats mStats;
  int32_t mSequence = 0;
  int64_t mStartTime = 0;
  bool mDirty = true;
  int32_t mStatus[kStatusCounters] = {};
  int32_t mDifficulty = 1;
  SlotEntry mSlots[kSlotTableSize];
  RMorale mMorale;
  RRage mRage;
  NemesisRecord mNemesis;
  FateRecord mFate;
  LoadoutCollection mLoadouts;

  // Groundsites of each kind 0..5 whose encounter is finished, as the world map counts them.
  int32_t mClaimedSites[6] = {};
  // The scrap the current module step's repairs have used.
  float mRepairSpending = 0.0f;
  // Frame time spent in battles of kind <= 1, 2 and >= 3.
  float mBattleTime[3] = {};

 private:
  std::unique_ptr<ProgressRecords> mProgress;
};

bool IsScavengingResearched();
// The short name of a BigPanel page id, "" outside 0..28.
const char* PageShortName(int page);
// The class of a slot id: the first id of the range it falls in.
int SlotClassOf(int id);
bool IsBaseModuleId(int id);
bool IsSlotRemovable(int id);
bool CanPlaceInSlot(int id, int32_t code, float extra);
// Installs the player as the provider of the links the rules, crew and
// campaign read through.
void InstallPlayerLinks();
void RemovePlayerLinks();
