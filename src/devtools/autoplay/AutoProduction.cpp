#include "devtools/autoplay/AutoProduction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "devtools/autoplay/AutoRoutines.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "worldmap/MissionBrief.h"

namespace {

constexpr int kBuildFlag = 12;

bool BuildFlag() { return CPlayer::Get().IsFlag(kBuildFlag); }

int GroupEnd(int group) { return LastOfTechGroup(group) + 1; }

// Slots of the item's group holding that item (0 without the build flag).
int InGroup(const TechItem& item) {
  return BuildFlag() ? CountInModules(item.mIndex, item.mSlotClass, GroupEnd(item.mSlotClass)) : 0;
}

int FirstSlotHolding(int group, int code) {
  CPlayer& player = CPlayer::Get();
  for (int id = group; id < GroupEnd(group); ++id)
    if (const RModule* module = player.ModuleById(id); module && module->mTarget == code) return id;
  return -1;
}

// A module the base holds no copy of while every slot of its group is
// taken may take the last slot of a module the group holds more than once:
// a research sphere goes no further than a researched module the base
// lacks, so without this the slots fill with second copies and the research
// stops for good. -1 when the item is no such module or no slot holds a
// second copy.
int SpareCopySlot(const TechItem& item) {
  if (item.mType != TT_MODULE || !BuildFlag() || InGroup(item) > 0) return -1;
  const int end = GroupEnd(item.mSlotClass);
  if (CountInModules(-1, item.mSlotClass, end) > 0) return -1;
  CPlayer& player = CPlayer::Get();
  for (int id = end - 1; id >= item.mSlotClass; --id) {
    const RModule* module = player.ModuleById(id);
    if (module && module->mTarget >= 0 && CountInModules(module->mTarget, item.mSlotClass, end) > 1) return id;
  }
  return -1;
}

// The amount already queued for production.
int Queued(const TechItem& item) { return item.mQueued ? item.mCount : 0; }

struct NamedModule {
  const char* name;
  int target;
};
constexpr NamedModule kNamedModules[] = {
    {"Laboratory", 3}, {"Engineering Bay", 3}, {"Factory", 4}, {"Biodome", 2}, {"Hydroponics", 2}};

// The index of each named module, looked up once (again only when the tech
// list has changed under it: a missing name stays -1 and never matches).
int NamedIndex(size_t i) {
  static int indices[std::size(kNamedModules)];
  static size_t listSize = 0;
  static bool looked = false;
  if (!looked || listSize != GetTechList().size()) {
    looked = true;
    listSize = GetTechList().size();
    for (size_t k = 0; k < std::size(kNamedModules); ++k) indices[k] = SearchTechIndex(kNamedModules[k].name);
  }
  return indices[i];
}

int ModuleTarget(const TechItem& item) {
  for (size_t i = 0; i < std::size(kNamedModules); ++i)
    if (NamedIndex(i) >= 0 && NamedIndex(i) == item.mIndex) return kNamedModules[i].target;
  if (item.HasFlag(TF_QUARTERS)) return 4;
  if (item.HasFlag(TF_UNIQUE)) return 1;
  if (LastOfTechGroup(item.mSlotClass) == item.mSlotClass) return 1;
  if (item.HasFlag(TF_ADV)) return 3;
  return 2;
}

}  // namespace

int ProductionTarget(const TechItem& item) {
  const int tier = GetShipTier();
  switch (item.mType) {
    case TT_WEAPON:
    case TT_ARMOR:
    case TT_UNIT_EQUIP:
      return SquadSizeForTier(tier);
    case TT_DRONE:
    case TT_CREATURE: {
      static constexpr int kAux[4] = {0, 1, 2, 4};
      return kAux[std::clamp(tier, 0, 3)];
    }
    case TT_MODULE:
      return ModuleTarget(item);
    case TT_BASE_DEFENSE:
      return 2;
    case TT_VEHICLE_UPGRADES:
    case TT_VEHICLE_HOLD:
    case TT_VEHICLE_COMBAT:
      return 1;
    case TT_SHIP:
      return tier > 0 && item.mPrimary > tier ? 1 : 0;
    default:
      return 0;
  }
}

