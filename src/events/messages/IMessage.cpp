/*
 * Gives each listener a fixed number, its place in one shared vector, and finds it again by that
 * number.
 */
#include "events/messages/IMessage.h"

#include <cstddef>

namespace {
std::vector<IMessage*>& Registry() {
  // Built on first use, so static listeners can register in whatever order they are constructed.
  static std::vector<IMessage*> registry;
  return registry;
}
}  // namespace

IMessage::IMessage() {
  mIndex = static_cast<int32_t>(Registry().size());
  Registry().push_back(this);
}

IMessage::~IMessage() {
  auto& registry = Registry();
  if (mIndex >= 0 && static_cast<size_t>(mIndex) < registry.size() && registry[mIndex] == this)
    registry[mIndex] = nullptr;
}

int32_t IMessage::Icon(int32_t) { return -1; }
void IMessage::OnChoice(int32_t) {}
bool IMessage::Resolved(bool ownFlag) { return ownFlag; }

const std::vector<IMessage*>& IMessageRegistry() { return Registry(); }

IMessage* FindListener(int32_t index) {
  const auto& registry = Registry();
  if (index < 0 || static_cast<size_t>(index) >= registry.size()) return nullptr;
  return registry[static_cast<size_t>(index)];
}
