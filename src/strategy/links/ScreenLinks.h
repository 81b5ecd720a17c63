#pragma once
// What the simulation asks of the screens above it: which screen of the HUD
// shows. The shell installs the question at start-up
// (app/shell/LayerLinks.cpp); until then, and while there is no HUD, no
// screen shows (-1).

namespace ScreenLinks {

using ShownScreenFn = int (*)();
void SetShownScreen(ShownScreenFn fn);
// The HUD's current screen index, or -1.
int ShownScreen();

}  // namespace ScreenLinks
