#pragma once
// An element of the UI tree that carries a UI event and takes the mouse, for
// the tutorial's targets to find: w x h pixels at (x, y) in its parent.

#include <cstdint>

#include "gui/tree/UIRect.h"

class EventRect : public UIRect {
 public:
  EventRect(int32_t code, int32_t argument, float ax, float ay, float w = 40, float h = 20)
      : mCommand{code, argument} {
    SetRect(ax, ay, w, h);
    hitTestable = true;
  }
  Command GetEvent() override { return mCommand; }
  Command mCommand;
};
