/*
 * Keeps a pile of event cards and moves them one at a time into the scheduler. The deck owns one
 * reference to each card in its two piles, named after the pile, and every path that takes a card
 * out must release it. Filling shuffles, drawing takes from the back, and the daily step decides
 * whether to draw. The deck lives in the event screen, so there is none without that screen.
 */
#include "events/deck/EventDeck.h"

#include <utility>

#include "core/files/SArc.h"
#include "events/messages/EventCard.h"
#include "events/messages/MessageArchive.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "platform/os/CRand.h"

EventDeck::~EventDeck() { Reset(); }

// The source is left with empty piles, so its destructor releases nothing and each reference still
// has one owner.
EventDeck::EventDeck(EventDeck&& other) noexcept
    : mActiveDeck(std::exchange(other.mActiveDeck, {})), mDiscards(std::exchange(other.mDiscards, {})) {}

EventDeck& EventDeck::operator=(EventDeck&& other) noexcept {
  if (this != &other) {
    // Our own cards must be released before the vectors are overwritten, or their references would
    // be lost.
    Reset();
    mActiveDeck = std::exchange(other.mActiveDeck, {});
    mDiscards = std::exchange(other.mDiscards, {});
  }
  return *this;
}

EventDeck* EventDeck::Get() {
  REvents* screen = REvents::Get();
  return screen ? &screen->Deck() : nullptr;
}

// Adds to whatever the pile already holds: filling twice without a Reset gives twenty cards with
// each index twice, all shuffled together.
void EventDeck::Fill() {
  for (int32_t i = 0; i < 10; ++i) {
    auto* card = new EventCard;
    card->Unref("EventDeck::Fill");  // made at one reference: the deck's is the only one
    card->mIndex = i;
    card->AddRef("mActiveDeck");
    mActiveDeck.push_back(card);
  }
  // A uniform permutation: each place takes one of the cards not yet placed.
  for (size_t i = mActiveDeck.size(); i > 1; --i)
    std::swap(mActiveDeck[i - 1], mActiveDeck[static_cast<size_t>(os::CRand()) % i]);
}

EventMessage* EventDeck::DrawCard() {
  if (mActiveDeck.empty()) return nullptr;
  EventMessage* card = mActiveDeck.back();
  // A card whose definition the dialogue store lacks would show nothing: it
  // stays in the pile.
  if (card->Kind() == kMessageCard && !static_cast<EventCard*>(card)->HasDefinition()) return nullptr;
  mActiveDeck.pop_back();
  // Registering comes before the release: the deck's reference may be the last one, and dropping
  // it first could destroy the card before the scheduler has it.
  EventScheduler::Get().Register(EventScheduler::kMainQueue, card);
  RefCount::Release(card, "mActiveDeck");
  return card;
}

void EventDeck::DailyDeal(int today, size_t cardsInPlay) {
  // Days 99, 199 and 299 qualify, day 100 does not. With 4 cards in play the day passes without a
  // deal, and it is not made up later.
  if (cardsInPlay < 4 && today % 100 == 99) DrawCard();
}

void EventDeck::Reset() {
  // The piles are emptied into locals first, so the members never hold pointers to cards already
  // released while the loops run.
  std::vector<EventMessage*> active, discards;
  active.swap(mActiveDeck);
  discards.swap(mDiscards);
  for (EventMessage* m : active) RefCount::Release(m, "mActiveDeck");
  for (EventMessage* m : discards) RefCount::Release(m, "mDiscards");
}

void EventDeck::Serialise(SArc& arc, MessageLoad* load) {
  SerialiseMessageVector(arc, mActiveDeck, load);
  if (!arc.Failed()) SerialiseMessageVector(arc, mDiscards, load);
}
