#pragma once
// The quota under which queued regular encounters open: each encounter's
// faction maps to a group, and every group has two places. Encounters that
// are already open take their places first; then, in table order, each
// queued encounter whose group still has a place opens and takes it.
//
// The story's encounter pass (ActivateStoryEncounters) runs it over the
// encounter table and opens each released encounter's site.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int32_t kEncounterGroups = 11;
inline constexpr int32_t kPlacesPerGroup = 2;

// {0, 10, 2, 3, 4, 5, 6, 10, 10, 10} for factions 0..9; a faction outside
// them (a bad data row) falls into group 10 with factions 1, 7, 8 and 9.
int32_t EncounterGroupOf(int32_t faction);

struct QuotaEncounter {
  int32_t faction = 0;
  bool open = false;    // available, or its site ready
  bool queued = false;
  bool active = false;
};

// Unqueues and activates the encounters the quota lets through; returns
// their positions in table order.
std::vector<size_t> ReleaseQueuedEncounters(std::vector<QuotaEncounter>& encounters);
