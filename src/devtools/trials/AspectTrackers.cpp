/*
 * Keeps running means of battle balance for the values of several aspects and turns them into a
 * CSV report. Record works out one balance from the two sides' strengths and passes it to each
 * tracker's Credit, which asks the tracker's own Weight about every value and updates the matching
 * entry of mStats. The trackers share one set, filled on the first call of Set; Join sizes mStats
 * from ValueCount at that moment, so the tables behind the counts must be loaded by then. A value
 * is an index throughout: the same number picks the weight, the name and the statistic.
 */
#include "devtools/trials/AspectTrackers.h"

#include <algorithm>
#include <cstdio>

#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "devtools/trials/BattleScore.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr int kFactions = 10;
constexpr int kThreatBands = 10;

class AspectArmyTech : public AspectOfUnit {
 public:
  using AspectOfUnit::AspectOfUnit;
  int ValueCount() const override { return TechCount(); }
  // Counts the copies of one item on a unit, so a critter row with the same item as weapon and
  // shield weighs 2. A crew member is judged by its slots alone and never reaches the critter row;
  // a unit with neither weighs 0.
  int UnitWeight(const RActor& unit, int value) const override {
    int n = 0;
    if (const CUnit* crew = unit.GetCrew()) {
      for (int slot = 0; slot < kCrewSlotCount; ++slot)
        if (crew->SlotItem(slot) == value) ++n;
      return n;
    }
    if (const CritterUnit* row = unit.GetCritterUnit())
      for (int item : {row->mWeapon, row->mShield, row->mItem})
        if (item == value) ++n;
    return n;
  }
  void ValueName(std::string& out, int value) const override {
    const TechItem* tech = TechAt(value);
    out = tech ? tech->mName : std::string();
  }
  // Both conditions must hold to hide an item. One of slot class 25 is listed once some unit has
  // carried it, and one of class 5 is listed with zeros even if nobody has.
  bool IsHidden(int value) const override {
    const TechItem* tech = TechAt(value);
    const bool outside = !tech || tech->mSlotClass < 0 || tech->mSlotClass > 20;
    const bool absent = value < 0 || value >= int(mStats.size()) || mStats[size_t(value)].present == 0.0f;
    return outside && absent;
  }
};

class AspectUnit : public AspectOfUnit {
 public:
  AspectUnit() : AspectOfUnit(0) {}
  int ValueCount() const override { return CritterClass::kExpectedCount; }
  int UnitWeight(const RActor& unit, int value) const override {
    // A unit not marked as enemy counts only under the crew class, so any other critter on the
    // player's side adds nothing.
    return unit.mClassIndex == value && (unit.mEnemy || unit.mClassIndex == CritterClass::kCrew) ? 1 : 0;
  }
  void ValueName(std::string& out, int value) const override {
    const CritterClass* c = CritterClass::Get(value);
    out = c ? c->mName : std::string();
  }
};

class AspectSubClass : public AspectOfUnit {
 public:
  AspectSubClass() : AspectOfUnit(0) {}
  int ValueCount() const override { return CritterUnit::Count(); }
  int UnitWeight(const RActor& unit, int value) const override {
    const CritterUnit* row = unit.GetCritterUnit();
    // Rows are compared by address. The test of row comes first so that a unit without one cannot
    // match a value whose lookup is null as well.
    return row && row == CritterUnit::Get(value) ? 1 : 0;
  }
  void ValueName(std::string& out, int value) const override { SubClassLabel(out, value); }
};

class AspectThreat : public AspectTracker {
 public:
  int ValueCount() const override { return kThreatBands; }
  int Weight(const EncImp* e, int value) const override { return e && ThreatBand(e->mThreat) == value ? 1 : 0; }
  // The name is the lower edge of the band: band 4 is "1200", and ThreatBand(1200) gives 1200 * 10
  // / 3000 = 4.
  void ValueName(std::string& out, int value) const override { out = std::to_string(value * 300); }
};

class AspectFaction : public AspectTracker {
 public:
  int ValueCount() const override { return kFactions; }
  int Weight(const EncImp* e, int value) const override { return e && e->mFaction == value ? 1 : 0; }
  void ValueName(std::string& out, int value) const override {
    const char* name = FactionDisplayName(value);
    out = name ? name : "";
  }
};

class AspectEnc : public AspectTracker {
 public:
  int ValueCount() const override { return EncTable::Get().Size(); }
  // The encounter is matched by address, so Record must be given the table's own entry; a copy
  // would be credited to no value here.
  int Weight(const EncImp* e, int value) const override { return e && e == EncTable::Get().At(value) ? 1 : 0; }
  void ValueName(std::string& out, int value) const override {
    const EncImp* e = EncTable::Get().At(value);
    const char* faction = e ? e->GetFactionName() : nullptr;
    // The comma is part of the name, and CsvField's quotes keep both parts in one field. The ratio
    // is a percentage cut to a whole number: 0.256 gives 25.
    out = std::string(faction ? faction : "") + "," +
          std::to_string(static_cast<int>(100.0f * BattleScore::EncThreatRatio(value)));
  }
};

