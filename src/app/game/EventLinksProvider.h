#pragma once
// Connects the events to the shell: the game clock's readings and its
// fast-time drop, the Tab key, the HUD's message page and BigPanel, and the
// music's stinger.

// Installed by the Game at start-up, removed when it goes.
void InstallEventLinks();
void RemoveEventLinks();
