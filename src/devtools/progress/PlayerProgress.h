#pragma once
// The player's progress records as the base keeps them: the statistics and
// the log behind the base's interface. The program installs their maker at
// start-up; the player then makes its own.

#include <memory>

#include "devtools/progress/ProgressLog.h"
#include "devtools/progress/ProgressStats.h"
#include "strategy/links/ProgressLinks.h"

class PlayerProgress final : public ProgressRecords {
 public:
  std::unique_ptr<ProgressRecords> Copy() const override { return std::make_unique<PlayerProgress>(*this); }
  void Reset() override { mLog.Reset(); }
  void StartTurn() override { mLog.StartTurn(); }
  void Count(int32_t type, int32_t count, int32_t item, int32_t sub) override { mLog.Count(type, count, item, sub); }
  void Serialise(SArc& arc) override { mLog.Serialise(arc); }
  // The log's two reports, then the statistics'.
  void Dump() override;

  // The player's records (the maker installed first when it is not).
  static PlayerProgress& OfPlayer();

  ProgressStats mStats;
  ProgressLog mLog;
};

// Installs the maker of the player's progress records (start-up).
void InstallProgressRecords();
