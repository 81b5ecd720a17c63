/*
 * Keeps one shared table of shell callbacks and wraps some of them so that a null link gives a
 * default answer.
 */
#include "hud/ShellLinks.h"

namespace {
ShellLinks gLinks;
}  // namespace

void SetShellLinks(const ShellLinks& links) { gLinks = links; }
const ShellLinks& GetShellLinks() { return gLinks; }

bool ShellGameExists() { return gLinks.gameExists && gLinks.gameExists(); }
// A null link answers true here, whereas the other yes-or-no wrappers answer false.
bool ShellGameStopped() { return !gLinks.gameStopped || gLinks.gameStopped(); }
bool ShellGameIdle() { return gLinks.gameIdle && gLinks.gameIdle(); }
int ShellTitleVariant() { return gLinks.titleVariant ? gLinks.titleVariant() : 0; }
void UseManualCameraShot() {
  if (gLinks.manualCameraShot) gLinks.manualCameraShot();
}
