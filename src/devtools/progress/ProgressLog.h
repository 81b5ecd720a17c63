#pragma once
// The progress log: the campaign divided into turns, one per finished
// encounter, each counting what the player researched, built, upgraded,
// woke and revived in it, with the real time, the month and the insight at
// its start. Turn i began when i encounters had been finished; the last turn
// is the current one. The log is saved with the player and written to
// "Out\\ProgressScriptEnc.csv" and "Out\\ProgressScriptTurn.csv".

#include <cstdint>
#include <vector>

#include "strategy/links/ProgressLinks.h"  // the action types

class SArc;

struct ProgressCounter {
  int32_t mType = 0;    // a ProgressAction
  int32_t mItem = -1;   // tech item index, -1 for none
  int32_t mSub = -1;    // -1 for none; a module's new level
  int32_t mCount = 0;
  bool operator==(const ProgressCounter&) const = default;
};

struct ProgressTurn {
  std::vector<ProgressCounter> mCounters;  // in the order first counted
  int64_t mTimeStamp = 0;  // the clock's total real time in whole seconds
  int32_t mMonth = 0;      // the calendar's month index
  int32_t mInsight = 0;    // the player's insight, truncated
  bool operator==(const ProgressTurn&) const = default;
};

// No campaign finishes this many encounters; a save or a finished count
// claiming more turns is refused (loading) or held at it (starting turns).
constexpr int32_t kMaxProgressTurns = 100000;

class ProgressLog {
 public:
  // A new log holds turn 0, stamped now with no insight: the player that
  // makes it has none yet.
  ProgressLog();

  // The player's log (the player makes it with the installed maker; this
  // installs the maker when the program has not yet).
  static ProgressLog& Get();

  // Every turn goes; turn 0 begins again, stamped now.
  void Reset();
  // Turns up to the finished-encounter count exist (the finished encounter
  // begins the next turn).
  void StartTurn();
  // Turns 0..n exist; each one added is stamped now.
  void StartTurn(int32_t n);
  // In the current turn, the counter of (type, item, sub) grows by count, or
  // a new one is added after the others.
  void Count(int32_t type, int32_t count, int32_t item, int32_t sub);
  // Writes both reports afresh.
  void Dump() const;
  // Saving writes every turn; loading replaces every turn with the file's.
  void Serialise(SArc& arc);

  // The current turn's number; -1 only for a loaded log of no turns.
  int32_t Turn() const { return static_cast<int32_t>(mTurns.size()) - 1; }
  int32_t TurnCount() const { return static_cast<int32_t>(mTurns.size()); }
  const std::vector<ProgressTurn>& Turns() const { return mTurns; }

  // "RES", "RESU", "BUILD", "MODU", "CRYO", "RESUS"; "" for any other type.
  static const char* ActionName(int32_t type);

 private:
  std::vector<ProgressTurn> mTurns;
};
