#pragma once
// The crew rename field: the name-change button of the strategy pages opens
// a modal text entry whose target is the HUD's rename control; while it is
// being typed into, the button draws the edit box over the page. Confirming
// gives the selected crew member the typed name.

#include <string>

#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIPanel.h"

constexpr size_t kRenameLimit = 24;

// The text-entry target the HUD owns; it keeps at most kRenameLimit characters.
class HUDTextControl : public TextControl {
 public:
  std::string GetText() override { return mText; }
  void SetText(const std::string& text) override;
  void Commit() override;

 private:
  std::string mText;
};

// Empty or spaces only.
bool IsBlank(const std::string& text);
// Starts the entry for the selected crew member; nothing without one.
void StartRename();
// What the edit box shows: the text with a caret that blinks twice a
// second, or the length warning once the text is full.
std::string RenameBoxText(const std::string& text, double realTime);

class UIChangeNameButton : public UIPanel {
 public:
  UIChangeNameButton();
  void Draw(const Vec2& position) override;
  int mIcon = 653;
};
