/*
 * Equips the deployed crew for balance tests, sets the test switch and writes the weapon damage
 * table. ResetTestLoadout is the full reset: it disarms the switch, empties slot groups and deals
 * out the test items through EquipTestItems. Slot changes go through ForSquad, so the order of
 * mCrew decides who gets which item.
 */
#include "devtools/trials/TestLoadout.h"

#include <string>

#include "battle/WeaponState.h"
#include "core/math/NumberText.h"
#include "devtools/trials/AspectTrackers.h"
#include "research/TechItem.h"
#include "research/TechUtil.h"
#include "strategy/base/OutputFile.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr int kGoggleSlot = 5;

template <typename Fn>
void ForSquad(Fn fn) {
  for (CUnit* unit : CPlayer::Get().mCrew)
    if (unit && unit->mDeployed) fn(*unit);
}

void ClearGroup(CUnit& unit, int slotClass) {
  // Starting inside a group empties only the slots from there to its end.
  const int last = LastOfTechGroup(slotClass);
  for (int j = slotClass; j <= last; ++j) unit.ClearSlot(j);
}

// The items of the names that exist, in order.
std::vector<int32_t> ItemsNamed(std::initializer_list<const char*> names) {
  // Names not found are left out, so the list can be shorter than the names given.
  std::vector<int32_t> items;
  for (const char* name : names)
    if (const int i = FindTechIndex(name); i >= 0) items.push_back(i);
  return items;
}

}  // namespace

void ClearSlotGroup(int slotClass) {
  ForSquad([slotClass](CUnit& unit) { ClearGroup(unit, slotClass); });
}

void EquipTestItems(const std::vector<int32_t>& given, int slotClass, bool wholeGroup) {
  std::vector<int32_t> items;
  for (int32_t item : given)
    if (TechAt(item)) items.push_back(item);
  // Looked up once per table: a reloaded table may have moved it.
  static int goggles = -1;
  if (!TechAt(goggles) || TechAt(goggles)->mName != "Vision X Goggles") goggles = FindTechIndex("Vision X Goggles");
  // Kept outside the lambda so that dealing carries on from one member to the next: with five
  // items and one usable slot each, the sixth member gets the first item again. A slot the member
  // cannot use takes no item from the round.
  size_t c = 0;
  const int last = wholeGroup ? LastOfTechGroup(slotClass) : slotClass;
  ForSquad([&](CUnit& unit) {
    ClearGroup(unit, slotClass);
    // The test for an empty list also keeps the remainder below from dividing by zero.
    for (int j = slotClass; j <= last && !items.empty(); ++j)
      if (unit.CanUseSlot(j)) unit.PutInSlot(j, items[c++ % items.size()]);
    // The slot is emptied even when the goggles do not exist.
    unit.ClearSlot(kGoggleSlot);
    if (goggles >= 0) unit.PutInSlot(kGoggleSlot, goggles);
  });
}

void ResetTestLoadout() {
  TestSwitchArmed = TestSwitchValue = false;
  ClearSlotGroup(7);
  ClearSlotGroup(3);
  EquipTestItems(ItemsNamed({"Sniper Rifle", "Machinegun", "Rocket Launcher", "Plasma", "Vortex Gun"}), 0, false);
  EquipTestItems(ItemsNamed({"Microplate"}), 2, false);
}

void SetTestSwitch(int index, int) {
  TestSwitchArmed = true;
  TestSwitchValue = index != 0;
}

void WriteDamageTable() {
  std::string path;
  PrepareOutputFile(path, "Out\\Balance\\DPS.csv", false);
  AppendToFile(path, "%s", "Item,DPS,APS,DPA\n");
  for (const TechItem* item : GetTechList()) {
    // Only items of slot class 0 are listed; empty entries of the tech list are passed over.
    if (!item || item->mSlotClass != 0) continue;
    const std::string line = CsvField(item->mName) + "," + FloatToString(item->GetDamage(), 3) + "," +
                             FloatToString(item->GetFireCycle(), 3) + "," + FloatToString(item->GetDamageRate(), 3) +
                             "\n";
    // Passed as an argument, so a percent sign in an item's name is not read as a format.
    AppendToFile(path, "%s", line.c_str());
  }
}
