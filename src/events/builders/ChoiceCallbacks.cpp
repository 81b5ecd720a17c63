#include "events/builders/ChoiceCallbacks.h"

#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "worldmap/Lander.h"

const std::array<ChoiceCallback, kChoiceCallbacks>& ChoiceCallbacks() {
  static const std::array<ChoiceCallback, kChoiceCallbacks> table = {
      &CombatChoice, &ReportClosed, &EndBattleRecord, &PostBattleChoice, &InterceptClosed, &EndBattleRecord, &ClosePanel,
  };
  return table;
}

void CombatChoice(int32_t) {
  // Battle: choice 0 or below sets the arena's battle record to state 2 (fight), choice 1 to state -1;
}

void ReportClosed(int32_t) {
  EventHidePanel();
  // Battle: the battlefield's after-battle step, then RBattle::HandOffScavenge (choice);
}

void EndBattleRecord(int32_t) {
  // Battle: the arena's battle record goes to state -1;
}

void PostBattleChoice(int32_t choice) {
  if (choice == 0) {
    // Battle: EventsGeneric::PostBattleReport of the battlefield's outcome is shown (REvents::Show) and
    // tutorial trigger 2 is raised;
    return;
  }
  ReportClosed(choice);
}

void InterceptClosed(int32_t choice) {
  if (Lander::Live().IsIntercepted()) Lander::Live().EndTrip();
  EndBattleRecord(choice);
}

void ClosePanel(int32_t) { EventHidePanel(); }
