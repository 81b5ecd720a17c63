#pragma once
// Connects the story to the shell and the screens: the HUD's big panel and
// menu panels, the research item report, the build page, the credits topic
// of the manual, the achievements and the tutorial.

// Installed by the Game at start-up, removed when it goes.
void InstallStoryLinks();
void RemoveStoryLinks();
