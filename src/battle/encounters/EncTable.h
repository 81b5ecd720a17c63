#pragma once
// The table of the campaign's 212 encounters. It is generated once per game
// from the unit-group templates of "Encounters.txt": 212 slots are laid out
// over the factions and seven threat ranks, and each faction's templates are
// instantiated at evenly spaced difficulties into its slots, weakest first,
// its boss last. The encounter files may then reorder the table or replace
// its unit lists, and the saved game carries its progress.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/encounters/EncImp.h"

class SArc;

// One table slot: its index, faction row, sequence within the faction and threat.
struct EncSlot {
  int32_t mIndex = -1;
  int32_t mFaction = -1;
  int32_t mSequence = -1;
  float mThreat = -1.0f;
};

struct EncTemplateUnit {
  int32_t mMin = 1;
  int32_t mMax = 1;
  int32_t mClass = -1;
};

// One template line of "Encounters.txt".
struct EncTemplate {
  int32_t mFaction = -1;
  int32_t mChallenge = 0;
  uint8_t mBoss = 0;
  uint8_t mFlying = 1;
  std::vector<EncTemplateUnit> mUnits;
};

class EncTable {
 public:
  static constexpr int kSlotCount = 212;
  static constexpr int kRankedSlots = 200;
  static constexpr int kRanks = 7;
  // The most unit tokens one template line may hold, and the most groups
  // one entry may ask for: the data file cannot make a battle of thousands.
  static constexpr int kMaxTemplateUnits = 16;
  static constexpr int kMaxGroups = 64;
  // The upper threat bound of each rank.
  static const float kRankBounds[kRanks];

  // The one table; Build fills it.
  static EncTable& Get();

  // Lays out, reads the templates from the file, marks the bosses and
  // instantiates; the reports follow unless "_VERBOSE" is 1. The gameplay
  // stream is left as it was: the table draws from its own stream, seeded
  // the same way every time, so a campaign always has the same forces.
  // Refused unit tokens and faction lines of no faction are reported naming
  // the file; a file that is there but gives no template is a game data
  // fault.
  void Build(const char* path = "Encounters.txt");
  // The unit tokens refused since the table was cleared, and the first.
  int32_t RefusedTokens() const { return mRefusedTokens; }
  const std::string& FirstRefusedToken() const { return mFirstRefusedToken; }
  // Everything freed.
  void Clear();

  static void Layout(std::vector<EncSlot>& slots);
  // One line of the templates file (see the grammar in EncTable.cpp).
  void ReadTemplates(const std::string& line);
  // Templates read from a whole text, line by line as the data reader cuts
  // them (used by Build and by the fuzz target).
  void ReadTemplateText(const char* text);
  void MarkFactionBosses();
  // Needs the slots of Layout; unreadable data (a faction with slots but no
  // templates) leaves those slots empty and says so.
  void Instantiate(const std::vector<EncSlot>& slots);
  // A new encounter at difficulty x in 0..1, drawing its sub-classes from
  // the stream.
  static EncImp* FromTemplate(const EncTemplate& t, float x, class MTRand& stream);

  int Size() const { return static_cast<int>(mEncounters.size()); }
  // Null outside the table.
  EncImp* At(int i) const {
    return i >= 0 && i < Size() ? mEncounters[static_cast<size_t>(i)].get() : nullptr;
  }
  // The encounter standing at a world-map cell; null for -1 or none.
  EncImp* AtCell(int cell) const;
  // The encounter hooked to the story mission of that name; null when none.
  EncImp* ForStory(const std::string& name) const;
  const std::vector<std::unique_ptr<EncTemplate>>& Templates() const { return mTemplates; }

  // A new campaign: every encounter's progress cleared (EncImp::ResetProgress).
  void ResetProgress();
  // Flag bit 0 on the encounter of story mission "O1" and on 203..211.
  void MarkSpecialEncounters();
  // The saved game's encounter section. A saved count above the table's
  // size loads the table's entries and drops the records past them.
  void Serialise(SArc& arc);

  // The encounter files (EncFiles.cpp, SyncEncs.cpp).
  void EncsCsv(bool read, const char* path = "Words\\Encs.csv");
  void CellOrderCsv(bool read, const char* path = "Words/CellOrder.csv");
  void FactionOrderCsv(bool read, const char* path = "Words/FactionOrder.csv");
  // False when the file does not open.
  bool SyncEncsRead(const char* path = "SyncEncs.csv");
  bool SyncEncsWrite(const char* path = "SyncEncs.csv");

  // The world map's geometry for the 64-wide cell coordinates of
  // "Words/CellOrder.csv": its width and border. The world map sets them.
  int32_t mMapWidth = 64;
  int32_t mBorderX = 0;
  int32_t mBorderY = 0;

 private:
  // The current faction and boss class of the templates reader.
  int32_t mReadFaction = -1;
  int32_t mReadBossClass = -1;
  // The unit tokens refused since the last Clear, and the first of them.
  int32_t mRefusedTokens = 0;
  std::string mFirstRefusedToken;
  // The faction lines of no known faction since the last Clear, and the first.
  int32_t mUnknownFactions = 0;
  std::string mFirstUnknownFaction;
  std::vector<std::unique_ptr<EncImp>> mEncounters;
  std::vector<std::unique_ptr<EncTemplate>> mTemplates;
};

// A unit token: a class code, optionally after a count ("3SKT") or a range
// ("[2-5]SKT"). Gives the class, -1 when the code names none; min and max
// are 1 unless the prefix gives them.
int ParseUnitToken(const std::string& token, int32_t& min, int32_t& max);
// The 64-wide coordinates of a world-map cell and back.
int32_t CellToOrder(int32_t cell, int32_t width, int32_t bx, int32_t by);
int32_t OrderToCell(int32_t order, int32_t width, int32_t bx, int32_t by);
// The first column of every row after the header of the cell-order file,
// converted back to cells.
void ReadCellOrder(std::vector<int32_t>& cells, const char* path = "Words/CellOrder.csv");
