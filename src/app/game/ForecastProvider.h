#pragma once
// Connects the forecast and the nemesis level to the game: the pulse of the
// forecast display follows the clock's real time, and a card goes into the
// event scheduler's queue 6 as a simple information message. The world
// map's discovered percentage and the battle's balance score and grade are
// not built yet: the provider answers 0 % and gives no score or grade until
// they are.

// Installed by the Game at start-up, removed when it goes.
void InstallForecastLinks();
void RemoveForecastLinks();
