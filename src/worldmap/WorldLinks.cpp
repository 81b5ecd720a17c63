/*
 * Keeps the process-wide pointers to the installed provider and encounter table, and answers two
 * short queries through them. The provider pointer may be null, so its users test it first. The
 * table pointer never is: a null install puts the empty table back, so its users can call straight
 * through.
 */
#include "worldmap/WorldLinks.h"

namespace {
WorldLinks* gLinks = nullptr;

// The table until the encounter records install theirs: no encounters.
class NoEncounters : public WorldEncounters {
 public:
  int32_t Count() const override { return 0; }
  // With -1 for a site, a caller's range check on the site index fails before the site list is
  // touched.
  int32_t Site(int32_t) const override { return -1; }
  bool IsActive(int32_t) const override { return false; }
  bool IsFinished(int32_t) const override { return false; }
  bool IsFailed(int32_t) const override { return false; }
  int32_t Flags(int32_t) const override { return 0; }
  int32_t BunkerType(int32_t) const override { return -1; }
  bool HasStoryEntry(int32_t) const override { return false; }
  bool IsStoryRaid(int32_t) const override { return false; }
  float Threat(int32_t) const override { return 0.0f; }
  float DiscoveryThreshold(int32_t) const override { return 0.0f; }
  float DiscoveryProgress(int32_t) const override { return 0.0f; }
  void SetDiscoveryProgress(int32_t, float) override {}
  int32_t FactionIcon(int32_t) const override { return 9; }
  void ResetRunState(int32_t) override {}
};
NoEncounters gNoEncounters;
WorldEncounters* gEncounters = &gNoEncounters;
}  // namespace

WorldLinks* WorldLinks::Get() { return gLinks; }
void WorldLinks::Install(WorldLinks* links) { gLinks = links; }

WorldEncounters* WorldEncounters::Get() { return gEncounters; }
void WorldEncounters::Install(WorldEncounters* table) { gEncounters = table ? table : &gNoEncounters; }

// The null test comes first, so every flag reads as clear until a provider is installed.
bool WorldPlayerFlag(int bit) { return gLinks && gLinks->PlayerFlag(bit); }
int32_t EncounterCount() { return gEncounters->Count(); }
