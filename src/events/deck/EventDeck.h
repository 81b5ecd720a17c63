#pragma once
// The event deck: a shuffled pile of cards from which the campaign can deal
// a random incident into the scheduler. Each card shows a definition of the
// dialogue store (EventDialog.h); no loader of definitions exists, every new
// game and every load empty the deck, so it deals nothing in play. The pile
// and the dealing rule stand as the saved game and the daily step expect
// them.

#include <cstddef>
#include <vector>

class EventMessage;
class MessageLoad;
class SArc;

class EventDeck {
 public:
  EventDeck() = default;
  ~EventDeck();
  EventDeck(EventDeck&& other) noexcept;
  EventDeck& operator=(EventDeck&& other) noexcept;
  EventDeck(const EventDeck&) = delete;
  EventDeck& operator=(const EventDeck&) = delete;

  // The event screen's deck, or none before it is made.
  static EventDeck* Get();

  // Ten new cards, indices 0 to 9, shuffled with the C random generator.
  void Fill();
  // The last card of the active pile goes into queue 6 of the scheduler
  // and leaves the deck ("mActiveDeck"); none from an empty pile, nor while
  // the dialogue store lacks that card's definition.
  EventMessage* DrawCard();
  // Once per ended day: a card is dealt on day numbers ending in 99 while
  // fewer than 4 cards are in play.
  void DailyDeal(int today, size_t cardsInPlay);
  // Both piles released and emptied.
  void Reset();
  // The active pile, then the discards.
  void Serialise(SArc& arc, MessageLoad* load);

  std::vector<EventMessage*> mActiveDeck;
  std::vector<EventMessage*> mDiscards;  // nothing adds to it
};
