#pragma once
// The ten factions of the campaign: the player, the wild creatures, the five
// powers of the storm planet, two splinter groups and the unknown. Battle
// sides, creature classes, unit rows and encounters name them by key
// ("PLAYER"), by one-letter code ("T") or by display name ("Terran").

#include <cstdint>
#include <string>

struct FactionRow {
  int32_t mBase;  // the row whose templates and unit lists this faction shares
  int32_t mIcon;  // icon cell of the faction emblem
  const char* mKey;
  const char* mLetter;
  const char* mName;
  const char* mLeader;
  uint32_t mColour;  // 0xRRGGBB, alpha 0
  int32_t mNumbers[2];
};

class FactionTable {
 public:
  static constexpr int kCount = 10;
  // Row i, null outside 0 .. 9.
  static const FactionRow* Row(int i);
};

// Indices of a faction row, -1 when none: exact, case-sensitive matches over
// the rows in order, stopping at the first row without a key.
int FactionFromKey(const std::string& key);
int FactionFromLetter(const std::string& letter);
int FactionFromName(const std::string& name);  // by display name
// As FactionFromLetter, but an empty text gives -1 at once.
int FactionFromLetterOrNone(const std::string& letter);

// The texts of row i; null outside 0 .. 9.
const char* FactionKey(int i);
const char* FactionLetter(int i);
const char* FactionDisplayName(int i);
