#pragma once
// Group filters of the filter-driven lists: how many groups, whether each is
// expanded, its name, which entries belong to it and the commands of its
// heading and rows. The squad list groups the crew by job (UGFJobs), the
// intel list the scanned enemies by critter class (IGFIntel); UGFCryo groups
// the crew by cryo assignment.

#include <cstdint>
#include <string>

class CUnit;
class RActor;

template <class T>
class GroupFilter {
 public:
  virtual ~GroupFilter() = default;
  virtual int RowEvent() = 0;
  virtual int GroupCount() = 0;
  virtual bool IsExpanded(int group) = 0;
  virtual std::string GroupName(int group) = 0;
  virtual int HeadingEvent() = 0;
  virtual bool Contains(const T& entry, int group) = 0;
  // A heading is added only before a group's first member.
  virtual bool HeadingsOnDemand() { return false; }
};

class UGFJobs : public GroupFilter<CUnit> {
 public:
  int RowEvent() override;
  int GroupCount() override { return 5; }
  bool IsExpanded(int group) override;
  std::string GroupName(int group) override;
  int HeadingEvent() override;
  // Its job is the group and it is active and not changing state.
  bool Contains(const CUnit& entry, int group) override;
  bool HeadingsOnDemand() override { return true; }
};

class UGFCryo : public GroupFilter<CUnit> {
 public:
  int RowEvent() override;
  int GroupCount() override { return 3; }
  bool IsExpanded(int group) override;
  std::string GroupName(int group) override;
  int HeadingEvent() override;
  // Cryo (state 1), morgue (state 3), active (state 0).
  bool Contains(const CUnit& entry, int group) override;
  bool HeadingsOnDemand() override { return true; }
};

class IGFIntel : public GroupFilter<RActor> {
 public:
  int RowEvent() override;
  int GroupCount() override;
  bool IsExpanded(int group) override;
  std::string GroupName(int group) override;
  int HeadingEvent() override;
  bool Contains(const RActor& entry, int group) override;
  bool HeadingsOnDemand() override { return true; }
};

UGFJobs& GetJobsFilter();
UGFCryo& GetCryoFilter();
IGFIntel& GetIntelFilter();
