#pragma once
// The HUD's tooltip: the pair hovered elements ask for every frame, the rest
// delay that turns it into a shown tooltip, and the text built for it.

#include <string>

#include "core/math/Vec3.h"
#include "gui/widgets/Tooltip.h"

struct TooltipRequest {
  // This frame's request from an element or a tooltip tag; anchorRect is the
  // element's rectangle in UI pixels, or null to keep the last one.
  void Ask(int id, int argument, const float* rect);
  // Once per frame with the pointer in UI pixels: the rest delay runs, and a
  // newly shown pair raises the rebuild flag.
  void Track(float x, float y);
  // The pair asked for since the last Track, (-1, -1) for none.
  TooltipState::Pair Requested() const { return mTiming.mRequest; }

  std::string text;        // the built text, drawn every frame while shown
  bool rebuild = false;    // the text is built again on the next draw
  int shown = 0;           // 1 while the tooltip is on screen
  Vec2 pointer{0, 0};      // the pointer in screen units
  float anchorRect[4] = {0, 0, 0, 0};
  int id = -1, arg = -1;   // the pair shown
  int reserved = 0;        // cleared on every rebuild

  TooltipState mTiming;
};
