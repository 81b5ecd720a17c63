/*
 * Turns slot 3 into "Save\Game3.sav"; a slot out of range gives no path.
 */
#include "app/saves/SaveSlotNames.h"

std::string SaveSlotName(int slot) {
  if (slot < 0 || slot >= kSaveSlots) return {};
  return "Save\\Game" + std::to_string(slot) + ".sav";
}
