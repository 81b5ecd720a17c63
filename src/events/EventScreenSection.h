#pragma once
// The event screen's section of a saved game: the event deck's active pile
// and discards, the cards in play, the current card and the last message
// shown. Saving captures the live screen; loading reads the section into
// the load's messages and applies it only once the rest of the file checked
// out.

#include <vector>

#include "events/deck/EventDeck.h"
#include "events/messages/MessageArchive.h"

class REvents;
class SArc;

struct EventScreenSection {
  EventDeck deck;  // a load's piles; a capture keeps its own pointers here too
  std::vector<EventMessage*> inPlay;
  HeldMessage current{nullptr, "mCur"};
  HeldMessage last{nullptr, "gLastMessage"};

  EventScreenSection() = default;
  EventScreenSection(EventScreenSection&& other) noexcept;
  EventScreenSection& operator=(EventScreenSection&& other) noexcept;
  // A capture's pointers are the screen's, a load's the load's: neither is
  // this section's to release.
  ~EventScreenSection();

  // The screen as it stands (none: a new campaign's empty section).
  static EventScreenSection Capture(const REvents* screen);
  // Loading refuses an empty place in a pile or among the cards.
  void Serialise(SArc& arc, MessageLoad* load);
  // The screen lets go of what it held and takes these.
  void Apply(REvents& screen);
};
