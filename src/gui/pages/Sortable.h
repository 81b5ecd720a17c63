#pragma once
// Sort orders of the long lists: each splits the entries into labelled
// groups and orders the entries inside a group. Skill grades name how good
// a value is, from "F" (Inept) to "AAAAA" (Grandmaster).

#include <string>
#include <vector>

class CUnit;
class TechItem;

class Sortable {
 public:
  Sortable(std::string name, int icon) : mName(std::move(name)), mIcon(icon) {}
  virtual ~Sortable() = default;
  virtual int GroupCount() { return 1; }
  virtual std::string GroupLabel(int group) {
    (void)group;
    return mName;
  }
  // Negative: the entry is not listed.
  virtual int GroupOf(int entry) {
    (void)entry;
    return 0;
  }
  virtual bool Less(int a, int b) { return a < b; }

  std::string mName;
  int mIcon;
};

template <class T>
class SortableType : public Sortable {
 public:
  using Sortable::Sortable;
  int GroupOf(int entry) override {
    T* e = EntryAt(entry);
    return e ? GroupOfEntry(*e) : -1;
  }
  bool Less(int a, int b) override {
    T* ea = EntryAt(a);
    T* eb = EntryAt(b);
    return ea && eb ? LessEntry(*ea, *eb) : a < b;
  }
  virtual T* EntryAt(int entry) = 0;
  virtual int GroupOfEntry(T& entry) {
    (void)entry;
    return 0;
  }
  virtual bool LessEntry(T& a, T& b) = 0;
};

// The tech orders read the tech list.
class SortableRes : public SortableType<TechItem> {
 public:
  using SortableType::SortableType;
  TechItem* EntryAt(int entry) override;
};

// The crew orders; an entry index names a member of the player's crew list
// (none outside it).
class SortableUnit : public SortableType<CUnit> {
 public:
  using SortableType::SortableType;
  CUnit* EntryAt(int entry) override;
};

// Groups by the grade of the member's skill for a job, best grade first.
class SortJob : public SortableUnit {
 public:
  SortJob(std::string name, int icon, int job) : SortableUnit(std::move(name), icon), mJob(job) {}
  int GroupCount() override { return 12; }
  // The name, then the grade letter of group i right-aligned.
  std::string GroupLabel(int group) override;
  int GroupOfEntry(CUnit& e) override;
  bool LessEntry(CUnit& a, CUnit& b) override;
  virtual float Value(const CUnit& e) const;

  int mJob;
};

// Groups by the grade of one stat of the member (the combat skills).
class SortSkill : public SortJob {
 public:
  SortSkill(std::string name, int icon, int stat) : SortJob(std::move(name), icon, -1), mStat(stat) {}
  bool LessEntry(CUnit& a, CUnit& b) override;
  float Value(const CUnit& e) const override;

  int mStat;
};

struct SortOrderList {
  Sortable* const* orders = nullptr;
  int count = 0;
};
// With cryo the 15 crew orders from "Cryo"; without it the 14 from "Job".
SortOrderList GetUnitSortOrders(bool cryo);
// "Recent", "A-Z", "Theory", "Purpose".
SortOrderList GetTechSortOrders();

int GradeOf(float value);
const char* GradeLetter(float value);
const char* GradeName(float value);
// The letter of a grade 0..11.
const char* GradeLetterOf(int grade);
// The group of a purpose text in "Purpose"; an unknown text is group 0.
int PurposeGroup(const std::string& category);

// Groups the entries by the order, sorts each group, and hands every
// non-empty group (its index and its entries in order) to the callback.
template <class F>
void BuildSortedGroups(Sortable& order, int entryCount, F&& group);
#include "gui/pages/SortableGroups.inl"
