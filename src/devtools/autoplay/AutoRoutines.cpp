/*
 * Reads and changes the player's slots, modules and crew directly, without going through the
 * production queue. The forced preparation finishes research first, then fits what is researched
 * into empty module slots. The encounter tests combine the encounter table's state with the flags
 * of the site's map cell. Apart from the random stream and a cached list of auxiliary items, the
 * routines keep no state of their own, so each answer reflects the game at the moment of the call.
 */
#include "devtools/autoplay/AutoRoutines.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/math/Random.h"
#include "devtools/progress/ProgressStats.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/MapCell.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {

constexpr int kLastSquadId = 89;
constexpr int kLastAuxId = 93;
constexpr int kFirstBaseModule = 21, kLastBaseModule = 38;
constexpr int kFirstLanderUpgrade = 67, kLastLanderUpgrade = 70;
constexpr int kBuildFlag = 12;

// Built at the first draw or seeding and shared by both, so a seed given before the first draw
// governs the whole sequence.
MTRand& Stream() {
  static MTRand stream;  // seeded 5489 on construction
  return stream;
}

// Both ends are included. Locked slots are passed over, and content below 0 means empty.
int FirstFreeSlot(int first, int last) {
  const CPlayer& player = CPlayer::Get();
  for (int id = first; id <= last; ++id)
    if (player.IsSlotUnlocked(id) && player.SquadSlotContent(id) < 0) return id;
  return -1;
}

// Null when the table is absent or the encounter or site index is out of range, so a non-null cell
// also proves that the table exists.
const MapCell* SiteCell(int32_t e) {
  const WorldEncounters* table = WorldEncounters::Get();
  if (!table || e < 0 || e >= table->Count()) return nullptr;
  const int32_t s = table->Site(e);
  if (s < 0 || s >= static_cast<int32_t>(SiteList().size())) return nullptr;
  return RWorldMap::Get().CellAt(GetSite(s).mCell);
}

// Fits the item into the module slot: installed and working at once.
void Install(int id, TechItem& item) {
  RModule* module = CPlayer::Get().ModuleById(id);
  if (!module) return;
  module->mTarget = item.mIndex;
  module->mDone = true;
}

}  // namespace

// For n = 5, a draw of 0.5 gives 2.5 and so index 2; a draw of 1.0 gives 5, which is brought back
// to 4. With n below 1 no number is drawn, so the stream does not advance.
int AutoRandomIndex(int n) {
  if (n < 1) return 0;
  const int k = static_cast<int>(std::floor(static_cast<float>(n) * Stream().NextFloat()));
  // The stream's float reaches 1.0 for its largest words: that draw is the last index.
  return k >= n ? n - 1 : k;
}

void SeedAutoRandom(uint32_t seed) { Stream().Seed(seed); }

int FreeSquadSlot() { return FirstFreeSlot(kFirstSquadId, kLastSquadId); }
int FreeAuxSlot() { return FirstFreeSlot(kFirstAuxId, kLastAuxId); }

bool IsIdleFit(const CUnit& crew) {
  if (crew.mState != CS_AWAKE || crew.mTargetState != CS_AWAKE) return false;
  return crew.ConditionClass() > 1;
}

// The end is exclusive, so callers pass the last id plus one. An id without a module object is not
// counted, even when code is -1.
int CountInModules(int code, int first, int end) {
  CPlayer& player = CPlayer::Get();
  int n = 0;
  for (int id = first; id < end; ++id)
    if (const RModule* module = player.ModuleById(id); module && module->mTarget == code) ++n;
  return n;
}

int CountInAux(int item) {
  const CPlayer& player = CPlayer::Get();
  int n = 0;
  for (int id = kFirstAuxId; id <= kLastAuxId; ++id)
    if (player.SquadSlotContent(id) == item) ++n;
  return n;
}

// Counts slots, not people: one crew member carrying two copies adds 2. A negative item returns 0
// at once, so empty slots cannot be counted this way.
int CountInCrewSlots(int item) {
  if (item < 0) return 0;
  int n = 0;
  for (const CUnit* crew : CPlayer::Get().mCrew)
    for (const CrewSlot& slot : crew->mSlots)
      if (slot.mContent >= 0 && slot.mContent == item) ++n;
  return n;
}

// Empties the squad slots and clears the deployed mark of the whole crew, keeping the two in step;
// the auxiliary slots are left as they are.
void ClearSquad() {
  CPlayer& player = CPlayer::Get();
  for (int id = kFirstSquadId; id <= kLastSquadId; ++id) player.SetSquadSlot(id, -1);
  for (CUnit* crew : player.mCrew) crew->mDeployed = false;
}

