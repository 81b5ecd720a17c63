#pragma once
// The squad's loadout for the balance tests, the visibility switch they
// sweep, and the weapon damage table. "The squad" is every crew member in
// a squad, in crew order.

#include <cstdint>
#include <vector>

// Empties slots slotClass .. the last slot of its group for every squad
// member.
void ClearSlotGroup(int slotClass);
// Deals the items out over the squad: for each member in turn its group
// from slotClass is emptied and every slot of it that the member may use
// (slotClass alone unless wholeGroup) takes the next item, round the list;
// then slot 5 takes the "Vision X Goggles". Indices that are no item are
// left out; an empty list only empties the slots.
void EquipTestItems(const std::vector<int32_t>& items, int slotClass, bool wholeGroup);
// The switches off, items and abilities cleared, the five test weapons
// dealt out and every member in "Microplate".
void ResetTestLoadout();
// Arms the switch; the value is whether index is not 0.
void SetTestSwitch(int index, int count);
// "Out\\Balance\\DPS.csv": every weapon's damage, fire cycle and damage
// rate with three significant digits.
void WriteDamageTable();
