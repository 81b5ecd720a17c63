#pragma once
// The utility trial: the trial a balance test runs, over a grid that
// UTrialMode selects: mode 0 fights 21 encounters spread evenly over the
// encounter table once each; mode 2 fights the battle the test started ten
// times in each of the chapter saves 2 to 6. Each battle is rated 0..1 from
// the two sides' damage; the result slot gathers the mean rating x 10000,
// the column text one value per cell.
// The balance queue begins it for each run of its front test; at the grid
// end the column text goes to the queue, which writes the test's line.

#include <cstdint>
#include <string>

#include "devtools/trials/TrialMgr.h"

// The grid: 0 its 21 encounters, 2 its five chapter saves of ten repeats.
extern int32_t UTrialMode;

class UTrial : public TrialMgr {
 public:
  void Start() override;
  void BeginRow(int row) override;
  void Report() override;
  bool IsBattleOver() override;
  void OnGridEnd() override;

  // Not owned; the float the result gathers in (none: nothing gathers).
  float* mResult = nullptr;
  float mCellSum = 0.0f;
  std::string mColumnText;
  // The encounter the balance test started before the trial (the arena's at
  // Start, -1 none): a chapter save replaces the campaign and lets the
  // arena's battle go, so each chapter starts this encounter again.
  int32_t mEncounter = -1;

  static UTrial& Get();
};

// Points the utility trial's result at the slot and begins it. A grid that
// loads chapter saves holds the player's game first.
void BeginUniversalTrial(float* resultSlot);
// "Save\TestChapters2\Chapter" + chapter + ".sav".
std::string TestChapterPath(int chapter);
// The encounter of a mode-0 row: floor(E (row + 1) / (rows + 1)).
int SpreadEncounter(int encounters, int row, int rows);
