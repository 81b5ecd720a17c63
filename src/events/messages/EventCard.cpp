#include "events/messages/EventCard.h"

#include <cstdint>

#include "core/files/SArc.h"

void EventCard::Serialise(SArc& arc) {
  EventMessage::Serialise(arc);
  arc.SerialiseInt(mIndex);
}

int32_t EventCard::Speaker() const {
  const auto address = reinterpret_cast<uintptr_t>(this);
  return static_cast<int32_t>((address * 371u) % 30u);
}
