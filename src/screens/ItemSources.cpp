/*
 * Builds the rows of the item lists from the tech table. MakeRows goes through the item types and
 * asks Passes about each item; Passes ends with the virtual IsExcluded, through which ProdSrc
 * drops what the base's modules already hold. The sources are shared statics, and
 * MarkItemSourcesDirty flags them for rebuilding.
 */
#include "screens/ItemSources.h"

#include <algorithm>

#include "events/EventCodes.h"
#include "gui/pages/PageLayout.h"
#include "gui/widgets/ScrollList.h"
#include "research/TechItem.h"
#include "screens/ListGroups.h"
#include "screens/ListRows.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"

namespace {

constexpr int kShipModule = 58;

// Both ends of the range count; missing and empty modules are passed over.
bool ModuleHolds(int first, int last, int tech) {
  CPlayer& player = CPlayer::Get();
  for (int id = first; id <= last; ++id)
    if (const RModule* module = player.ModuleById(id); module && module->Tech() && module->Tech()->mIndex == tech)
      return true;
  return false;
}

// A module that does not exist counts as empty too.
bool ModuleEmpty(int id) {
  const RModule* module = CPlayer::Get().ModuleById(id);
  return !module || !module->Tech();
}

// Looked up when asked: a module list is rebuilt only on a refresh.
int QuartersIndex() { return FindTechIndex("Quarters"); }

}  // namespace

const char* ItemTypeHeading(int type) {
  // The type is the index, so the names must keep the order of the TT_ values.
  static const char* const kNames[TT_COUNT] = {"Resource", "Weapon",    "Ability", "Armor",          "Defense",
                                               "Drone",    "Robotics",  "Synthetics", "Module",      "Tactic",
                                               "Signs",    "Unit Equipment", "Ship Upgrades", "Scavenging",
                                               "Combat",   "Ship",      "Creature"};
  return type >= 0 && type < TT_COUNT ? kNames[type] : "";
}

ItemSrc::ItemSrc(std::initializer_list<int> slotKinds) {
  for (int kind : slotKinds)
    if (kind >= 0) mSlotKinds.push_back(kind);
}

bool ItemSrc::Passes(const TechItem& item, int type) const {
  if (item.mType != type || !item.mResearched) return false;
  // An empty list of slot kinds turns this test off.
  if (!mSlotKinds.empty() && std::find(mSlotKinds.begin(), mSlotKinds.end(), item.mSlotClass) == mSlotKinds.end())
    return false;
  if (type == TT_SHIP) {
    const RModule* ship = CPlayer::Get().ModuleById(kShipModule);
    const int installed = ship && ship->Tech() ? ship->Tech()->mIndex : -1;
    // Only ships with a higher index than the fitted one are offered: with 120 fitted, 120 is
    // hidden and 121 shown. With none fitted, -1 lets every ship through.
    if (item.mIndex <= installed) return false;
  }
  if (IsExcluded(type, item.mIndex)) return false;
  return !mInStockOnly || item.StockCount() > 0;
}

void ItemSrc::MakeRows(InterfaceScrollList& list) {
  list.mTarget = list.mScroll = 0;
  list.mRowHeight = 0;
  // A copy, so sorting by falling index leaves the tech table's own order alone.
  std::vector<TechItem*> techs = GetTechList();
  std::stable_sort(techs.begin(), techs.end(), [](const TechItem* a, const TechItem* b) { return a->mIndex > b->mIndex; });
  const PageGroups& groups = GetPageSelection().mGroups;
  for (int t = 0; t < TT_COUNT; ++t) {
    bool headed = false;
    for (const TechItem* item : techs) {
      if (!item || !Passes(*item, t)) continue;
      // The heading waits for the first item that passes, so a type with no items gets none.
      if (!headed) {
        headed = true;
        list.AddChild(MakeTitleRow(float(int(list.width)), groups.mItemTypes.IsOpen(t), ItemTypeHeading(t),
                                   UIRect::Command{TAP_CAT, t}));
        // A closed group keeps its heading and skips its rows; the outer loop goes on to the next
        // type.
        if (!groups.mItemTypes.IsOpen(t)) break;
      }
      auto* row = new UIListItem;
      row->mKey = item->mIndex;
      row->mEvent = UIRect::Command{TAP_ITEM, item->mIndex};
      row->mTooltip = UIRect::Command{HelpCode(), item->mIndex};
      AddListRow(list, row);
    }
  }
}

bool ProdSrc::IsExcluded(int type, int tech) const {
  const TechItem* item = TechAt(tech);
  if (!item) return true;
  // The range test relies on the upgrade types being numbered consecutively. Upgrades that are not
  // unique stay on offer even when fitted.
  if (type >= TT_VEHICLE_UPGRADES && type <= TT_VEHICLE_COMBAT)
    return item->HasFlag(TF_UNIQUE) && ModuleHolds(59, 70, tech);
  if (type == TT_MODULE) {
    // Decided before the general rule, which would hide "Quarters" as soon as one of modules 42 to
    // 45 held it.
    if (tech == QuartersIndex()) return !ModuleEmpty(42) && !ModuleEmpty(43) && !ModuleEmpty(44) && !ModuleEmpty(45);
    // Any item held in 39 to 49 is left out, but one held in 21 to 38 only if unique: a common
    // item in 25 can be built again, one in 40 cannot.
    return ModuleHolds(39, 49, tech) || (item->HasFlag(TF_UNIQUE) && ModuleHolds(21, 38, tech));
  }
  return false;
}

ItemSrc& GetSquadItemList() {
  static ItemSrc source{90};
  return source;
}
ItemSrc& GetAllItemList() {
  // No slot kinds, so items of every slot class pass.
  static ItemSrc source{};
  return source;
}
ItemSrc& GetEquipItemList() {
  static ItemSrc source{0, 2, 3};
  return source;
}
ProdSrc& GetMedicalProdList() {
  static ProdSrc source{15, 16, 17, 18, 19, 20};
  return source;
}
ProdSrc& GetCoreProdList() {
  static ProdSrc source{39, 40, 41, 42, 46, 47, 48, 49};
  return source;
}
ProdSrc& GetRingProdList() {
  static ProdSrc source{21};
  return source;
}
ProdSrc& GetDefenceProdList() {
  static ProdSrc source{50};
  return source;
}
ProdSrc& GetSlot72ProdList() {
  static ProdSrc source{72};
  return source;
}
ProdSrc& GetShipProdList() {
  static ProdSrc source{58, 67};
  return source;
}
ProdSrc& GetHoldProdList() {
  static ProdSrc source{59};
  return source;
}

// A new source must be added to this list by hand, or its rows will miss these refreshes.
void MarkItemSourcesDirty() {
  for (ScrollSrc* s : std::initializer_list<ScrollSrc*>{
           &GetSquadItemList(), &GetAllItemList(), &GetEquipItemList(), &GetMedicalProdList(), &GetCoreProdList(),
           &GetRingProdList(), &GetDefenceProdList(), &GetSlot72ProdList(), &GetShipProdList(), &GetHoldProdList()})
    s->mRebuild = 1;
}
