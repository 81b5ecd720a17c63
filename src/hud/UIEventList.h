#pragma once
// The HUD's event list: the element that draws the event screen's cards
// over the game layer (dimmed behind the message page) and decides, every
// frame, whether the event screen's layer takes clicks (not while the
// message page or a menu is up).

#include "gui/tree/UIRect.h"

class UIEvents : public UIRect {
 public:
  UIEvents();
  void Draw(const Vec2& position) override;
  // Sets the event screen's active flag; the HUD calls it every frame.
  static void UpdateActive();
};
