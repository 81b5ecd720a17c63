#pragma once
// What the simulation asks of the screens above it: which screen of the HUD
// shows, and the research screen's handling of the research mode's mouse
// presses. The shell installs both at start-up (app/shell/LayerLinks.cpp);
// until then, and while there is no HUD, no screen shows (-1) and the
// presses go nowhere.

#include "core/math/Vec3.h"

namespace ScreenLinks {

using ShownScreenFn = int (*)();
void SetShownScreen(ShownScreenFn fn);
// The HUD's current screen index, or -1.
int ShownScreen();

// A press or release of the research mode at the UI mouse position.
using ResearchMouseFn = void (*)(int button, bool released, const Vec2& mouse);
void SetResearchMouse(ResearchMouseFn fn);
ResearchMouseFn InstalledResearchMouse();
void ResearchMouse(int button, bool released, const Vec2& mouse);

}  // namespace ScreenLinks
