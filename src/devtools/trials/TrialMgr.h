#pragma once
// The trial framework: a trial is a series of tactical battles the program
// fights by itself at trial speed, over a grid of rows, side-1 variants,
// side-2 variants and repeats, scoring every battle by who is left standing.
// One trial runs at a time, in the arena that was current when it began;
// the arena's trial flag marks its battles. Every trial derives from
// TrialMgr and is called in a fixed order:
//   Begin: Start, then NextBattle.
//   NextBattle, on the first battle of a cell: BeginRow (a and b 0),
//   BeginVariantA (b 0), BeginVariantB; then BeforeBattle, and the battle
//   restarts, whose deployment calls PopulateSide(1, a) and (2, b).
//   Each step: KeepRunning before it (CheckEnd), IsBattleOver after it.
//   When a battle is over: Report, then the score. After the last battle
//   OnGridEnd, and OnFinished unless OnGridEnd rewound the grid.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dev/ProfileTimer.h"

class TrialMgr {
 public:
  TrialMgr() = default;
  virtual ~TrialMgr();
  TrialMgr(const TrialMgr&) = delete;
  TrialMgr& operator=(const TrialMgr&) = delete;

  // ---- what a trial supplies
  // Sets the grid dimensions it uses, AllocResults, prepares its report.
  virtual void Start() = 0;
  // Spawns the units of side 1 or 2 for a variant index.
  virtual void PopulateSide(int side, int variant);
  virtual std::string VariantName(int index) const;
  virtual void OnGridEnd();
  virtual void BeginRow(int row);
  virtual void BeginVariantA(int a);
  virtual void BeginVariantB(int b);
  virtual void BeforeBattle();
  virtual void Report();
  virtual bool KeepRunning();
  virtual bool IsBattleOver();
  virtual void OnFinished();
  // After every way out of the trial (finished, stopped by KeepRunning or by
  // a developer command), once its battles are ordinary again.
  virtual void OnEnded();
  // Whether the trial seeds its battles itself in PopulateSide: the
  // battle's restart then keeps those seeds instead of reseeding from the
  // clock, so that the trial repeats exactly.
  virtual bool KeepsSeeds() const { return false; }

  // The arena (0 or 1) current when the trial began.
  int32_t mArenaIndex = 0;
  // A wall-clock timer some trials start and read in their reports.
  std::unique_ptr<ProfileTimer> mTimer;

  // ---- the framework
  // Makes the trial current and starts it at trial speed.
  static void Begin(TrialMgr* trial);
  // Closes the battle that has ended and starts the next, or ends the trial.
  static void NextBattle();
  // False when a running trial wants to stop; the trial has then been ended
  // (its end step: the trial flag and the populate hook cleared, campaign
  // triggers back on), and the battle goes on as an ordinary one.
  static bool CheckEnd();
  // Stops a running trial at once (a developer command given while it runs):
  // the same end step, without OnGridEnd or OnFinished.
  static void Stop();
  // True from Begin until the trial finishes or stops.
  static bool Running();
  // The base end test: the battle clock past 90 s, or a side with no
  // active unit.
  static bool BaseIsBattleOver();
  // The populate hook Begin installs: PopulateSide(1, a), then (2, b).
  static void PopulateSides();
  // The cell of TrialIndex (an index below 0 counts as 0).
  static void CellOf(int& row, int& a, int& b, int& repeat);
  static int32_t CellIndex(int row, int a, int b, int repeat);
  // TrialTotal from the four dimensions; a new results array of it.
  static void AllocResults();
  // Scores cleared and the index before the first battle: the next
  // NextBattle starts the grid again.
  static void Rewind();
  // Living and dead leaders and single units of the player side and the
  // enemy side.
  static void CountSides(int& alive1, int& alive2, int& dead1, int& dead2);
  // A battle's score in per cent: the share of the player side left when
  // only it stands, minus the share of the enemy side left when only that
  // stands, 0 when both or neither stand.
  static float ScoreOf(int alive1, int alive2, int dead1, int dead2);

  // Game::Game and Game::~Game: the heap trials, and the battle's links to
  // the framework.
  static void CreateAll();
  static void DeleteAll();

  // ---- start commands
  static void StartCombatTrials();
};

// The shared trial state, one for all trials.
extern TrialMgr* CurrentTrial;
extern int32_t TrialRows, TrialVariantsA, TrialVariantsB, TrialRepeats;
extern int32_t TrialTotal;
extern int32_t TrialIndex;
// The mean score of each completed cell, at the cell's first battle index
// divided by TrialRepeats.
extern std::vector<float> TrialResults;
extern int32_t ScoreSum, ScoreCount;
