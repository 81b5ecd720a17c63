// The event scheduler's section of a saved game from arbitrary bytes: a load
// either fails, deleting every message it made and leaving the running
// queues as they were, or gives queues of live messages whose counts are
// their holders; those queues are applied, saved and read back to the same
// shape, and the scheduler then pops the due ones at fast speed.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "events/EventSchedulerSection.h"
#include "events/messages/EventMessage.h"
#include "events/messages/MessageArchive.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"

namespace {
size_t Total(const EventSchedulerSection& section) {
  size_t n = 0;
  for (const auto& q : section.queues) n += q.size();
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EventLinks links;
  links.speedLevel = [] { return 4; };
  SetEventLinks(links);
  EventScheduler& scheduler = EventScheduler::Get();
  scheduler.Clear();
  const int32_t live = LiveMessageCount;
  std::string bytes(reinterpret_cast<const char*>(data), size);

  MessageLoad load;
  EventSchedulerSection section;
  SArc in(true, bytes.data(), bytes.size());
  section.Serialise(in, &load);
  if (in.Failed()) {
    load = MessageLoad();
    FUZZ_CHECK(LiveMessageCount == live && !scheduler.AnyQueued());
    return 0;
  }
  FUZZ_CHECK(load.CountsMatch());
  const size_t queued = Total(section);
  section.Apply(scheduler, load);

  std::vector<unsigned char> out(bytes.size() * 2 + 64);
  SArc saved(false, out.data(), out.size());
  EventSchedulerSection again = EventSchedulerSection::Capture(scheduler);
  again.Serialise(saved, nullptr);
  FUZZ_CHECK(!saved.Failed());
  {
    MessageLoad reload;
    EventSchedulerSection back;
    SArc reread(true, out.data(), saved.Cursor());
    back.Serialise(reread, &reload);
    FUZZ_CHECK(!reread.Failed() && reread.Remaining() == 0 && Total(back) == queued);
  }

  // Due messages pop, one a frame, unless queue 0 holds them all back.
  for (size_t frame = 0; frame <= queued && scheduler.AnyQueued(); ++frame) scheduler.Update();
  scheduler.Clear();
  FUZZ_CHECK(LiveMessageCount == live);
  SetEventLinks({});
  return 0;
}
