#include "events/EventScreenSection.h"

#include "events/MessageSection.h"

void SerialiseEventScreenSection(SArc& arc) {
  // The deck's active pile and discards, then the cards in play.
  for (int pile = 0; pile < 3; ++pile)
    if (!SerialiseNoMessages(arc)) return;
  // The current card, then the last message.
  if (SerialiseNoMessage(arc)) SerialiseNoMessage(arc);
}
