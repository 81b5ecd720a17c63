/*
 * Holds the single campaign player: its crew, modules, staff groups, flags, counters and the
 * morale and rage trackers. NewPlayer resets this state in a fixed order: it clears the flags,
 * creates the crew, installs the first modules, then moves members from the reserve into the dead
 * and cryo states. Crew are picked by state and list position, and Unit turns an index out of
 * range into null, which its callers here skip. Many changes only mark the player dirty, and the
 * next Update recounts the status numbers.
 */
#include "strategy/base/Player.h"

#include <algorithm>
#include <utility>

#include "imaging/faces/FaceFactory.h"
#include "platform/os/OsTime.h"
#include "research/TechItem.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewFaces.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ProgressLinks.h"
#include "strategy/links/TutorialLinks.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

CPlayer& CPlayer::Get() {
  static CPlayer player;
  return player;
}

CPlayer::CPlayer() {
  mCryo.mOwner = mAugs.mOwner = mMods.mOwner = mRepairs.mOwner = this;
  Progress();  // the progress statistics and the progress log, each new
  mDifficulty = CurrentDifficulty();
  for (int i = 0; i < kModuleCount; ++i) {
    mModules[i].mProductionCode = ProductionCodeOfModule(i);
    mModules[i].mBatch = false;
  }
  mStaff[2] = std::make_unique<StaffGroup>(2, "Researchers", "Research / Turn");
  mStaff[1] = std::make_unique<StaffGroup>(1, "Engineers", "Engineering / Turn");
  mStaff[0] = std::make_unique<StaffGroup>(0, "Medical Staff", "Medical / Turn");
  // The source recounts the base each time morale works out its target, so the factors don't
  // depend on an earlier RecalcBase.
  mMorale.SetBaseSource([this] {
    RecalcBase();
    MoraleBaseStats stats;
    stats.mActiveCrew = mStats.mAwake;
    stats.mHousing = mStats.mHousing;
    stats.mFood = mStats.mFood;
    stats.mHealthRatio = mStats.mAverageHealth;
    stats.mModuleCondition = mStats.mModuleCondition;
    for (int g = 0; g < 3; ++g) {
      stats.mStaffCount[g] = mStats.mStaffCount[g];
      stats.mStaffCapacity[g] = mStats.mStaffCapacity[g];
    }
    return stats;
  });
  mRage.SetNemesisDelta([this] { return mNemesis.mDelta; });
  // The game makes the queue after the player and installs the base then.
  if (ProductionQueue* queue = ProductionQueue::Get()) queue->SetBase(this);
}

ProgressRecords* CPlayer::Progress() {
  if (!mProgress) mProgress = MakeProgressRecords();
  return mProgress.get();
}

void CPlayer::AdoptProgress(std::unique_ptr<ProgressRecords> records) {
  if (records) mProgress = std::move(records);
}

CPlayer::~CPlayer() {
  // Detaches the queue only while it still points to this player, so a different base installed
  // there stays.
  if (ProductionQueue* queue = ProductionQueue::Get(); queue && queue->Base() == this) queue->SetBase(nullptr);
  for (CUnit* unit : mCrew) delete unit;
  mCrew.clear();
}

// ---- campaign set-up

void CPlayer::NewPlayer(bool keepFaces) {
  mStartTime = os::WallClockSeconds();
  mSequence = 0;
  // Must come before NewCrew, which reads flags 9 and 10 to choose how many roles are open.
  mFlags = 0;
  if (GetTutorialLinks().reset) GetTutorialLinks().reset();
  mCounters.clear();
  mStoredResearch = mArchiveSeenPrevious = mArchiveSeen = 0.0f;
  mInsightPoints = mInsightTotal = 0.0f;
  mScavSpeed = 0;
  mMorale.Reset();
  mRage.Reset();
  mNemesis.Reset();
  mFate.Reset();
  NewCrew(keepFaces);

  mFlags = 0;
  mReserved = 0;
  for (RModule& module : mModules) {
    module.Reset();
    module.mStepProgress = 1.0f;
  }
  InstallModule(39, "Power");
  InstallModule(40, "Cryogenics");
  InstallModule(58, "Cedar");
  Lander::Live() = Lander{};  // home, with no target
  for (SlotEntry& entry : mSlots) entry = SlotEntry{};
  if (ProductionQueue* queue = ProductionQueue::Get()) queue->Clear();
  SetupStartingCrew();
  // Nobody is awake: the story's "MISSION STARTED:O1" sets flag 1, which
  // opens the cryo tab where the player wakes the crew.
  RecalcBase();
  if (ProgressRecords* progress = Progress()) progress->Reset();
  // Battle: the current battlefield's records are reset;
  HighestFinishedEncounter = 0;
  gEncountersFinished = 0;
  mSelected = -1;
  mClaimedSites[0] = mClaimedSites[1] = mClaimedSites[2] = 0;
  mClaimedSites[3] = mClaimedSites[4] = mClaimedSites[5] = 0;
  mRepairSpending = 0.0f;
  mBattleTime[0] = mBattleTime[1] = mBattleTime[2] = 0.0f;
  SetFlag(23);
  // Seven empty loadout slots; a visit to the loadouts page ends with the
  // old crew, and nothing of it is put back.
  mLoadouts = LoadoutCollection();
  mDirty = true;
}

