#pragma once
// A card of the event deck: its texts and options come from its definition
// in the deck's dialogue store, found by index.
//
// The dialogue store is not built (nothing would fill it): a card finds no
// definition, so its title, body and labels are empty and it offers no
// choice; it never reads a store.

#include "events/messages/EventMessage.h"

class EventCard : public EventMessage {
 public:
  void Serialise(SArc& arc) override;
  int32_t Kind() const override { return kMessageCard; }
  // A portrait 0..29 fixed for this card object.
  int32_t Speaker() const override;
  std::string Title() const override { return {}; }
  std::string Body() const override { return {}; }

  int32_t mIndex = -1;
};
