#pragma once
// One square icon button of the battle's command row: it posts
// (COMBAT_ACTION, code) when clicked. The first button of a group carries
// the group's label.

#include <string>

#include "gui/tree/UIPanel.h"

class CombatButton : public UIPanel {
 public:
  CombatButton(int icon, int code, int argument, float size);
  void Draw(const Vec2& position) override;
  // The label as drawn.
  std::string LabelText() const;
  int Code() const { return mEvent.argument; }

  int mIcon;
  float mValue = 0.0f;  // a number the creator keeps; the button does not read it
};
