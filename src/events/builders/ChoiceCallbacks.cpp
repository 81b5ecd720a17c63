/*
 * Runs the effect of a player's choice on a message. Stubs hold these functions by address, and
 * the table gives each a fixed slot. Battle steps go out through the event links, each tested
 * before its call, while panel closing and the lander's trip are handled directly.
 */
#include "events/builders/ChoiceCallbacks.h"

#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "worldmap/Lander.h"

const std::array<ChoiceCallback, kChoiceCallbacks>& ChoiceCallbacks() {
  // Slots 2 and 5 hold the same function on purpose: the position is what gets saved, so merging
  // or reordering entries would change what saved stubs run.
  static const std::array<ChoiceCallback, kChoiceCallbacks> table = {
      &CombatChoice, &ReportClosed, &EndBattleRecord, &PostBattleChoice, &InterceptClosed, &EndBattleRecord, &ClosePanel,
  };
  return table;
}

namespace {
void SetBattleState(int state) {
  if (const auto set = GetEventLinks().setBattleState) set(state);
}
}  // namespace

void CombatChoice(int32_t choice) {
  if (const auto engage = GetEventLinks().engageChoice) engage(choice);
}

void ReportClosed(int32_t choice) {
  EventHidePanel();
  if (const auto after = GetEventLinks().afterBattle) after(choice);
}

void EndBattleRecord(int32_t) { SetBattleState(-1); }

void PostBattleChoice(int32_t choice) {
  // Choice 0 leaves the panel up and the after-battle step unrun; any other value, -1 included,
  // closes as a report does.
  if (choice == 0) {
    // The full report; the tutorial's trigger 2 goes with it.
    if (const auto show = GetEventLinks().showBattleReport) show();
    return;
  }
  ReportClosed(choice);
}

void InterceptClosed(int32_t choice) {
  if (Lander::Live().IsIntercepted()) Lander::Live().EndTrip();
  EndBattleRecord(choice);
}

void ClosePanel(int32_t) { EventHidePanel(); }
