/*
 * Ask hands hover requests to the rest timer; Track then advances it and copies out the pointer,
 * the visible pair and a latched rebuild flag.
 */
#include "hud/TooltipRequest.h"

void TooltipRequest::Ask(int askedId, int argument, const float* rect) {
  mTiming.Request(askedId, argument);
  if (rect)
    for (int i = 0; i < 4; ++i) anchorRect[i] = rect[i];
}

void TooltipRequest::Track(float x, float y) {
  mTiming.Update(x, y);
  pointer = mTiming.mAnchor;
  if (mTiming.mChanged) {
    mTiming.mChanged = false;
    rebuild = true;
  }
  shown = mTiming.IsVisible() ? 1 : 0;
  id = shown ? mTiming.GetShown().id : -1;
  arg = shown ? mTiming.GetShown().argument : -1;
}
