/*
 * Copies the scheduler's queues for saving, and on loading reads them back, checks them and moves
 * them into the scheduler; Apply may only follow a Serialise that left the archive unfailed.
 */
#include "events/EventSchedulerSection.h"

#include <algorithm>

#include "core/files/SArc.h"
#include "events/messages/MessageArchive.h"

EventSchedulerSection EventSchedulerSection::Capture(const EventScheduler& scheduler) {
  EventSchedulerSection section;
  section.queues = scheduler.Queues();
  return section;
}

void EventSchedulerSection::Serialise(SArc& arc, MessageLoad* load) {
  for (EventScheduler::Queue& queue : queues) {
    SerialiseMessageVector(arc, queue, load);
    if (arc.Failed()) return;
    if (arc.IsLoading() && std::find(queue.begin(), queue.end(), nullptr) != queue.end()) return arc.Reject();
  }
  if (arc.IsLoading() && (!load || !load->CountsMatch())) arc.Reject();
}

void EventSchedulerSection::Apply(EventScheduler& scheduler, MessageLoad& load) {
  scheduler.ReplaceQueues(std::move(queues));
  // A moved-from array may still hold pointers, so it is emptied before the load gives its
  // messages up.
  queues = {};
  load.HandOver();
}
