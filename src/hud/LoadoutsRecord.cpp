/*
 * Walks the loadout record with one sequence of calls for both directions: saving sends out the
 * starting values of the locals, loading overwrites them and lets them go. Each count comes before
 * the items it governs, so a refused count ends the walk, as the position of everything after it
 * is unknown.
 */
#include "hud/LoadoutsRecord.h"

#include <limits>
#include <string>

#include "core/files/SArc.h"

namespace {
constexpr const char* kSlotNames[] = {"A", "B", "C", "D", "E", "F", "REVERT"};
constexpr int32_t kSlots = 7;
constexpr int32_t kSummaryEntries = 16;
constexpr int32_t kSections = 4;
// A summary entry of a slot not unlocked.
constexpr int32_t kNotUnlocked = -3;
// A slot with an empty name, summary and no sections: four counts and the index.
constexpr size_t kMinSlotBytes = 16;
constexpr size_t kPairBytes = 8;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
}  // namespace

void SerialiseLoadoutsRecord(SArc& arc) {
  int32_t slots = kSlots;
  if (!arc.SerialiseCount(slots, kMax, kMinSlotBytes)) return;
  for (int32_t slot = 0; slot < slots; ++slot) {
    // A loaded count may exceed seven; the test keeps the name table from being read past its end.
    std::string name = slot < kSlots ? kSlotNames[slot] : "";
    int32_t index = slot;
    arc.SerialiseString(name);
    arc.SerialiseInt(index);
    int32_t entries = kSummaryEntries;
    if (!arc.SerialiseCount(entries, kMax, 4)) return;
    for (int32_t i = 0; i < entries; ++i) {
      int32_t entry = kNotUnlocked;
      arc.SerialiseInt(entry);
    }
    int32_t sections = kSections;
    if (!arc.SerialiseCount(sections, kMax, 4)) return;
    for (int32_t section = 0; section < sections; ++section) {
      // Saving writes this zero, so a section is a bare count with no pairs behind it.
      int32_t pairs = 0;
      if (!arc.SerialiseCount(pairs, kMax, kPairBytes)) return;
      for (int32_t i = 0; i < pairs; ++i) {
        int32_t pair[2] = {};
        arc.Bytes(pair, sizeof(int32_t), 2);
      }
    }
  }
}
