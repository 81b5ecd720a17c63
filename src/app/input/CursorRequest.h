#pragma once
// The mouse cursor's shape for the frame: whatever is under the pointer may
// ask for a shape while the frame runs; the highest request of the frame
// wins, and at the frame's end it is shown (the ordinary arrow when nothing
// asked) and the requests start again.

// Shapes the game asks for.
enum CursorShape : int {
  CURSOR_NONE = -1,   // no request: the ordinary arrow
  CURSOR_NORMAL = 3,  // the ordinary arrow, asked for by every command but the custom events
  CURSOR_MENU = 4,    // a menu opened or closed by Escape
  CURSOR_REFUSE = 10  // the click asked for something that cannot be done
};

// Asks for shape n this frame; a lower request than one already made is
// ignored, and -1 clears the frame's request.
void RequestCursor(int shape);
// Clears the pending request (-1): a pan drag has ended.
void ResetCursorRequest();
// The request of the frame so far.
int PendingCursor();
// The frame's request, handed to the window, and a fresh frame begun.
int EndCursorFrame();
