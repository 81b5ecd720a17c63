#pragma once
// The rows of the strategy pages' scroll lists. Each row stands for one
// entry by an integer key (a tech index, a crew index, a perk index, a module
// id, a sphere index or a scanned enemy's index), draws that entry from the
// game state, says whether it is the selected entry, and may start a drag
// when pressed. Rows never change the game state while they are drawn: the
// crew lists' automatic selection runs in their source's per-frame update.

#include <cstdint>
#include <string>

#include "gui/pages/PageSelection.h"
#include "gui/tree/UIPanel.h"
#include "screens/RowDraw.h"

class CUnit;
class InterfaceScrollList;
class RActor;
class TechItem;

class UIListStub : public UIPanel {
 public:
  UIListStub();
  // The panel, the outline when selected or hovered, the label, then the
  // row's own contents.
  void Draw(const Vec2& position) override;
  virtual bool IsSelectedRow() = 0;
  virtual std::string RowLabel() = 0;
  // text: -1 for no override of TextColour.
  virtual void RowColours(uint32_t& frame, int64_t& text);
  virtual uint32_t TextColour();
  // The colour the label is drawn in, from the three above.
  uint32_t LabelColour();

  int32_t mKey = -1;

 protected:
  virtual void DrawContents(const Vec2& position) { (void)position; }
  bool IsPressed() const;
};

class UIListItem : public UIListStub {
 public:
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  uint32_t TextColour() override;
  Command GetEvent() override;
  void OnPress(int button) override;
  void OnHeld() override;
  TechItem* Item() const;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIListIntel : public UIListStub {
 public:
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  virtual uint32_t PortraitTint() { return 0xFFFFFFFFu; }
  RActor* Enemy() const;
  // How many enemies of the row's kind the scan holds (set by the source).
  int32_t mCount = 1;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIListPerk : public UIListStub {
 public:
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  uint32_t TextColour() override;
  Command GetEvent() override;
  void OnPress(int button) override;
  void OnHeld() override;
  virtual uint32_t PortraitTint() { return 0xFFFFFFFFu; }
  bool SelectedHolds() const;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIListResArc : public UIListStub {
 public:
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  Command GetEvent() override;
  void OnPress(int button) override;
  uint8_t mHiddenName = 0;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIListResSphere : public UIListStub {
 public:
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  Command GetEvent() override;
  void OnPress(int button) override;
  uint8_t mFuture = 0;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIUpgradeModuleButton : public UIPanel {
 public:
  UIUpgradeModuleButton();
  void Draw(const Vec2& position) override;
  // Whether the module can take its next upgrade now.
  static bool CanUpgrade(int moduleId);
};

class UIListModule : public UIListStub {
 public:
  UIListModule();
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  UIUpgradeModuleButton* mUpgrade;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIListUnit : public UIListStub {
 public:
  bool IsSelectedRow() override;
  std::string RowLabel() override;
  uint32_t TextColour() override;
  void RowColours(uint32_t& frame, int64_t& text) override;
  void Draw(const Vec2& position) override;
  virtual uint32_t PortraitTint();
  CUnit* Crew() const;

 protected:
  void DrawContents(const Vec2& position) override;
};

class UIListSquad : public UIListUnit {
 public:
  uint32_t PortraitTint() override;
  void OnPress(int button) override;
  void OnHeld() override;
};

// Inserts a row into a list through a 58-pixel holder that takes the row's
// help key; the row sits at x 23, 51 high, with the gradient fill.
void AddListRow(InterfaceScrollList& list, UIListStub* row);

// A crew member becomes the selection (kind and index -1 for key -1): the
// automatic equipment runs, the selection-changed flag rises and the pages
// refresh.
void SelectCrewRow(int key);
// Whether the crew selection should move to a listed member: none selected,
// or the selected one sleeps or is a decoy while the cryo page is not shown.
bool CrewSelectionWanted();
// The crew row icons of the six status kinds (condition, auto-equip role,
// load, weapon, armour, whereabouts).
SlotIconLook CrewRowStatusIcon(const CUnit& crew, int kind);
// The icon tag in front of a crew row's name: empty space while changing
// state, the decoy or the cryo icon.
std::string CrewRowLabel(const CUnit& crew);
