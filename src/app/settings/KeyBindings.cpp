/*
 * Keeps two tables that mirror each other, slot to key and key to slot, with -1 for unbound; every
 * change must keep both in step.
 */
#include "app/settings/KeyBindings.h"

KeyBindings& KeyBindings::Get() {
  static KeyBindings bindings;
  return bindings;
}

KeyBindings::KeyBindings() : mKeySlot(kKeys, -1) { mSlotKey.fill(-1); }

void KeyBindings::Clear() {
  mSlotKey.fill(-1);
  mKeySlot.assign(kKeys, -1);
}

void KeyBindings::Bind(int slot, int key) {
  if (slot < 0 || slot >= kSlots || key < 0 || key >= kKeys) return;
  // Old partners are freed first: with slot 0 on key 65 and slot 1 on key 66, Bind(0, 66) leaves
  // slot 1 and key 65 at -1.
  if (mKeySlot[key] >= 0) mSlotKey[mKeySlot[key]] = -1;
  if (mSlotKey[slot] >= 0) mKeySlot[mSlotKey[slot]] = -1;
  mSlotKey[slot] = key;
  mKeySlot[key] = slot;
}

int KeyBindings::KeyOf(int slot) const { return slot >= 0 && slot < kSlots ? mSlotKey[slot] : -1; }

int KeyBindings::SlotOf(int key) const { return key >= 0 && key < kKeys ? mKeySlot[key] : -1; }
