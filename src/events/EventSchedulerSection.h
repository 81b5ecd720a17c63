#pragma once
// The event scheduler's section of a saved game: queues 0 to 6, each a
// count and its messages front to back. Saving captures the live queues;
// loading reads a whole section into the load's messages and applies it
// only once the rest of the file checked out.

#include <array>

#include "events/scheduler/EventScheduler.h"

class MessageLoad;
class SArc;

struct EventSchedulerSection {
  std::array<EventScheduler::Queue, EventScheduler::kQueues> queues;

  static EventSchedulerSection Capture(const EventScheduler& scheduler);
  // Loading refuses an empty place in a queue and, this being the last
  // section that holds messages, a message whose saved count is not the
  // number of holders the file gave it.
  void Serialise(SArc& arc, MessageLoad* load);
  // The scheduler releases its queued messages and takes these; the load
  // hands its messages over.
  void Apply(EventScheduler& scheduler, MessageLoad& load);
};