// The crew vector owns its units, so they are deleted before it is cleared. The selection is an
// index into that list and goes with them.
void CPlayer::NewCrew(bool keepFaces) {
  for (CUnit* unit : mCrew) delete unit;
  mCrew.clear();
  mSelected = -1;
  std::vector<int32_t> identities;
  if (CrewManager* manager = CrewManager::Get()) manager->DrawRecruits(identities);
  // A new crew's ids run from 0 again: they are its tiles in the face atlas.
  CUnit::sNextId = 0;
  for (int32_t identity : identities) mCrew.push_back(new CUnit(-1, identity));
  if (!keepFaces) {
    std::vector<CrewFace> faces;
    faces.reserve(mCrew.size());
    for (const CUnit* unit : mCrew) faces.push_back(CrewFaceOf(*unit));
    PrepMaster(faces);
  }
  const int roles = RoleChoiceCount(IsFlag(9), IsFlag(10));
  for (CUnit* unit : mCrew) unit->mRole = BestRoleOf(*unit, roles);
  AllocateJobs();
  // Crew: the auto-equipment selections are cleared;
  // Re-equipped and settled, never with hover armour.
  AutoEquip::Get().Run(true, true);
}

// Goes round five jobs, giving each pass's job to the best-suited member still without one.
// JOB_NONE marks those still free, so it is set on everyone first. On a tie the earlier member
// wins.
void CPlayer::AllocateJobs() {
  for (CUnit* unit : mCrew) unit->mJob = JOB_NONE;
  for (int j = 0; j < CrewCount(); ++j) {
    int job = j % 5;
    // In every third group of five, scavenger becomes engineer: passes 10 to 14 and 25 to 29 are
    // the first two such groups.
    if ((j / 5) % 3 == 2 && job == JOB_SCAVENGER) job = JOB_ENGINEER;
    CUnit* best = nullptr;
    float bestScore = 0.0f;
    for (CUnit* unit : mCrew) {
      if (unit->mJob != JOB_NONE) continue;
      const float score = JobSuitability(unit->mStats, job);
      if (!best || score > bestScore) best = unit, bestScore = score;
    }
    if (best) best->mJob = job;
  }
}

// Each pick moves a member out of the reserve, so the next BestReserveFor finds someone else; with
// the reserve empty it returns -1, Unit gives null and the pick is skipped. With enough reserve
// this leaves 12 + 8 = 20 dead and 12 in cryo. The first 12 dead are drawn before the cryo group,
// so they take the best suited.
void CPlayer::SetupStartingCrew() {
  int wounds = 0;
  const auto wound = [&wounds](CUnit& unit) {
    // The count runs on across both wounding loops, so the five slots take turns: wound 12,
    // counted from 0, uses offset 12 % 5 = 2.
    unit.SetWound(kFirstLimbSlot + wounds % 5, false);
    ++wounds;
    unit.SetState(CS_DEAD, true);
  };
  for (int round = 0; round < 2; ++round)
    for (int job : {0, 0, 1, 3, 2, 4})
      if (CUnit* unit = Unit(BestReserveFor(job))) {
        unit->mJob = job;
        wound(*unit);
      }
  for (int job : {0, 0, 0, 0, 1, 3, 4, 4, 2, 2, 1, 3})
    if (CUnit* unit = Unit(BestReserveFor(job))) {
      unit->mJob = job;
      unit->SetState(CS_CRYO, true);
      unit->mCryoBlend = 0.0f;
    }
  int taken = 0;
  for (int i = CrewCount() - 1; i >= 0 && taken < 8; --i)
    if (mCrew[i]->mState == CS_RESERVE) {
      wound(*mCrew[i]);
      ++taken;
    }
}

