/*
 * Holds two function pointers that the layer above sets, and forwards calls to them; while a
 * pointer is null, the query gives -1 and the mouse call does nothing.
 */
#include "strategy/links/ScreenLinks.h"

namespace ScreenLinks {

namespace {
ShownScreenFn gShownScreen = nullptr;
ResearchMouseFn gResearchMouse = nullptr;
}  // namespace

void SetShownScreen(ShownScreenFn fn) { gShownScreen = fn; }
int ShownScreen() { return gShownScreen ? gShownScreen() : -1; }

void SetResearchMouse(ResearchMouseFn fn) { gResearchMouse = fn; }
ResearchMouseFn InstalledResearchMouse() { return gResearchMouse; }
void ResearchMouse(int button, bool released, const Vec2& mouse) {
  if (gResearchMouse) gResearchMouse(button, released, mouse);
}

}  // namespace ScreenLinks
