/*
 * Keeps the frame's highest cursor request: after CURSOR_MENU (4), asking for CURSOR_NORMAL (3)
 * changes nothing.
 */
#include "app/input/CursorRequest.h"

namespace {
int gPending = CURSOR_NONE;
}

void RequestCursor(int shape) {
  if (shape < 0)
    gPending = CURSOR_NONE;
  else if (shape > gPending)
    gPending = shape;
}

void ResetCursorRequest() { gPending = CURSOR_NONE; }

int PendingCursor() { return gPending; }

int EndCursorFrame() {
  const int shape = gPending;
  gPending = CURSOR_NONE;
  return shape;
}