// Does nothing for an unknown id or tech name. The raised built count also keeps the tech out of
// the craftable totals in RefreshCounters, and a second call would count it twice.
void CPlayer::InstallModule(int id, const char* name) {
  RModule* module = ModuleById(id);
  const int tech = SearchTechIndex(name);
  if (!module || tech < 0) return;
  module->mTarget = tech;
  module->mDone = true;
  ++TechAt(tech)->mBuiltCount;
  mDirty = true;
}

// ---- flags and counters

void CPlayer::SetFlag(int bit) {
  // A flag already set returns here, so the roles below are chosen again only when flag 9 or 10
  // goes from clear to set.
  if (bit < 0 || bit >= 64 || IsFlag(bit)) return;
  mFlags |= uint64_t{1} << bit;
  mDirty = true;
  // Psi and the Storm Staff open roles 8 and 9 to the crew not on duty.
  if (bit == 9 || bit == 10) {
    const int roles = RoleChoiceCount(IsFlag(9), IsFlag(10));
    for (CUnit* unit : mCrew)
      if (unit->mState != CS_AWAKE) unit->mRole = BestRoleOf(*unit, roles);
  }
}

// Clearing flag 9 or 10 leaves the roles given out by SetFlag as they are.
void CPlayer::ClearFlag(int bit) {
  if (bit < 0 || bit >= 64) return;
  mFlags &= ~(uint64_t{1} << bit);
  mDirty = true;
}

// Grows the list on demand with zeros: bumping counter 5 in an empty list makes six entries.
// Counter reads 0 for those not yet made, and counting stops at the cap.
void CPlayer::BumpCounter(int n) {
  if (n < 0) return;
  if (static_cast<int>(mCounters.size()) <= n) mCounters.resize(n + 1, 0);
  if (mCounters[n] < kCounterCap) ++mCounters[n];
}

int CPlayer::Counter(int n) const { return n >= 0 && n < static_cast<int>(mCounters.size()) ? mCounters[n] : 0; }

// ---- crew

CUnit* CPlayer::Unit(int i) const { return i >= 0 && i < CrewCount() ? mCrew[i] : nullptr; }

int CPlayer::IndexOf(const CUnit* unit) const {
  const auto it = std::find(mCrew.begin(), mCrew.end(), unit);
  return it == mCrew.end() ? -1 : static_cast<int>(it - mCrew.begin());
}

std::string CPlayer::UnitName(int i) const {
  const CUnit* unit = Unit(i);
  return unit ? unit->mName : std::string();
}

std::string CPlayer::UnitJobName(int i) const {
  const CUnit* unit = Unit(i);
  return unit && unit->mJob >= 0 && unit->mJob < JOB_COUNT ? JobNames[unit->mJob] : "";
}

// A negative index clears the selection; one past the end picks the last member, so with 10 crew,
// 25 selects 9.
void CPlayer::SelectUnit(int i) {
  if (i < 0 || mCrew.empty()) mSelected = -1;
  else mSelected = std::min(i, CrewCount() - 1);
}

void CPlayer::EquipSelected(int32_t code) {
  CUnit* unit = SelectedUnit();
  if (!unit) return;
  for (int n = 0; n < kCrewSlotCount; ++n)
    if (unit->mSlots[n].mContent < 0) {
      unit->PutInSlot(n, code);
      return;
    }
}

void CPlayer::UnequipSelected(int slot) {
  if (CUnit* unit = SelectedUnit()) unit->ClearSlot(slot);
}

// Takes members from the front of the list, while LoseReserve takes them from the back. Asking for
// more than there are moves them all.
void CPlayer::ArriveFromReserve(int n) {
  for (CUnit* unit : mCrew)
    if (n > 0 && unit->mState == CS_RESERVE) {
      unit->SetState(CS_CRYO, true);
      --n;
    }
  mDirty = true;
}

int CPlayer::ReserveCount() const {
  return static_cast<int>(std::count_if(mCrew.begin(), mCrew.end(), [](const CUnit* u) { return u->mState == CS_RESERVE; }));
}

