/*
 * Keeps one table of function pointers and forwards calls through it. Each wrapper tests its own
 * pointer, so a partly filled table works: an unset reading gives its default and an unset action
 * does nothing.
 */
#include "events/scheduler/EventLinks.h"

namespace {
EventLinks gLinks;
}

// Replaces the whole table, so a pointer left null in links becomes unset even if it was installed
// before.
void SetEventLinks(const EventLinks& links) { gLinks = links; }
const EventLinks& GetEventLinks() { return gLinks; }

int EventSpeedLevel() { return gLinks.speedLevel ? gLinks.speedLevel() : 1; }
float EventFrameDelta() { return gLinks.frameDelta ? gLinks.frameDelta() : 0.0f; }
float EventDayDelta() { return gLinks.dayDelta ? gLinks.dayDelta() : 0.0f; }
void EventCancelFastTime() {
  if (gLinks.cancelFastTime) gLinks.cancelFastTime();
}
bool EventTabDown() { return gLinks.tabDown && gLinks.tabDown(); }
bool EventMessagePageShown() { return gLinks.messagePageShown && gLinks.messagePageShown(); }
void EventHidePanel() {
  if (gLinks.hidePanel) gLinks.hidePanel();
}
void EventLinkStinger(int cue) {
  if (gLinks.queueStinger) gLinks.queueStinger(cue);
}
void EventShowMessage(EventMessage* message) {
  if (gLinks.showMessage) gLinks.showMessage(message);
}
EventMessage* EventHoveredCard() { return gLinks.hoveredCard ? gLinks.hoveredCard() : nullptr; }
void EventPlayScore(int cue) {
  if (gLinks.playScore) gLinks.playScore(cue);
}
