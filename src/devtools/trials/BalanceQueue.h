#pragma once
// The balance queue: balance tests run one after another, each made of runs
// of the utility trial (UTrial), one CSV line per run. The battle steps the queue at
// the end of every battle step; it acts only while no trial runs, and while
// it holds tests the campaign's triggers stay silent.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/dev/ProfileTimer.h"

// Where the utility trial leaves its result.
struct BalanceResultSlot {
  int32_t mTag = 1;
  float mResult = 0.0f;
};

class BalanceTest {
 public:
  virtual ~BalanceTest() = default;
  // Begins the next run and answers true, or answers false when done.
  virtual bool Step() = 0;
  // Appends the line of the run that has just finished.
  virtual void WriteResult(const std::string& path) = 0;
};

class BalanceQueue {
 public:
  static BalanceQueue& Get();

  // The battle's step: while no trial runs, the front test begins its next
  // run, or is deleted when it has none and the next is asked at once.
  // When the last test has gone the timer goes and the triggers fire again.
  static void Update();
  // The queue's start: triggers off, a new "Balance" timer, the big
  // panel's page closed, the crew re-equipped by role and the squad's
  // members taken off the automatic equipment.
  void Start();
  // The front test's line, after its utility-trial run.
  static void WriteFrontResult();

  void Append(std::unique_ptr<BalanceTest> test) { mTests.push_back(std::move(test)); }
  bool Busy() const { return !mTests.empty(); }
  // Every test deleted and the queue idle again (the game's end).
  void Clear();

  // Begins one utility-trial run into the slot; false when none began. The
  // program's starter begins the utility trial; tests may put their own.
  using RunStarter = bool (*)(BalanceResultSlot& slot);
  static RunStarter& Starter();
  static bool BeginRun(BalanceResultSlot& slot);

  std::unique_ptr<ProfileTimer> mTimer;
  std::string mOutPath;
  std::unique_ptr<BalanceResultSlot> mResultSlot = std::make_unique<BalanceResultSlot>();
  std::deque<std::unique_ptr<BalanceTest>> mTests;
  // The extra text the utility trial leaves for the current line.
  std::string mColumnText;

 private:
  BalanceQueue() = default;
  void Finish();
};
