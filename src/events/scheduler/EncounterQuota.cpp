/*
 * Works in two passes over the table: the first counts the places that open encounters hold in
 * each group, the second releases queued ones while their group has room.
 */
#include "events/scheduler/EncounterQuota.h"

#include <array>

int32_t EncounterGroupOf(int32_t faction) {
  static constexpr int32_t kGroups[10] = {0, 10, 2, 3, 4, 5, 6, 10, 10, 10};
  if (faction < 0 || faction >= 10) return 10;
  return kGroups[faction];
}

std::vector<size_t> ReleaseQueuedEncounters(std::vector<QuotaEncounter>& encounters) {
  std::array<int32_t, kEncounterGroups> taken{};
  for (const QuotaEncounter& e : encounters)
    if (e.open) ++taken[static_cast<size_t>(EncounterGroupOf(e.faction))];
  std::vector<size_t> released;
  for (size_t i = 0; i < encounters.size(); ++i) {
    QuotaEncounter& e = encounters[i];
    int32_t& places = taken[static_cast<size_t>(EncounterGroupOf(e.faction))];
    // With faction 1 open, a queued faction 7 takes group 10's second place and a queued faction 8
    // after it stays queued.
    if (!e.queued || places >= kPlacesPerGroup) continue;
    e.queued = false;
    e.active = true;
    ++places;
    released.push_back(i);
  }
  return released;
}
