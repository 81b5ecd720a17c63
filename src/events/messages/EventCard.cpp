/*
 * Shows a deck card by looking its index up in the dialogue store at each call. The card stores no
 * text, so its title, body and choices follow the store, and an index without a definition gives
 * empty results.
 */
#include "events/messages/EventCard.h"

#include <cstdint>

#include "core/files/SArc.h"
#include "events/deck/EventDialog.h"

namespace {

const EventDialog::Node* FirstNode(int32_t index) {
  const DialogDefinitionStore::Definition* d = DialogDefinitionStore::Get().At(index);
  // Null has two causes: no definition at that index, or a definition without a first node. In the
  // second case the card still has a title, and HasDefinition is true.
  return d ? d->mFirst.get() : nullptr;
}

}  // namespace

void EventCard::Serialise(SArc& arc) {
  EventMessage::Serialise(arc);
  arc.SerialiseInt(mIndex);
}

int32_t EventCard::Speaker() const {
  // Derived from the object's address, so it is steady while the card lives but is not saved: a
  // reloaded card may show another portrait. Address 1000 gives 371000 % 30 = 20.
  const auto address = reinterpret_cast<uintptr_t>(this);
  return static_cast<int32_t>((address * 371u) % 30u);
}

bool EventCard::HasDefinition() const { return DialogDefinitionStore::Get().At(mIndex) != nullptr; }

std::string EventCard::Title() const {
  const DialogDefinitionStore::Definition* d = DialogDefinitionStore::Get().At(mIndex);
  return d ? d->mName : std::string();
}

std::string EventCard::Body() const {
  const EventDialog::Node* node = FirstNode(mIndex);
  return node ? node->mText : std::string();
}

int32_t EventCard::ChoiceCount() const {
  const EventDialog::Node* node = FirstNode(mIndex);
  return node ? static_cast<int32_t>(node->mOptions.size()) : 0;
}

std::string EventCard::ChoiceLabel(int32_t i) const {
  const EventDialog::Node* node = FirstNode(mIndex);
  // A null option still counts in ChoiceCount, so its label comes back empty instead of shifting
  // the later choices.
  if (!node || i < 0 || i >= static_cast<int32_t>(node->mOptions.size()) || !node->mOptions[size_t(i)]) return {};
  return node->mOptions[size_t(i)]->mLabel;
}