int OwnedCount(const TechItem& item) {
  switch (item.mType) {
    case TT_RESOURCE:
      return item.StockCount();
    case TT_WEAPON:
    case TT_ABILITY:
    case TT_ARMOR:
    case TT_ROBOTICS:
    case TT_SYNTHETICS:
    case TT_SIGNS:
    case TT_UNIT_EQUIP:
      return CountInCrewSlots(item.mIndex) + item.StockCount() + Queued(item);
    case TT_DRONE:
    case TT_CREATURE:
      return CountInAux(item.mIndex) + item.StockCount() + Queued(item);
    case TT_BASE_DEFENSE:
    case TT_MODULE:
    case TT_VEHICLE_UPGRADES:
    case TT_VEHICLE_HOLD:
    case TT_VEHICLE_COMBAT:
    case TT_SHIP:
      return InGroup(item);
    default:
      return 0;
  }
}

int OwnedPredecessorCount(const TechItem& item) {
  if (item.mIndex <= 0) return 0;
  const TechItem* before = TechAt(item.mIndex - 1);
  return before && before->HasFlag(TF_ADV) ? InGroup(*before) : 0;
}

int SlotLimit(const TechItem& item) {
  switch (item.mType) {
    case TT_MODULE:
      if (SpareCopySlot(item) >= 0) return 1;
      [[fallthrough]];
    case TT_BASE_DEFENSE:
    case TT_VEHICLE_HOLD:
    case TT_VEHICLE_COMBAT:
      return BuildFlag() ? CountInModules(-1, item.mSlotClass, GroupEnd(item.mSlotClass)) : 0;
    case TT_VEHICLE_UPGRADES:
      return InGroup(item) == 0 ? 1 : 0;
    default:
      return -1;
  }
}

int SuccessorSlotCount(const TechItem& item) {
  if (!item.HasFlag(TF_ADV)) return 0;
  const TechItem* next = TechAt(item.mIndex + 1);
  return next ? InGroup(*next) : 0;
}

int ProductionQuantity(TechItem& item) {
  const int craftable = item.MaxCraftable();
  int target = ProductionTarget(item);
  if (target > 1) target = std::min(target, static_cast<int>(std::floor(std::sqrt(static_cast<double>(std::max(craftable, 0))))));
  const int need = target - OwnedCount(item) - OwnedPredecessorCount(item);
  if (need < 1) return 0;
  int can = craftable;
  const int limit = SlotLimit(item) + SuccessorSlotCount(item);
  if (limit >= 0 && can >= limit) can = limit;
  return std::max(0, std::min(need, can));
}

void ProduceOne(TechItem& item) {
  switch (item.mType) {
    case TT_RESOURCE:
    case TT_WEAPON:
    case TT_ARMOR:
    case TT_DRONE:
    case TT_UNIT_EQUIP:
    case TT_CREATURE:
      if (ProductionQueue* queue = ProductionQueue::Get()) queue->Toggle(&item, 1, true);
      break;
    case TT_BASE_DEFENSE:
    case TT_MODULE:
    case TT_VEHICLE_UPGRADES:
    case TT_VEHICLE_HOLD:
    case TT_VEHICLE_COMBAT:
      InstallInGroup(item);
      break;
    case TT_SHIP:
      CPlayer::Get().ModuleCommand(item.mSlotClass, item.mIndex);
      break;
    default:
      break;
  }
}

void InstallInGroup(const TechItem& item) {
  int slot = -1;
  if (item.HasFlag(TF_ADV))
    if (const TechItem* next = TechAt(item.mIndex + 1)) slot = FirstSlotHolding(item.mSlotClass, next->mIndex);
  if (slot < 0) slot = FirstSlotHolding(item.mSlotClass, -1);
  if (slot < 0) slot = SpareCopySlot(item);
  // A group with no slot left to take it builds nothing.
  if (slot >= 0) CPlayer::Get().ModuleCommand(slot, item.mIndex);
}
