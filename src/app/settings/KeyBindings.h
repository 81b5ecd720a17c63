#pragma once
// The keys bound to the ten action slots. A key holds at most one slot and a
// slot at most one key; both directions are kept so either lookup is direct.

#include <array>
#include <vector>

class KeyBindings {
 public:
  static constexpr int kSlots = 10;
  static constexpr int kKeys = 4096;

  static KeyBindings& Get();

  // Slot 0..9 takes key 0..4095, which leaves its old slot, and the slot's old
  // key is freed. Anything out of range changes nothing (a stored -1 too).
  void Bind(int slot, int key);
  // The key of a slot, -1 for none or for a slot out of range.
  int KeyOf(int slot) const;
  // The slot of a key, -1 for none or for a key out of range.
  int SlotOf(int key) const;
  // Every slot and key unbound.
  void Clear();

 private:
  KeyBindings();
  std::array<int, kSlots> mSlotKey;
  std::vector<int> mKeySlot;
};
