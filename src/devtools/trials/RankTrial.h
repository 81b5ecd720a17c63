#pragma once
// The rank trial: how the crew of each of the eight campaign chapters fares
// against every encounter. For each encounter (a row) and each chapter save
// (side-1 variant) it fights 5 battles filled from the encounter and the
// loaded crew, ending each once either side has lost half its health, and
// writes the mean battle rating per chapter to
// "RankTrial\\out\\RankTrials.csv"; at its end it writes the damage log.
//
// Loading a chapter replaces the whole game; the player's own game is held
// (HoldPlayerGame) before the first chapter loads and comes back when the
// trial ends or is stopped; so no save of the player's (slots or autosave)
// is ever written with a chapter's state. A chapter save that is missing
// leaves the crew as it is.

#include <cstdint>
#include <string>

#include "devtools/trials/RankRating.h"
#include "devtools/trials/TrialMgr.h"

namespace Rank {

class RankTrial : public TrialMgr {
 public:
  static constexpr int kChapters = 8;
  static constexpr int kRepeats = 5;

  void Start() override;
  void BeginRow(int row) override;
  void BeginVariantA(int a) override;
  bool IsBattleOver() override;
  void Report() override;
  void OnGridEnd() override;
  // The player's kept game comes back.

  // The chapter save of chapter a.
  static std::string ChapterPath(int a);

  std::string mOutPath;
  float mCellSum = 0.0f;
  // When above 0, the number of encounters fought from the first (a short
  // run from the command line).
  int32_t mRowLimit = 0;
};

// The heap trial made by TrialMgr::CreateAll; null before and after.
RankTrial* Get();
void Create();
void Destroy();

// TEST_RANK when no trial runs: the big panel closes, the crew is equipped
// by role and the rank trial begins.
void Start();
// TEST_RANK while a trial runs: it stops and the damage log is written (a
// stopped rank trial gives the player's game back as it ends).
void Stop();

// The trial's progress for a developer's info text, appended while the
// rank trial runs: its encounter, duration, time per encounter and the time
// left. No text of the game shows it yet.
void ProgressText(std::string& text);
// Those lines after ms milliseconds at encounter row of rows.
std::string ProgressLines(int64_t ms, int row, int rows);

// Set while the rank trial loads a chapter save.
extern bool ChapterLoading;

}  // namespace Rank

