#pragma once
// A card of the event deck: its texts and options come from its definition
// in the deck's dialogue store (events/deck/EventDialog.h), found by index:
// the title is the definition's name, the body its first node's text, the
// choices that node's options. Nothing fills the store in this game, so a
// card finds no definition: empty texts and no choice.

#include "events/messages/EventMessage.h"

class EventCard : public EventMessage {
 public:
  void Serialise(SArc& arc) override;
  int32_t Kind() const override { return kMessageCard; }
  // A portrait 0..29 fixed for this card object.
  int32_t Speaker() const override;
  std::string Title() const override;
  std::string Body() const override;
  int32_t ChoiceCount() const override;
  std::string ChoiceLabel(int32_t i) const override;
  // Whether the store holds this card's definition.
  bool HasDefinition() const;

  int32_t mIndex = -1;
};
