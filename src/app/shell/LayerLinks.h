#pragma once
// Installs, once at start-up and before the renderer's root is made, every
// interface through which a lower layer calls a higher one: the UI command
// receivers, the game clock's holds, the combat voices' sound manager, the
// battle's cameras, the screens' questions to the shell, the renderer's part
// hooks, the gait's tweak registration, the maker of the player's progress
// records and the renderer root's notification queue and mouse step.
void InstallLayerLinks();
