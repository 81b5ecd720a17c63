#pragma once
// The aspect trackers: after each battle, seven trackers credit the
// battle's balance to every value of an "aspect" that took part in it (the
// tech items each side carried, the critter classes and subclasses that
// fought, the encounter's threat band, its faction and the encounter
// itself), each keeping a running mean per value. The table can be written
// to "Out\\Aspects.csv" while the developer reports are on (they are off).

#include <memory>
#include <string>
#include <vector>

class EncImp;
class RActor;

struct AspectStat {
  float present = 0.0f;     // battles the value took part in
  float score = 0.0f;       // their mean balance
  float usage = 0.0f;       // summed weights
  float usageScore = 0.0f;  // weight-averaged balance
};

class AspectTracker {
 public:
  virtual ~AspectTracker() = default;
  virtual int ValueCount() const = 0;
  // How strongly the value took part in the battle just ended (0 not at all).
  virtual int Weight(const EncImp* encounter, int value) const = 0;
  virtual void ValueName(std::string& out, int value) const = 0;
  virtual bool IsHidden(int value) const;

  // Credits balance x to every value that took part.
  void Credit(const EncImp* encounter, float x);

  const char* mName = "";
  std::vector<AspectStat> mStats;

  // ---- the set
  // Called when a battle ends, with its encounter, while the encounter has
  // no player defeat recorded: builds the set on first use, credits the
  // battle's balance, and writes the report when the reports are on.
  static void Record(const EncImp* encounter);
  // The seven trackers in set order (built on first use).
  static const std::vector<std::unique_ptr<AspectTracker>>& Set();
  // The report, as its lines; names are quoted as CSV fields.
  static std::string ReportText();
};

// A tracker that sums a per-unit weight over a side's units (0 both).
class AspectOfUnit : public AspectTracker {
 public:
  explicit AspectOfUnit(int side) : mSide(side) {}
  int Weight(const EncImp* encounter, int value) const override;
  virtual int UnitWeight(const RActor& unit, int value) const = 0;
  int mSide;
};

// The developer reports' switch; off in this build.
constexpr bool DevReportsEnabled = false;

// The subclass's class name, ":", its name.
void SubClassLabel(std::string& out, int subclass);
// A text as one CSV field: in double quotes, inner quotes doubled.
std::string CsvField(const std::string& text);
// The threat band of a threat: min(int(threat) x 10 div 3000, 9).
int ThreatBand(float threat);
