#pragma once
// Connects the events to the shell: the game clock's readings and its
// fast-time drop, the Tab key, and the HUD's message page and BigPanel.

// Installed by the Game at start-up, removed when it goes.
void InstallEventLinks();
void RemoveEventLinks();
