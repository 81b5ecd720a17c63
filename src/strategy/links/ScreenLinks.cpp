#include "strategy/links/ScreenLinks.h"

namespace ScreenLinks {

namespace {
ShownScreenFn gShownScreen = nullptr;
}  // namespace

void SetShownScreen(ShownScreenFn fn) { gShownScreen = fn; }
int ShownScreen() { return gShownScreen ? gShownScreen() : -1; }

}  // namespace ScreenLinks