// The set is a local static, so it exists from the first call whatever the order in which other
// statics are built.
std::vector<std::unique_ptr<AspectTracker>>& TheSet() {
  static std::vector<std::unique_ptr<AspectTracker>> set;
  return set;
}

void Join(std::unique_ptr<AspectTracker> tracker, const char* name) {
  // Only the pointer is kept, so the name must outlive the tracker; Set passes string literals.
  tracker->mName = name;
  tracker->mStats.assign(static_cast<size_t>(std::max(tracker->ValueCount(), 0)), AspectStat{});
  TheSet().push_back(std::move(tracker));
}

}  // namespace

bool AspectTracker::IsHidden(int) const { return false; }

void AspectTracker::Credit(const EncImp* encounter, float x) {
  for (size_t i = 0; i < mStats.size(); ++i) {
    const int w = Weight(encounter, static_cast<int>(i));
    if (w <= 0) continue;
    AspectStat& s = mStats[i];
    // Each mean is rebuilt from its old count, so it must be updated before that count grows. With
    // present 2, score 0.5 and x 2, the new score is (2 * 0.5 + 2) / 3 = 1. The usage mean works
    // alike but lets a weight of 3 count as three battles.
    s.score = (s.present * s.score + x) / (s.present + 1.0f);
    s.present += 1.0f;
    s.usageScore = (s.usage * s.usageScore + x * float(w)) / (s.usage + float(w));
    s.usage += float(w);
  }
}

// The encounter is not looked at: the weight is summed from the units the iterator yields now, so
// Credit has to run while the battle's units are still in place.
int AspectOfUnit::Weight(const EncImp*, int value) const {
  int w = 0;
  SideIter it;
  it.Begin(SIF_GROUP_HEAD, mSide);
  while (const RActor* unit = it.Next()) w += UnitWeight(*unit, value);
  return w;
}

const std::vector<std::unique_ptr<AspectTracker>>& AspectTracker::Set() {
  if (TheSet().empty()) {
    // The order of these calls is the order of the report's blocks.
    Join(std::make_unique<AspectArmyTech>(1), "TechPlayer");
    Join(std::make_unique<AspectArmyTech>(2), "TechEnemy");
    Join(std::make_unique<AspectUnit>(), "Unit");
    Join(std::make_unique<AspectSubClass>(), "SubClass");
    Join(std::make_unique<AspectThreat>(), "Threat");
    Join(std::make_unique<AspectFaction>(), "Faction");
    Join(std::make_unique<AspectEnc>(), "Enc");
  }
  return TheSet();
}

void AspectTracker::Record(const EncImp* encounter) {
  // Equal strengths give 1; strengths of 0.6 and 0 give 1.6, so a higher balance favours side 1.
  const float x = BattleScore::SideStrength(1) + 1.0f - BattleScore::SideStrength(2);
  for (const auto& tracker : Set()) tracker->Credit(encounter, x);
  if (!DevReportsEnabled) return;
  std::string path;
  PrepareOutputFile(path, "Out\\Aspects.csv", false);
  const std::string text = ReportText();
  // The text goes in as an argument, not as the format, so a percent sign in a name is printed as
  // it stands.
  AppendToFile(path, "%s", text.c_str());
}

std::string AspectTracker::ReportText() {
  std::string text = "ASPECT,UID,NAME,USAGE_SCORE,USAGE_COUNT,SCORE,PRESENT,\n";
  for (const auto& tracker : Set())
    for (size_t j = 0; j < tracker->mStats.size(); ++j) {
      // Hidden values are left out, but the others keep their own index as UID.
      if (tracker->IsHidden(static_cast<int>(j))) continue;
      std::string name;
      tracker->ValueName(name, static_cast<int>(j));
      const AspectStat& s = tracker->mStats[j];
      char numbers[96];
      std::snprintf(numbers, sizeof numbers, ", %.3f,%d, %.3f,%d\n", s.usageScore, static_cast<int>(s.usage), s.score,
                    static_cast<int>(s.present));
      text += std::string(tracker->mName) + "," + std::to_string(j) + "," + CsvField(name) + numbers;
    }
  return text;
}

void SubClassLabel(std::string& out, int subclass) {
  out.clear();
  const CritterUnit* row = CritterUnit::Get(subclass);
  if (!row) return;
  const CritterClass* c = CritterClass::Get(row->mCritter);
  // A missing class still leaves the colon, as in ":Name", while a missing row leaves the whole
  // label empty.
  out = (c ? c->mName : std::string()) + ":" + row->mName;
}

std::string CsvField(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    // The extra quote goes in before the quote itself, so a"b becomes "a""b".
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

int ThreatBand(float threat) {
  // Past band 9 every threat is band 9; what is no number is band 0.
  if (!(threat > 0.0f)) return 0;
  // The cut comes before the conversion, since a float too large for int has no defined result and
  // the product with 10 could overflow.
  if (threat >= 3000.0f) return kThreatBands - 1;
  // The fraction is dropped first, then the division rounds down: 1499.9 gives 14990 / 3000 = 4,
  // and 1500 gives 5.
  const int band = static_cast<int>(threat) * 10 / 3000;
  return std::clamp(band, 0, kThreatBands - 1);
}
