#pragma once
// The event screen: the messages now in play, drawn as a stack of cards
// along the right edge of the screen. A card comes into play when the
// scheduler pops its message, opens the message on the message page when
// clicked, and flies out once the message is resolved. The screen also owns
// the event deck and the standard-message builders, and its state is a
// section of the saved game.
//
// This part keeps the cards and decides their fate; the cards are drawn and
// hit by the HUD's event list (hud/EventStack.h), which sets the layer's
// active flag every frame. Clicks reach it as a UI mode layer.

#include <string>
#include <vector>

#include "events/deck/EventDeck.h"
#include "events/messages/MessageArchive.h"
#include "gui/tree/UIMode.h"

class EventMessage;

// The message the message page shows (tag "gLastMessage").
HeldMessage& LastMessage();

class REvents : public UIMode {
 public:
  // Registers the layer (no UI event toggles it) and makes the builder
  // object.
  REvents();
  // Deletes the builder object and lets go of every message it holds.
  ~REvents() override;
  // The event screen, or none before the Game makes it.
  static REvents* Get();

  // Drops fast time and puts the message in play ("mInPlay").
  void AddInPlay(EventMessage* message);
  // Drops fast time, holds the message as the current one ("mCur") and
  // opens it on the message page.
  void Show(EventMessage* message);
  // Releases the spent cards; forced, every resolved card is spent at once.
  void RemoveSpent(bool force);
  // The card after the current one, wrapping to the first; the first when
  // the current one is not in play; none when nothing is.
  EventMessage* NextInPlay() const;
  EventMessage* FirstUnseen() const;
  // The first card in play with that title.
  EventMessage* FindInPlay(const std::string& title) const;
  // Empties the deck, lets go of the cards, the current and the last message.
  void Clear();

  // Only a release over a card counts: the card's message opens (or, for
  // the pending lander event, its battle starts).
  bool OnMouseButton(int button, bool released) override;

  const std::vector<EventMessage*>& InPlay() const { return mInPlay; }
  EventMessage* Current() const { return mCur.message; }
  EventDeck& Deck() { return mDeck; }

  // The load's state in place of the running one: the deck's piles, the
  // cards and the two held messages are taken as read (their saved counts
  // include these holders).
  void Replace(EventDeck&& deck, std::vector<EventMessage*>&& inPlay, EventMessage* current, EventMessage* last);

 private:
  HeldMessage mCur{nullptr, "mCur"};
  std::vector<EventMessage*> mInPlay;
  EventDeck mDeck;
};
