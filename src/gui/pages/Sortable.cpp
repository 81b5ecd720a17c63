/*
 * Supplies the sort orders of the tech list and turns numeric values into skill grades. A tech
 * order receives entry indices, which EntryAt resolves to items; the base template then passes
 * those items to GroupOfEntry and LessEntry. The orders that group use fixed label tables whose
 * positions are the group numbers, so a table, its count and its range tests must change together.
 */
#include "gui/pages/Sortable.h"

#include <map>

#include "research/TechItem.h"

namespace {
// Eleven thresholds separate twelve grades, so the letter and name tables each need one entry more
// than this one.
constexpr float kGradeSteps[11] = {35, 40, 45, 50, 70, 100, 110, 120, 140, 160, 180};
const char* const kGradeLetters[12] = {"F", "E", "D", "C", "B", "A", "A+", "A++", "AA", "AAA", "AAAA", "AAAAA"};
const char* const kGradeNames[12] = {"Inept",       "Rookie",   "Amateur", "Apprentice", "Intermediate", "Proficient",
                                     "Experienced", "Advanced", "Senior",  "Expert",     "Master",       "Grandmaster"};
const char* const kInsights[9] = {"Science",  "Mechanics",   "Biology",    "Chemistry", "Arcane",
                                  "Robotics", "Cybernetics", "Synthetics", "Nanotech"};
const char* const kPurposes[29] = {"Light Weapon",  "Heavy Weapon",  "Energy Weapon",  "Sarvane Weapon", "Psi Ability",
                                   "Psi Sarvane",   "Trance",        "Psi Debuff",     "Signs",          "Augmentation",
                                   "Armor",         "Robotic Armor", "Unit Equipment", "Unit Shield",    "Tactic",
                                   "Creature",      "Drone",         "Module",         "Med. Module",    "Res. Module",
                                   "Prod. Module",  "Defense",       "Ship",           "Scavenging",     "Ship Hold",
                                   "Ship Upgrades", "Ship Combat",   "Resource",       "Research"};

// Later research days come first, all in the single group inherited from Sortable, labelled with
// the order's name.
class SortableResRecent : public SortableRes {
 public:
  SortableResRecent() : SortableRes("Recent", 994) {}
  bool LessEntry(TechItem& a, TechItem& b) override { return a.mResearchedAtDay > b.mResearchedAtDay; }
};

class SortableResAZ : public SortableRes {
 public:
  SortableResAZ() : SortableRes("A-Z", 653) {}
  bool LessEntry(TechItem& a, TechItem& b) override { return a.mName < b.mName; }
};

class SortableResInsight : public SortableRes {
 public:
  SortableResInsight() : SortableRes("Theory", 104) {}
  int GroupCount() override { return 9; }
  std::string GroupLabel(int g) override { return g >= 0 && g < 9 ? kInsights[g] : ""; }
  // A sphere outside 0 to 8 gives -1, which keeps the item out of this order's list.
  int GroupOfEntry(TechItem& e) override { return e.mSphere >= 0 && e.mSphere < 9 ? e.mSphere : -1; }
  bool LessEntry(TechItem& a, TechItem& b) override { return a.mIndex < b.mIndex; }
};

class SortableResUsage : public SortableRes {
 public:
  SortableResUsage() : SortableRes("Purpose", 103) {}
  int GroupCount() override { return 29; }
  std::string GroupLabel(int g) override { return g >= 0 && g < 29 ? kPurposes[g] : ""; }
  // Unlike the theory order, this one lists every item: an unknown category falls into group 0,
  // "Light Weapon".
  int GroupOfEntry(TechItem& e) override { return PurposeGroup(e.GetCategoryName()); }
  bool LessEntry(TechItem& a, TechItem& b) override { return a.mIndex < b.mIndex; }
};
}  // namespace

TechItem* SortableRes::EntryAt(int entry) {
  const auto& list = GetTechList();
  // The null for an index outside the list makes GroupOf return -1 and Less fall back to comparing
  // indices.
  return entry >= 0 && size_t(entry) < list.size() ? list[size_t(entry)] : nullptr;
}

int PurposeGroup(const std::string& category) {
  // Built once, on the first call, from the label table, so labels and lookup cannot drift apart.
  // Matching is exact, including case and the dots in "Med. Module".
  static const std::map<std::string, int> groups = [] {
    std::map<std::string, int> m;
    for (int i = 0; i < 29; ++i) m.emplace(kPurposes[i], i);
    return m;
  }();
  const auto it = groups.find(category);
  return it == groups.end() ? 0 : it->second;
}

SortOrderList GetTechSortOrders() {
  // Static storage keeps the orders alive after the return, as the list handed out only points to
  // them.
  static SortableResRecent recent;
  static SortableResAZ az;
  static SortableResInsight insight;
  static SortableResUsage usage;
  static Sortable* const orders[4] = {&recent, &az, &insight, &usage};
  return {orders, 4};
}

int GradeOf(float value) {
  int grade = 0;
  // Counts the thresholds reached, each inclusive: 50 passes 35, 40, 45 and 50, giving grade 4,
  // "B" or "Intermediate", while 49.9 stays at grade 3.
  for (float step : kGradeSteps) grade += value >= step ? 1 : 0;
  return grade;
}
const char* GradeLetterOf(int grade) { return grade >= 0 && grade < 12 ? kGradeLetters[grade] : ""; }
// Needs no range test, because GradeOf yields 0 to 11 only.
const char* GradeLetter(float value) { return kGradeLetters[GradeOf(value)]; }
const char* GradeName(float value) { return kGradeNames[GradeOf(value)]; }
