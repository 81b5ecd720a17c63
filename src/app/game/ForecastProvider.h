#pragma once
// Connects the forecast and the nemesis level to the game: the pulse of the
// forecast display follows the clock's real time, and a card goes into the
// event scheduler's queue 6 as a simple information message. The world
// map answers its discovered percentage, and the battle its balance score
// (the player side's remaining strength and one less the enemy's) and its
// grade text.

// Installed by the Game at start-up, removed when it goes.
void InstallForecastLinks();
void RemoveForecastLinks();
