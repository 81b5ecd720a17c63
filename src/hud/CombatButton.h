#pragma once
// One square icon button of the battle's command row: it posts
// (COMBAT_ACTION, code) when clicked. It shows whether its code is the one in
// force on the battlefield and whether it can be used at all (the specials
// researched and charged, evacuation allowed); the first button of a group
// carries the group's label on a panel that frames the whole group.

#include <string>

#include "gui/tree/UIPanel.h"

// The five group panels {x offset, y offset, width, height} relative to a
// button's top left, by panel row; rows 1..4 take row 0's vertical values
// each frame.
struct CombatGroupPanel {
  float x, y, width, height;
};
// The panel row of an action slot: 0 the camera, 1 the squad styles, 2 the
// target priority, 3 the specials' charges, 4 the retreat.
int CombatPanelRow(int slot);
// The rows as drawn this frame (registered as tweaks once).
const CombatGroupPanel& CombatPanel(int row);
// Runs the frame's copy of row 0's vertical values into rows 1..4.
void RefreshCombatPanels();

// The state a combat button draws in.
struct CombatButtonState {
  bool shown = true;      // false: not drawn at all
  bool available = true;  // false: greyed, never in force or hovered
  bool inForce = false;
  bool hovered = false;
  int colour = 3;  // UI colour index of the icon's body
};
// The state of a button of combat code `code` over the battlefield's action
// slots, with the two specials' research given.
CombatButtonState CombatButtonStateOf(int code, bool hovered, const int32_t* slots, bool megaBombResearched,
                                      bool empResearched);

class CombatButton : public UIPanel {
 public:
  CombatButton(int icon, int code, int argument, float size);
  void Draw(const Vec2& position) override;
  // The label as drawn: the specials add ": x" and their charges.
  std::string LabelText() const;
  int Code() const { return mEvent.argument; }
  // The button's code is the one its action slot holds.
  bool IsInForce() const;
  // This frame's state over the live battlefield.
  CombatButtonState State() const;

  int mIcon;
  float mValue = 0.0f;  // a number the creator keeps; the button does not read it
};
