#pragma once
// The list sources of the strategy pages' crew, squad, module, perk,
// ability, research and scanned-enemy lists, and the message page's text.
// Each is one static object the pages point their scroll lists at; a source
// rebuilds its rows when its dirty flag or the page-refresh flag is up.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pages/SimpleScroll.h"
#include "screens/TextSources.h"

class CUnit;
class RActor;
class TechItem;

// The crew lists keep the crew selection on a listed member: each frame's
// update (never the rows' drawing) selects the first listed member when
// none is selected, or when the selected one sleeps or is a decoy while the
// cryo page is not shown.
class UnitSrc : public ScrollSrc {
 public:
  UnitSrc();
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
  // Whether a crew member is listed.
  virtual bool Lists(const CUnit& crew) const;
  virtual int HelpCode() const { return 64; }
  // The first crew row of the last rebuild, -1 for none.
  int mFirstKey = -1;
};

class CryoSrc : public UnitSrc {
 public:
  CryoSrc();
  bool Lists(const CUnit& crew) const override;
  int HelpCode() const override { return 65; }
};

class SquadSrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
  int mFirstKey = -1;
};

// One source's rows after another's.
class MultiSrc : public ScrollSrc {
 public:
  MultiSrc(ScrollSrc* first, ScrollSrc* second) : mFirst(first), mSecond(second) {}
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
  ScrollSrc* mFirst;
  ScrollSrc* mSecond;
};

class ModuleSrc : public ScrollSrc {
 public:
  explicit ModuleSrc(bool defences) : mDefences(defences) {}
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
  uint8_t mDefences;
};

class PerkSrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
};

class AbilitySrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
};

class ResearchSpheresSrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
};

class ResearchArchiveSrc : public ScrollSrc {
 public:
  ResearchArchiveSrc();
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
};

class IntelUnitSrc : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
};

class MessageSrc : public TextSrc {
 public:
  MessageSrc();
  std::string Text() override;
};

// Squad order: recorded state, job, condition class (0..2, higher first),
// recorded job skill (higher first), then names in descending byte order.
bool CompareSquadCrew(const CUnit& a, const CUnit& b);
// Badge value (higher first), then the unit record's first field.
bool CompareScannedEnemies(const RActor& a, const RActor& b);
// The ability group of an item's flags: 0 Trance .. 7 Misc.
int AbilityGroupOf(const TechItem& item);
// Copies each crew member's state and current job skill into the values the
// squad order reads, so that rows keep their places while the live values
// change (a crew page opens, the sort chooser changes, the player's
// periodic update).
void SnapshotUnitStates();
// The sort index of the cryo order in the cryo list.
inline constexpr int kCryoSortIndex = 0;

// The shared sources.
UnitSrc& GetCrewList();
CryoSrc& GetCryoList();
MultiSrc& GetSquadList();
SquadSrc& GetSquadSource();
ModuleSrc& GetModuleList();
ModuleSrc& GetDefenceList();
PerkSrc& GetPerkList();
AbilitySrc& GetAbilityList();
ResearchSpheresSrc& GetSphereList();
ResearchArchiveSrc& GetArchiveList();
IntelUnitSrc& GetHostilesList();
MessageSrc& GetMessageText();
// Marks every shared list source dirty.
void MarkListSourcesDirty();
