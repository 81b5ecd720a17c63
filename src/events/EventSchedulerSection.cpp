#include "events/EventSchedulerSection.h"

#include "events/MessageSection.h"

namespace {
constexpr int kQueues = 7;
}

void SerialiseEventSchedulerSection(SArc& arc) {
  for (int queue = 0; queue < kQueues; ++queue)
    if (!SerialiseNoMessages(arc)) return;
}
