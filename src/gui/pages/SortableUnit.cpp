// The crew orders: by cryo state, job, perks, squad, name, experience, the
// grade of a job skill and the grade of a combat skill.

#include <tuple>

#include "gui/pages/Sortable.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"

namespace {

float SkillFor(const CUnit& e, int job) { return CrewSkillForJob(e.mStats, job); }

// Job ascending, then the higher skill for the first member's job.
bool LessByJobThenSkill(const CUnit& a, const CUnit& b) {
  if (a.mJob != b.mJob) return a.mJob < b.mJob;
  // Both jobs are equal at this point, so measuring b by a's job is the same as by its own and the
  // comparison stays consistent.
  return SkillFor(a, a.mJob) > SkillFor(b, a.mJob);
}

class SortableUnitCryo : public SortableUnit {
 public:
  SortableUnitCryo() : SortableUnit("Cryo", 101) {}
  int GroupCount() override { return 3; }
  std::string GroupLabel(int g) override {
    static const char* const kLabels[3] = {"Cryo", "Morgue", "Active"};
    return g >= 0 && g < 3 ? kLabels[g] : "";
  }
  int GroupOfEntry(CUnit& e) override {
    // A member in any other state gets -1 and is not listed.
    return e.mState == CS_CRYO ? 0 : e.mState == CS_DEAD ? 1 : e.mState == CS_AWAKE ? 2 : -1;
  }
  // State, job, the fitter first, the longer time on duty first, then name.
  bool LessEntry(CUnit& a, CUnit& b) override {
    // Negated so that the ascending tuple comparison puts higher values first. They need names
    // because std::tie binds references and cannot take temporaries.
    const int ca = -a.ConditionClass(), cb = -b.ConditionClass();
    const double ta = -a.mTimeOnDuty, tb = -b.mTimeOnDuty;
    return std::tie(a.mState, a.mJob, ca, ta, a.mName) < std::tie(b.mState, b.mJob, cb, tb, b.mName);
  }
};

class SortableUnitJob : public SortableUnit {
 public:
  SortableUnitJob() : SortableUnit("Job", 103) {}
  int GroupCount() override { return 12; }
  // The group number is the job number. Groups from JOB_COUNT up to the fixed count of 12 get an
  // empty label.
  std::string GroupLabel(int g) override { return g >= 0 && g < JOB_COUNT ? JobNames[g] : ""; }
  int GroupOfEntry(CUnit& e) override { return e.mJob; }
  // Relies on both members being in the same group and so sharing a job; across jobs, b would be
  // measured by a job that is not its own.
  bool LessEntry(CUnit& a, CUnit& b) override { return SkillFor(a, a.mJob) > SkillFor(b, a.mJob); }
};

class SortableUnitStar : public SortableUnit {
 public:
  SortableUnitStar() : SortableUnit("Perk", 40) {}
  int GroupCount() override { return 3; }
  std::string GroupLabel(int g) override {
    static const char* const kLabels[3] = {"Perk Available", "Perk Assigned", "No Perks"};
    return g >= 0 && g < 3 ? kLabels[g] : "";
  }
  // Having no perk slots is tested first, since such a member has none free either and would
  // otherwise count as "Perk Assigned".
  int GroupOfEntry(CUnit& e) override { return e.PerkSlotCount() == 0 ? 2 : e.FreePerkSlots() > 0 ? 0 : 1; }
  // Job ascending, then the higher experience first.
  bool LessEntry(CUnit& a, CUnit& b) override { return a.mJob != b.mJob ? a.mJob < b.mJob : a.mXp > b.mXp; }
};

class SortableUnitSquad : public SortableUnit {
 public:
  SortableUnitSquad() : SortableUnit("Squad", 874) {}
  int GroupCount() override { return 2; }
  std::string GroupLabel(int g) override { return g == 0 ? "Squad" : g == 1 ? "Base" : ""; }
  int GroupOfEntry(CUnit& e) override { return e.mDeployed ? 0 : 1; }
  // Grouping depends on mDeployed alone; inside squad and base alike, members run by job and then
  // by skill.
  bool LessEntry(CUnit& a, CUnit& b) override { return LessByJobThenSkill(a, b); }
};

class SortableUnitAZ : public SortableUnit {
 public:
  SortableUnitAZ() : SortableUnit("A-Z", 653) {}
  bool LessEntry(CUnit& a, CUnit& b) override { return a.mName < b.mName; }
};

class SortableUnitXP : public SortableUnit {
 public:
  SortableUnitXP() : SortableUnit("XP", 654) {}
  bool LessEntry(CUnit& a, CUnit& b) override { return a.mXp > b.mXp; }
};

}  // namespace

CUnit* SortableUnit::EntryAt(int entry) { return CPlayer::Get().Unit(entry); }

std::string SortJob::GroupLabel(int group) {
  // Groups count down from the best grade: group 0 is grade 11, "AAAAA", and group 7 is grade 4,
  // "B".
  return group >= 0 && group < 12 ? mName + "\t\t <r>" + GradeLetterOf(11 - group) : "";
}
// The mirror of GroupLabel: a value of 50 is grade 4 and lands in group 7. Value is virtual, so
// SortSkill reuses this grouping with its own number.
int SortJob::GroupOfEntry(CUnit& e) { return 11 - GradeOf(Value(e)); }
bool SortJob::LessEntry(CUnit& a, CUnit& b) { return Value(a) > Value(b); }
float SortJob::Value(const CUnit& e) const { return SkillFor(e, mJob); }

bool SortSkill::LessEntry(CUnit& a, CUnit& b) { return GradeOf(Value(a)) > GradeOf(Value(b)); }
// Replaces the job skill with the stat's current value, so the job of -1 that SortSkill passes to
// its base is never looked up.
float SortSkill::Value(const CUnit& e) const { return e.mStats[mStat].Current(); }

// Both variants share one static table, so the pointers stay valid between calls.
SortOrderList GetUnitSortOrders(bool cryo) {
  static SortableUnitCryo sSortableUnitCryo;
  static SortableUnitJob sSortableUnitJob;
  static SortableUnitStar sSortableUnitStar;
  static SortableUnitSquad sSortableUnitSquad;
  static SortableUnitAZ sSortableUnitAZ;
  static SortableUnitXP sSortableUnitXP;
  static SortJob soldier("Soldier", 847, JOB_SOLDIER);
  static SortSkill light("Light", 934, ST_LIGHT);
  static SortSkill heavy("Heavy", 928, ST_HEAVY);
  static SortSkill energy("Energy", 909, ST_ENERGY);
  static SortSkill psi("Psi", 961, ST_PSI);
  static SortJob scavenger("Scavenger", 875, JOB_SCAVENGER);
  static SortJob engineer("Engineer", 866, JOB_ENGINEER);
  static SortJob research("Research", 837, JOB_RESEARCH);
  static SortJob medical("Medical", 1006, JOB_MEDICAL);
  static Sortable* const orders[15] = {&sSortableUnitCryo, &sSortableUnitJob, &sSortableUnitStar, &sSortableUnitSquad,
                                       &sSortableUnitAZ,   &sSortableUnitXP,  &soldier,           &light,
                                       &heavy,             &energy,           &psi,               &scavenger,
                                       &engineer,          &research,         &medical};
  // Skipping one element drops "Cryo", which must therefore stay first, and the counts must follow
  // the table. The same index means different orders in the two lists: 0 is "Cryo" with cryo and
  // "Job" without.
  return cryo ? SortOrderList{orders, 15} : SortOrderList{orders + 1, 14};
}
