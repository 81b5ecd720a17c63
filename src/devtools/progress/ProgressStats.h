#pragma once
// The progress statistics: the count of finished encounters, which the game
// reads as the campaign's completion, and the report "Out\\GameProgress.csv"
// of how often every tech item and perk is built, upgraded and held.

#include <cstdint>

class ProgressStats {
 public:
  // The player's statistics.
  static ProgressStats& Get();
  // Encounters finished in this campaign (saved with the player state).
  static int32_t EncounterCount();
  // Writes "Out\\GameProgress.csv" afresh: every tech item with its built
  // count, upgrade count and the crew's slots holding it, then every trait
  // and perk with the crew members holding it.
  void Dump() const;
};
