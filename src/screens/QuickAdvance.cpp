/*
 * One call takes at most one step, either preparing the waiting battle or opening a single
 * message, and it does nothing without a message screen.
 */
#include "screens/QuickAdvance.h"

#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"

void QuickAdvance() {
  const RArena* arena = RArena::Get();
  if (EventScheduler::Get().PendingLanderEvent() && !(arena && arena->mBattle)) {
    RBattle::Prepare();
    return;
  }
  REvents* screen = REvents::Get();
  if (!screen) return;
  EventMessage* next = screen->FirstUnseen();
  if (!next) next = screen->NextInPlay();
  if (next) screen->Show(next);
}