int PickAuxItem() {
  // Built on the first call and kept (again only when the tech list has
  // changed under it).
  static std::vector<int> list;
  static bool built = false;
  static size_t listSize = 0;
  if (!built || listSize != GetTechList().size()) {
    built = true;
    listSize = GetTechList().size();
    list.clear();
    for (const TechItem* item : GetTechList())
      if (item->mType == TT_DRONE || item->mType == TT_CREATURE) list.push_back(item->mIndex);
  }
  const int n = static_cast<int>(list.size());
  // The scan wraps round: with 5 entries and start 3 it tries 3, 4, 0, 1, 2. An empty list gives
  // start 0 and skips the loop, so the remainder by n is never taken with n = 0.
  const int start = AutoRandomIndex(n);
  for (int k = 0; k < n; ++k) {
    const int index = list[static_cast<size_t>((start + k) % n)];
    if (const TechItem* item = TechAt(index); item && item->StockCount() > 0) return index;
  }
  return -1;
}

// Research comes first because both fitting routines skip items that are not researched; what is
// finished here can be fitted in the same step.
void PrepareForcedStep() {
  CompleteAvailableResearch();
  if (CPlayer::Get().IsFlag(kBuildFlag)) AutoBuildModules();
  AutoFillLanderUpgrades();
}

void AutoBuildModules() {
  CPlayer& player = CPlayer::Get();
  for (TechItem* item : GetTechList()) {
    if (item->mType != TT_MODULE || !item->mResearched) continue;
    int slot = -1;
    // Items of slot class 21 share slots 21 to 38, take the first empty one and are held to a
    // single copy. Any other module has just the slot its class names, and is skipped if that is
    // taken. A module object must exist for each id from 21 to 38.
    if (item->mSlotClass == kFirstBaseModule) {
      if (CountInModules(item->mIndex, kFirstBaseModule, kLastBaseModule + 1) > 0) continue;
      for (int id = kFirstBaseModule; id <= kLastBaseModule && slot < 0; ++id)
        if (!player.ModuleById(id)->Tech()) slot = id;
    } else if (const RModule* module = player.ModuleById(item->mSlotClass); module && !module->Tech()) {
      slot = item->mSlotClass;
    }
    if (slot < 0) continue;
    Install(slot, *item);
    // The item must already be in the slot here, since completion runs on the slot's module and
    // not on the item.
    player.ModuleById(slot)->OnComplete();
    ++item->mBuiltCount;
    player.SetDirty();
    FireTrigger("BUILD:" + item->mName);
    item->UnlockChildren();
  }
}

void AutoFillLanderUpgrades() {
  CPlayer& player = CPlayer::Get();
  for (TechItem* item : GetTechList()) {
    if (item->mType != TT_VEHICLE_UPGRADES || !item->mResearched) continue;
    // One copy of each upgrade at most, in the first empty slot of 67 to 70. Once all four are
    // taken, further upgrades are passed over.
    if (CountInModules(item->mIndex, kFirstLanderUpgrade, kLastLanderUpgrade + 1) > 0) continue;
    for (int id = kFirstLanderUpgrade; id <= kLastLanderUpgrade; ++id) {
      if (player.ModuleById(id)->Tech()) continue;
      Install(id, *item);
      FireTrigger("BUILD:" + item->mName);
      break;
    }
  }
}

bool EncounterSiteReady(int32_t e) {
  const WorldEncounters* table = WorldEncounters::Get();
  const MapCell* cell = SiteCell(e);
  // The cell is tested first because it guards the table pointer used after it.
  if (!cell || table->IsQueued(e) || table->IsFinished(e) || !table->IsActive(e)) return false;
  return cell->Has(CELL_SHOWN) && cell->Has(CELL_EXPLORED);
}

bool EncounterOutOfRange(int32_t e) {
  const WorldEncounters* table = WorldEncounters::Get();
  const MapCell* cell = SiteCell(e);
  // Unlike EncounterSiteReady this does not ask for the encounter to be active: a shown site
  // beyond reach is enough.
  if (!cell || table->IsQueued(e) || table->IsFinished(e)) return false;
  return cell->Has(CELL_SHOWN) && !cell->Has(CELL_EXPLORED);
}

bool EncounterPending(int32_t e) {
  const WorldEncounters* table = WorldEncounters::Get();
  return table && e >= 0 && e < table->Count() && table->IsQueued(e);
}

int32_t FirstReadyEncounter() {
  const WorldEncounters* table = WorldEncounters::Get();
  const int32_t n = table ? table->Count() : 0;
  for (int32_t e = 0; e < n; ++e)
    if (EncounterSiteReady(e)) return e;
  return -1;
}

void ProgressMeter(float& completion, float& time, int campaignDays) {
  // The finished-encounter count of the campaign, as the progress
  // statistics keep it.
  completion = static_cast<float>(ProgressStats::EncounterCount()) / static_cast<float>(kCampaignEncounters);
  // Day 821 of 3284 gives 0.25. The ratio is not capped, so it passes 1 after the last campaign
  // day, and a campaign length of 0 or less gives 0.
  time = campaignDays > 0 ? static_cast<float>(GameCalendar::Get().GetDay()) / static_cast<float>(campaignDays) : 0.0f;
}

int SquadSizeForTier(int tier) {
  static constexpr std::array<int, 4> kSizes = {6, 6, 8, 12};
  // Tiers outside the table are clamped: -1 gives 6 and 5 gives 12.
  return kSizes[static_cast<size_t>(tier < 0 ? 0 : tier > 3 ? 3 : tier)];
}
