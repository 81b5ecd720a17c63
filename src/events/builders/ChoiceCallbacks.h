#pragma once
// The seven functions a stub may run when the player chooses (their order
// is the saved form, see ChoiceCallbacks in EventStub.h). Each takes the
// choice, -1 when the page closed without one.
//
// The battle record, the battlefield's after-battle step and its outcome,
// the hand-over to scavenging and the lander are not built yet: their steps
// are commented lines at their calls, so that a callback finds no battle
// record and does nothing for it.

#include <cstdint>

void CombatChoice(int32_t choice);
void ReportClosed(int32_t choice);
void EndBattleRecord(int32_t choice);
void PostBattleChoice(int32_t choice);
void InterceptClosed(int32_t choice);
void ClosePanel(int32_t choice);
