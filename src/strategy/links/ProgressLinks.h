#pragma once
// The player's developer progress records (the finished-encounter
// statistics and the turn-by-turn progress log) as the base sees them. They
// are built above the base: the program installs their maker at start-up,
// the player makes its own with it, and the counting sites below reach them
// through the player's links. Without a maker nothing is counted.

#include <cstdint>
#include <memory>

class SArc;

// What a progress counter counts; the log's reports name them "RES",
// "RESU", "BUILD", "MODU", "CRYO" and "RESUS".
enum ProgressAction : int32_t {
  PROGRESS_RES = 0,    // a research project completed
  PROGRESS_RESU = 1,   // counted nowhere
  PROGRESS_BUILD = 2,  // an item produced, a module or an augmentation completed
  PROGRESS_MODU = 3,   // a module upgraded to the next level
  PROGRESS_CRYO = 4,   // a crew member out of cryo
  PROGRESS_RESUS = 5,  // a crew member revived
};
constexpr int32_t kProgressActionCount = 6;

class ProgressRecords {
 public:
  virtual ~ProgressRecords() = default;
  // A separate copy, as a save stages it.
  virtual std::unique_ptr<ProgressRecords> Copy() const = 0;
  // A new campaign: the log holds turn 0 alone, without counters.
  virtual void Reset() = 0;
  // An encounter was finished: the turns up to the finished count exist.
  virtual void StartTurn() = 0;
  // Adds count to the current turn's counter of (type, item, sub).
  virtual void Count(int32_t type, int32_t count, int32_t item, int32_t sub) = 0;
  // The log's part of the player's section of a saved game.
  virtual void Serialise(SArc& arc) = 0;
  // Writes the statistics' and the log's reports.
  virtual void Dump() = 0;
};

using ProgressRecordsMaker = std::unique_ptr<ProgressRecords> (*)();
void InstallProgressRecordsMaker(ProgressRecordsMaker maker);  // null removes it
bool HasProgressRecordsMaker();
// New records from the installed maker; null without one.
std::unique_ptr<ProgressRecords> MakeProgressRecords();

// One action of the player's into the current turn (nothing without records).
void CountProgress(int32_t type, int32_t item, int32_t sub, int32_t count = 1);
