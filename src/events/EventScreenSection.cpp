/*
 * Carries the event screen's message pointers between the live screen and the archive without
 * owning them. Capture copies the pointers, Serialise writes or reads them in one fixed order, and
 * Apply moves them into the screen. Moving from a section, applying it or destroying it empties
 * its vectors and nulls its single pointers, so that two holders never answer for the same
 * message.
 */
#include "events/EventScreenSection.h"

#include <algorithm>
#include <utility>

#include "core/files/SArc.h"
#include "events/screen/REvents.h"

namespace {
// Empties the vectors without releasing: the pointers belong elsewhere.
void Forget(EventScreenSection& section) {
  section.deck.mActiveDeck.clear();
  section.deck.mDiscards.clear();
  section.inPlay.clear();
  section.current.message = nullptr;
  section.last.message = nullptr;
}
bool HasGap(const std::vector<EventMessage*>& messages) {
  return std::find(messages.begin(), messages.end(), nullptr) != messages.end();
}
}  // namespace

EventScreenSection::EventScreenSection(EventScreenSection&& other) noexcept
    : inPlay(std::exchange(other.inPlay, {})), current(other.current), last(other.last) {
  deck.mActiveDeck = std::exchange(other.deck.mActiveDeck, {});
  deck.mDiscards = std::exchange(other.deck.mDiscards, {});
  other.current.message = other.last.message = nullptr;
}

EventScreenSection& EventScreenSection::operator=(EventScreenSection&& other) noexcept {
  if (this != &other) {
    // Drops the old pointers before new ones arrive. Without the self-assignment test this would
    // empty the source as well.
    Forget(*this);
    deck.mActiveDeck = std::exchange(other.deck.mActiveDeck, {});
    deck.mDiscards = std::exchange(other.deck.mDiscards, {});
    inPlay = std::exchange(other.inPlay, {});
    current.message = std::exchange(other.current.message, nullptr);
    last.message = std::exchange(other.last.message, nullptr);
  }
  return *this;
}

EventScreenSection::~EventScreenSection() { Forget(*this); }

EventScreenSection EventScreenSection::Capture(const REvents* screen) {
  EventScreenSection section;
  // The last message is kept outside the screen object, but without a screen it too is left null.
  if (!screen) return section;
  REvents& live = const_cast<REvents&>(*screen);
  section.deck.mActiveDeck = live.Deck().mActiveDeck;
  section.deck.mDiscards = live.Deck().mDiscards;
  section.inPlay = live.InPlay();
  section.current.message = live.Current();
  section.last.message = LastMessage().message;
  return section;
}

void EventScreenSection::Serialise(SArc& arc, MessageLoad* load) {
  deck.Serialise(arc, load);
  if (!arc.Failed()) SerialiseMessageVector(arc, inPlay, load);
  if (!arc.Failed()) SerialiseHeldMessage(arc, current, load);
  if (!arc.Failed()) SerialiseHeldMessage(arc, last, load);
  // Only the piles and the cards in play are searched for gaps; the current and last messages may
  // be null.
  if (arc.IsLoading() && !arc.Failed() && (HasGap(deck.mActiveDeck) || HasGap(deck.mDiscards) || HasGap(inPlay)))
    arc.Reject();
}

void EventScreenSection::Apply(REvents& screen) {
  EventDeck piles;
  piles.mActiveDeck = std::exchange(deck.mActiveDeck, {});
  piles.mDiscards = std::exchange(deck.mDiscards, {});
  screen.Replace(std::move(piles), std::exchange(inPlay, {}), current.message, last.message);
  // Replace has been given both pointers by now, so the section keeps nothing.
  current.message = last.message = nullptr;
}
