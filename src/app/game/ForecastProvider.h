#pragma once
// Connects the forecast and the nemesis level to the game: the pulse of the
// forecast display follows the clock's real time. The world map's discovered
// percentage, the event scheduler's card queue and the battle's balance
// score and grade are not built yet: the provider answers 0 %, drops the
// card and gives no score or grade until they are.

// Installed by the Game at start-up, removed when it goes.
void InstallForecastLinks();
void RemoveForecastLinks();
