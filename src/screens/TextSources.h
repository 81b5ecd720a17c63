#pragma once
// The sources that fill a scroll list with one marked-up text laid out as
// wrapped rows: the base TextSrc, and the text sources of the intel page
// (the enemy analysis under its faction heading), the status page (the
// selected crew member's biography), the equip page (the role advice), the
// research pages (the selected tech's description), the scavenging and
// story pages, and the item reports (the selection's description). Each source is one static instance the pages point their
// lists at.

#include <cstdint>
#include <string>

#include "gui/pages/SimpleScroll.h"
#include "gui/text/TextStyle.h"
#include "gui/tree/UIRect.h"

class CUnit;

class TextSrc : public ScrollSrc {
 public:
  TextSrc();
  // Every row keeps its own height; one left-aligned row per wrapped line,
  // each Width() + 2 wide.
  void MakeRows(InterfaceScrollList& list) override;
  virtual std::string Text() = 0;
  virtual int Width() { return mWidth; }

  TextStyle mTextStyle;
  int mWidth = 254;
  uint32_t mColour;
};

// The enemy analysis; its first row gives way to the faction heading.
class IntelSrc : public TextSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
  std::string Text() override;
};

// The heading over the enemy analysis: the selected cell's encounter's
// faction and site; nothing without an encounter. It takes no room.
class IntelSrcHeading : public UIRect {
 public:
  void Draw(const Vec2& position) override;
  // The label under the faction's name for the encounter, empty for none.
  static std::string Label(int32_t encounter);
};

class UnitBioSrc : public TextSrc {
 public:
  std::string Text() override;
  // Twice the UI screen width and 1024 more: its lines never wrap.
  int Width() override;
  const CUnit* mShown = nullptr;
};

class UnitRoleSrc : public TextSrc {
 public:
  std::string Text() override;
};

class ResSrc : public TextSrc {
 public:
  std::string Text() override;
};

class ScavSrc : public TextSrc {
 public:
  std::string Text() override;
};

// The body of the selection info text, wrapped to the item report's width.
class ItemDescSrc : public TextSrc {
 public:
  ItemDescSrc();
  std::string Text() override;
};

IntelSrc& GetIntelSrc();
UnitBioSrc& GetUnitBioSrc();
UnitRoleSrc& GetUnitRoleSrc();
ResSrc& GetResSrc();
ScavSrc& GetScavSrc();
ItemDescSrc& GetItemDescSrc();
// Raised when the scavenging location or loot text changes.
void MarkScavTextDirty();

// The role names and their advice, by role index 0..9; empty outside.
const char* UnitRoleName(int role);
const char* UnitRoleDescription(int role);
