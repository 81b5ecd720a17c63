#pragma once
// The full-screen menu panels 0..9 the HUD shows one at a time: title menu,
// in-game menu, load and save lists, help viewer, story panel, difficulty
// and training choices (5 and 7 are bare). A panel rebuilds its buttons each
// time it is shown, so they follow the state of the moment.

#include <string>
#include <vector>

#include "app/commands/UIEvents.h"
#include "gui/tree/UIRect.h"

class UIButton;

// The hotkey bar over the slot lists ends one row height below the top edge.
constexpr float kHotkeyBarBottom = 48.0f;

// How the title menu looks; the shell draws the variant at start-up.
struct TitleVariant {
  const char* background;
  int drawMode;
  bool logoRight;
  bool buttonsRight;
};
const TitleVariant& GetTitleVariant();

class Menu : public UIRect {
 public:
  enum : int {
    MAIN = 0, INGAME = 1, LOAD = 2, SAVE = 3, HELP = 4, BARE5 = 5, STORY = 6, BARE7 = 7,
    DIFFICULTY = 8, TRAINING = 9, COUNT = 10
  };
  explicit Menu(int index);

  int Kind() override { return 2; }
  virtual UIButton* AddButton(const std::string& label, int code, int argument);
  virtual UIButton* AddLevelButton(const std::string& label, int code, int argument);
  virtual void OnCreate();
  virtual void Fill();
  // true when the panel took the event.
  virtual bool OnCommand(const UIEvent& event);

  void LayoutTitleColumn();
  void CentreColumn();
  // A slot list whose top row would sit under the hotkey bar moves down to
  // start below it (the load list's 14 rows on a 720-unit screen).
  void KeepBelowHotkeyBar();
  void AddTitleBlock();
  int Index() const { return mIndex; }

 private:
  void FillTitle();
  void FillSlots(bool save);
  void FillChoices();
  void SpaceChoices();

  int mIndex;
};

// No battle (from its start through the won site's expedition), no tactical
// view and no cutscene: a save then holds the whole campaign.
bool CanSaveNow();
// The help topic whose title names the credits, -1 when there is none.
int CreditsTopic();
