// The event screen's section of a saved game from arbitrary bytes, read as
// the game reads it with the scheduler's section after it: a load either
// fails, deleting every message it made and leaving the running screen as
// it was, or gives piles, cards and held messages whose counts are their
// holders; those are applied, saved and read back to the same shape, the
// cards in play are read as the stack and the message page read them, and
// they then leave once forced out.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "events/EventSchedulerSection.h"
#include "events/EventScreenSection.h"
#include "events/messages/EventMessage.h"
#include "events/messages/MessageArchive.h"
#include "events/pages/TextPages.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "strategy/calendar/GameCalendar.h"

namespace {
size_t Total(const EventScreenSection& s) {
  return s.deck.mActiveDeck.size() + s.deck.mDiscards.size() + s.inPlay.size() + (s.current.message != nullptr) +
         (s.last.message != nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EventLinks links;
  links.speedLevel = [] { return 4; };
  SetEventLinks(links);
  EventScheduler& scheduler = EventScheduler::Get();
  scheduler.Clear();
  static REvents* screen = new REvents;  // lives for the whole run, as the game's does
  screen->Clear();
  const int32_t live = LiveMessageCount;
  std::string bytes(reinterpret_cast<const char*>(data), size);

  MessageLoad load;
  EventScreenSection section;
  EventSchedulerSection queues;
  SArc in(true, bytes.data(), bytes.size());
  section.Serialise(in, &load);
  if (!in.Failed()) queues.Serialise(in, &load);
  if (in.Failed()) {
    section = EventScreenSection();
    queues = EventSchedulerSection();
    load = MessageLoad();
    FUZZ_CHECK(LiveMessageCount == live && screen->InPlay().empty() && !scheduler.AnyQueued());
    return 0;
  }
  FUZZ_CHECK(load.CountsMatch());
  const size_t held = Total(section);
  section.Apply(*screen);
  queues.Apply(scheduler, load);

  std::vector<unsigned char> out(bytes.size() * 2 + 64);
  SArc saved(false, out.data(), out.size());
  EventScreenSection again = EventScreenSection::Capture(screen);
  again.Serialise(saved, nullptr);
  EventSchedulerSection::Capture(scheduler).Serialise(saved, nullptr);
  FUZZ_CHECK(!saved.Failed());
  {
    MessageLoad reload;
    EventScreenSection back;
    EventSchedulerSection backQueues;
    SArc reread(true, out.data(), saved.Cursor());
    back.Serialise(reread, &reload);
    backQueues.Serialise(reread, &reload);
    FUZZ_CHECK(!reread.Failed() && reread.Remaining() == 0 && Total(back) == held);
  }

  // Each card read as the stack and the message page read it: its texts
  // and choices, its portrait's speaker, its due date and its body in pages.
  const GameCalendar& calendar = GameCalendar::Get();
  for (EventMessage* card : screen->InPlay()) {
    (void)card->Title();
    (void)card->Tag();
    (void)card->SpeakerName();
    (void)card->Icon(0);
    (void)card->Form();
    for (int32_t i = 0; i < card->ChoiceCount(); ++i) (void)card->ChoiceLabel(i);
    FUZZ_CHECK(!calendar.DateText(card->mDueDay).empty());
    TextPageList pages;
    SplitTextPages(pages, card->Body());
    for (const TextPage& page : pages) FUZZ_CHECK(page.size() <= kLinesPerPage);
  }

  // Forced out, every resolved card leaves; the rest go with the screen's clearing.
  screen->RemoveSpent(true);
  screen->Clear();
  scheduler.Clear();
  FUZZ_CHECK(LiveMessageCount == live);
  SetEventLinks({});
  return 0;
}
