#pragma once
// The events of the campaign calendar itself: each January's storm report,
// and each July the warning of, then the yearly attack by, the aerial
// raiders; with the names the HUD gives those base-defence battles.

#include <string>

// For each month that begins (year from 2072, month 0..11): January the
// storm, July the raiders.
void MonthlyStoryHook(int year, int month);
// Years 1 to 10, once the base flies (player flag 12).
void YearlyStormEvent(int year);
// The first July with flag 12 warns (flag 24); later Julys of years 1 to
// 9 bring the attack of encounter 202 + year.
void MidYearAttack(int year);
void MakeOrmholdDefenseEvent();

// The raiders of encounter 203 + n, n 0..8; empty outside.
std::string AerialThreatName(int n);
// "Year n+1 on Planet Vadev".
std::string PlanetDateLine(int n);
