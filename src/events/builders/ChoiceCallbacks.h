#pragma once
// The seven functions a stub may run when the player chooses (their order
// is the saved form, see ChoiceCallbacks in EventStub.h). Each takes the
// choice, -1 when the page closed without one.
// The battle's steps go through the event links the shell installs
// (EventLinks.h); without them a callback finds no battle and does nothing
// for it.

#include <cstdint>

void CombatChoice(int32_t choice);
void ReportClosed(int32_t choice);
void EndBattleRecord(int32_t choice);
void PostBattleChoice(int32_t choice);
void InterceptClosed(int32_t choice);
void ClosePanel(int32_t choice);
