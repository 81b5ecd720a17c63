#pragma once
// A drop-down chooser: a row with a title and the current choice that opens
// a list of all choices; releasing over a choice selects it and moving off
// the open list closes it. What the choices are belongs to the subclass.

#include <string>

#include "gui/tree/UIPanel.h"
#include "strategy/crew/AutoEquip.h"

class CUnit;
class ComboButton;
class ScrollSrc;

// The closed button or the open list of a chooser.
class UIComboButton : public UIRect {
 public:
  UIComboButton(ComboButton* owner, bool isList) : mIsList(isList), mOwner(owner) { hitTestable = true; }
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  void OnPress(int button) override;

  Vec2 mLastPosition{0, 0};
  bool mIsList;
  ComboButton* mOwner;
};

class ComboButton : public UIPanel {
 public:
  ComboButton();
  void Draw(const Vec2& position) override;
  virtual int RowHeight() { return 28; }
  virtual std::string Title() = 0;
  virtual int OptionCount() = 0;
  virtual std::string OptionLabel(int choice) = 0;
  virtual int Current() = 0;
  virtual void Select(int choice) = 0;
  virtual void DrawOptionExtra(const Vec2& position, int choice, float rowOffset) {
    (void)position, (void)choice, (void)rowOffset;
  }
  virtual void OptionColour(int choice) { (void)choice; }
  virtual int OptionIcon(int choice) {
    (void)choice;
    return -1;
  }

  void Open(bool open);
  // The choice whose row holds the point (absolute pixels), or -1.
  int ChoiceAt(const Vec2& point) const;

  UIComboButton* mListPart;
  UIComboButton* mButtonPart;
  bool mOpensDown = true;
  bool mIconStyle = false;
  Vec2 mLastDrawn{0, 0};  // where the chooser was drawn last

 protected:
  // The choice's icon at the right end of its row.
  void DrawIconExtra(const Vec2& position, int choice, float rowOffset);
};

// The sort order of a list source.
class ComboButtonSort : public ComboButton {
 public:
  std::string Title() override { return "TagName"; }
  int OptionCount() override;
  std::string OptionLabel(int choice) override;
  int Current() override;
  void Select(int choice) override;
  int OptionIcon(int choice) override;
  void DrawOptionExtra(const Vec2& position, int choice, float rowOffset) override;

  ScrollSrc* mSource = nullptr;
};

// The selected crew member's job, each choice with its grade letter.
class ComboButtonJob : public ComboButton {
 public:
  std::string Title() override { return "Job"; }
  int OptionCount() override { return 5; }
  std::string OptionLabel(int choice) override;
  int Current() override;
  void Select(int choice) override;
  void DrawOptionExtra(const Vec2& position, int choice, float rowOffset) override;
  void OptionColour(int choice) override;
};

// The selected crew member's combat role, each choice with its role icon.
class ComboButtonRole : public ComboButton {
 public:
  std::string Title() override { return "Role"; }
  int OptionCount() override { return RoleChoiceCount(); }
  std::string OptionLabel(int choice) override;
  int Current() override;
  void Select(int choice) override;
  void DrawOptionExtra(const Vec2& position, int choice, float rowOffset) override;
  void OptionColour(int choice) override;

  // 8 roles; 9 and 10 as the player unlocks them.
  static int RoleChoiceCount();
};

// The battle controls' squad choices: the camera modes, the styles, the
// attacks, the target priorities and the special commands, each with its
// icon. A tactic chooser offers a run of them.
struct TacticEntry {
  const char* mName;
  int mIcon;
};
constexpr int kTacticCount = 18;
// Null outside the table.
const TacticEntry* TacticAt(int index);

// A squad's formation, an icon button of the battle controls whose list
// shows every formation with its icon.
class ComboButtonFormation : public ComboButton {
 public:
  enum Category : int { kStyle = 0, kAttack = 1, kTargetPriority = 2, kFormation = 3 };

  void Draw(const Vec2& position) override;
  std::string Title() override { return "TagName"; }
  int OptionCount() override;
  std::string OptionLabel(int choice) override;
  int Current() override;
  void Select(int choice) override;
  int OptionIcon(int choice) override;
  void DrawOptionExtra(const Vec2& position, int choice, float rowOffset) override;
  virtual void OnOptionHover(int choice) { (void)choice; }
  // Squad 0's chooser posts (COMBAT_FORMATION, -1) for the tutorial; the
  // other squads' choosers post nothing.
  Command GetEvent() override;

  // "Style", "Attack", "Target Priority", "Formation"; empty for any other.
  static const char* CategoryName(int category);

  int mSquad = 0;
  int mCategory = kFormation;
};

// One of a squad's tactics: choices mFirst .. mFirst + mCount - 1 of the
// tactic table.
class ComboButtonTactic : public ComboButtonFormation {
 public:
  int OptionCount() override { return mCount; }
  std::string OptionLabel(int choice) override;
  int Current() override;
  void Select(int choice) override;
  int OptionIcon(int choice) override;
  void OnOptionHover(int choice) override;
  // Squad 0's posts COMBAT_AGRO, COMBAT_FOCUS or COMBAT_TARGET by category.
  Command GetEvent() override;

  int mFirst = 0;
  int mCount = 0;
};

// Shift, or the flag (the middle button), is down: the formation button
// shows its attack-move face.
bool FormationToggleKey(bool flag);

// The crew member the pages show: the selection's member of the player's
// crew, none when nothing is selected.
CUnit* SelectedCrewMember();
// True when no other job gives the member a higher skill.
bool IsBestJob(const CUnit& unit, int job);
// True when no other of the ten roles scores strictly higher.
bool IsBestRole(const CUnit& unit, int role);
// The best scoring of the roles the player has; ties keep the lower role.
inline int BestRoleOf(const CUnit& unit) { return BestRoleOf(unit, ComboButtonRole::RoleChoiceCount()); }

// Once per frame: remembers whether any list part was drawn last frame.
void ResetComboListCount();
bool IsComboListOpen();
void CountComboList();
