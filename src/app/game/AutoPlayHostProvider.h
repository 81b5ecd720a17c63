#pragma once
// The program's side of auto-play: the HUD's screen, the message page, the
// quick advance, the end credits and the cutscene skip timer that the
// driver reads and works through. Installed by the Game before it makes
// the driver, removed after it goes.

void InstallAutoPlayHost();
void RemoveAutoPlayHost();
