#pragma once
// The developer menu's display mode (shown as one letter of "HTS") and its
// category (0 "Default", 1 "Cutscene", 2 "Misc"), set by the developer
// command 106.

namespace DevMenu {
// Below 0 steps the mode 0 -> 1 -> 2 -> 0 and answers 1 when it wrapped to
// 0; 0 or more chooses that category and answers it.
int SetMode(int n);
int Mode();
int Category();
}  // namespace DevMenu

// The DEBUG_BUTTONS (106) handler: an argument of 0 or more opens that tab,
// a negative one steps the mode.
inline void SetDevMenuTab(int argument) { DevMenu::SetMode(argument); }
