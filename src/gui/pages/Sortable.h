#pragma once
// Sort orders of the long lists: each splits the entries into labelled
// groups and orders the entries inside a group. Skill grades name how good
// a value is, from "F" (Inept) to "AAAAA" (Grandmaster).

#include <string>
#include <vector>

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

struct SortOrderList {
  Sortable* const* orders = nullptr;
  int count = 0;
};
// "Recent", "A-Z", "Theory", "Purpose".
SortOrderList GetTechSortOrders();

int GradeOf(float value);
const char* GradeLetter(float value);
const char* GradeName(float value);
// The group of a purpose text in "Purpose"; an unknown text is group 0.
int PurposeGroup(const std::string& category);

// Groups the entries by the order, sorts each group, and hands every
// non-empty group (its index and its entries in order) to the callback.
template <class F>
void BuildSortedGroups(Sortable& order, int entryCount, F&& group);
#include "gui/pages/SortableGroups.inl"
