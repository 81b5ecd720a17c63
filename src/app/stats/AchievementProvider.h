#pragma once
// Connects the base's, the crew's and the research's reports to the
// player's achievements.

// Installed by the shell at start-up.
void InstallAchievementLinks();
void RemoveAchievementLinks();
