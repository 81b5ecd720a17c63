#pragma once
// The casualties of the last battle as the outcome messages count them (the
// crew left in each wound grade and the medic actions to give), and the
// preview of its report that the report line's tooltip shows.

#include <string>

struct BattleOutcome;

void FillBattleCasualties(BattleOutcome& outcome);
std::string BattleReportPreviewText();