void CPlayer::LoseReserve(int n) {
  for (int i = CrewCount() - 1; i >= 0 && n > 0; --i)
    if (mCrew[i]->mState == CS_RESERVE) {
      mCrew[i]->RandomWound();
      mCrew[i]->SetState(CS_DEAD, true);
      --n;
    }
  mDirty = true;
}

void CPlayer::RecycleDead(int n) {
  for (CUnit* unit : mCrew)
    if (n > 0 && unit->mState == CS_DEAD) {
      unit->SetState(CS_GONE, true);
      --n;
    }
  mDirty = true;
}

// A tie keeps the lower index; the result is -1 when nobody is in reserve.
int CPlayer::BestReserveFor(int job) const {
  int best = -1;
  float bestScore = 0.0f;
  for (int i = 0; i < CrewCount(); ++i) {
    if (mCrew[i]->mState != CS_RESERVE) continue;
    const float score = JobSuitability(mCrew[i]->mStats, job);
    if (best < 0 || score > bestScore) best = i, bestScore = score;
  }
  return best;
}

namespace {
// Encounters active, neither finished nor failed, whose site's cell the map
// has revealed (shown), within the lander's reach or not.
int AccessibleMissionSites() {
  const WorldEncounters* table = WorldEncounters::Get();
  const std::vector<Site>& sites = SiteList();
  int n = 0;
  for (int32_t e = 0; e < table->Count(); ++e) {
    if (!table->IsActive(e) || table->IsFinished(e) || table->IsFailed(e)) continue;
    const int32_t s = table->Site(e);
    if (s < 0 || s >= static_cast<int32_t>(sites.size())) continue;
    const MapCell* cell = RWorldMap::Get().CellAt(sites[static_cast<size_t>(s)].mCell);
    if (cell && cell->Has(CELL_SHOWN)) ++n;
  }
  return n;
}
}  // namespace

void CPlayer::RefreshCounters() {
  for (int32_t& counter : mStatus) counter = 0;
  for (const CUnit* unit : mCrew) {
    if (unit->mState == CS_CRYO && !unit->mWounds) ++mStatus[0];
    if (unit->mState == CS_AWAKE && !unit->mWounds && unit->FreePerkSlots() > 0) ++mStatus[1];
  }
  // Counts researched techs that have none built and can be crafted now. The two inner masks split
  // 0x1F93A without overlap: type 8 is bit 0x100 and counts in mStatus[2], type 11 is bit 0x800
  // and counts in mStatus[3], and type 2 falls outside and is skipped.
  for (TechItem* item : GetTechList()) {
    if (!item->mResearched || item->mBuiltCount > 0 || item->mType < 0) continue;
    const uint32_t bit = 1u << item->mType;
    if (!(bit & 0x1F93Au)) continue;
    if (item->MaxCraftable() < 1) continue;
    if (bit & 0x110u) ++mStatus[2];
    else if (bit & 0x1F82Au) ++mStatus[3];
  }
  mStatus[4] = GroupStatusSum(4);
  mStatus[6] = AccessibleMissionSites();
  mDirty = false;
}

// Blends move on every call, but the counters are recounted at most once per call, however many
// changes marked the player dirty.
void CPlayer::Update(float frameDelta) {
  for (CUnit* unit : mCrew) unit->UpdateBlends(frameDelta);
  if (mDirty) RefreshCounters();
  // mBattleTime is not kept here yet: the frame time of a current battle
  // goes, by its state, to the battle clock's phase timers instead
  // (AdvanceBattlePhases, which the game's frame calls after this).
}

// The position in the table is the page number, so reordering entries would rename pages. A page
// out of range gives an empty string, never null.
const char* PageShortName(int page) {
  static const char* const kPages[29] = {"Cryo",    "Status", "Equip",    "Psi",      "Medical", "Perks",
                                         "Core",    "Ring",   "Defense",  "Build",    "Recycle", "Research",
                                         "Archive", "Insight", "Vault",   "Sci",      "Eng",     "Bio",
                                         "Chems",   "Arc",    "Map",      "Intel",    "Squad",   "Loadouts",
                                         "Ship",    "Scavenge", "Story",  "Event",    "Decoy"};
  return page >= 0 && page < 29 ? kPages[page] : "";
}
