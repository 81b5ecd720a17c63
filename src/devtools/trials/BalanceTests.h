#pragma once
// The two kinds of balance test and the value sources of the sweep.
// An encounter test fights one encounter through the utility trial and
// writes a line of its factions and the result to "Out\\Balance\\Items.csv".
// A sweep runs the utility trial for every value of an X source (a weapon
// put into the squad's hands) under every value of a Y source (the
// visibility switch off and on) into the table "out\\Balance\\Detail.csv".
// The runs are the utility trial's (UTrial): the queue begins one for each
// line and writes the line when the trial's grid ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devtools/trials/BalanceQueue.h"

class TestSrc {
 public:
  virtual ~TestSrc() = default;
  virtual void Apply(int index) = 0;
  virtual int Count() const = 0;
  virtual void ValueName(std::string& out, int index) const = 0;
};

// Every tech item of one class (whose value is also the first slot of its
// group), in tech-list order; a value is put into the squad's slot.
class SrcItem : public TestSrc {
 public:
  explicit SrcItem(int slotClass);
  void Apply(int index) override;
  int Count() const override { return static_cast<int>(mItems.size()); }
  void ValueName(std::string& out, int index) const override;
  int32_t mSlotClass;
  std::vector<int32_t> mItems;
};

// The values 0 .. count - 1, each handed to a function.
class SrcAB : public TestSrc {
 public:
  using Fn = void (*)(int index, int count);
  SrcAB(int count, Fn apply) : mCount(count), mApply(apply) {}
  void Apply(int index) override {
    if (mApply) mApply(index, mCount);
  }
  int Count() const override { return mCount; }
  void ValueName(std::string& out, int index) const override { out = std::to_string(index); }
  int32_t mCount;
  Fn mApply;
};

class BalanceEnc : public BalanceTest {
 public:
  explicit BalanceEnc(int encounter) : mEncounter(encounter) {}
  bool Step() override;
  void WriteResult(const std::string& path) override;
  // The line: index, the keys of the encounter's faction and of its base
  // faction, its boss flag, the whole result, ",  " and the column text.
  static std::string Line(int encounter, float result, const std::string& columnText);
  // The UNIVERSAL_TRIALS command: one test per encounter, in index order.
  static void Queue(BalanceQueue& queue);

  int32_t mEncounter;
  bool mDone = false;
};

class BalanceXY : public BalanceTest {
 public:
  BalanceXY(std::unique_ptr<TestSrc> x, std::unique_ptr<TestSrc> y) : mXSource(std::move(x)), mYSource(std::move(y)) {}
  bool Step() override;
  void WriteResult(const std::string& path) override;
  // The SINGLE_TRIAL command: the damage table, then every weapon under
  // the switch off and on.
  static void Queue(BalanceQueue& queue);

  int32_t mX = 0;
  int32_t mY = 0;
  std::unique_ptr<TestSrc> mXSource;
  std::unique_ptr<TestSrc> mYSource;
};
