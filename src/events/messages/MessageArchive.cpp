/*
 * Writes and reads message pointers so that shared messages stay shared. Saving puts a message's
 * kind, identity and body at its first mention and only the identity afterwards. Loading rebuilds
 * this through a MessageLoad, which owns each new message and counts the mentions that name it.
 * The caller can then compare those mentions with the saved counts before taking the messages
 * over.
 */
#include "events/messages/MessageArchive.h"

#include <utility>

#include "core/files/SArc.h"
#include "events/messages/EventCard.h"
#include "events/messages/EventStub.h"
#include "events/story/EventStory.h"

namespace {
// The smallest mention: the "first" flag and a kind or an identity.
constexpr size_t kMinReferenceBytes = 5;
}  // namespace

EventMessage* CreateMessageByKind(int32_t kind) {
  switch (kind) {
    case kMessageCard:
      return new EventCard();
    case kMessageStub:
      return new EventStub();
    case kMessageStory:
      return new EventStory();
    default:
      return nullptr;
  }
}

MessageLoad::~MessageLoad() {
  // Deletes directly, whatever count was loaded, since those holders never took over.
  for (const Read& read : mRead) delete read.message;
}

MessageLoad::MessageLoad(MessageLoad&& other) noexcept
    : mRead(std::exchange(other.mRead, {})), mById(std::exchange(other.mById, {})) {}

MessageLoad& MessageLoad::operator=(MessageLoad&& other) noexcept {
  if (this != &other) {
    for (const Read& read : mRead) delete read.message;
    mRead = std::exchange(other.mRead, {});
    mById = std::exchange(other.mById, {});
  }
  return *this;
}

bool MessageLoad::CountsMatch() const {
  for (const Read& read : mRead)
    if (read.message->GetCount() != read.holders) return false;
  return true;
}

void MessageLoad::HandOver() {
  mRead.clear();
  mById.clear();
}

void SerialiseMessageRef(SArc& arc, EventMessage*& slot, MessageLoad* load) {
  if (arc.IsSaving()) {
    bool first = !arc.HasPointerId(slot);
    arc.SerialiseBool(first);
    if (!first) return arc.SerialisePointer(slot);
    int32_t kind = slot ? slot->Kind() : 0;
    arc.SerialiseInt(kind);
    if (!slot) return;
    // The identity goes out before the body, so a mention of this message inside its own body
    // becomes a back reference.
    arc.SerialiseIdentity(slot);
    slot->Serialise(arc);
    return;
  }
  if (!load) return arc.Reject();
  bool first = true;
  arc.SerialiseBool(first);
  uint32_t id = 0;
  if (!first) {
    arc.SerialiseUInt(id);
    if (arc.Failed()) return;
    const auto known = load->mById.find(id);
    if (known == load->mById.end()) return arc.Reject();
    MessageLoad::Read& read = load->mRead[known->second];
    ++read.holders;
    slot = read.message;
    return;
  }
  int32_t kind = 0;
  arc.SerialiseInt(kind);
  if (arc.Failed()) return;
  if (kind == 0) {
    slot = nullptr;
    return;
  }
  EventMessage* message = CreateMessageByKind(kind);
  if (!message) return arc.Reject();
  // Recorded before anything else can fail, so that the load deletes the message if the identity
  // or the body is refused. This first mention is holder 1.
  load->mRead.push_back({message, 1});
  arc.SerialiseUInt(id);
  if (arc.Failed()) return;
  // The map keeps an index, not a pointer, because mRead may move its elements as it grows.
  if (id == 0 || !load->mById.emplace(id, load->mRead.size() - 1).second) return arc.Reject();
  message->Serialise(arc);
  if (!arc.Failed()) slot = message;
}

void SerialiseMessageVector(SArc& arc, std::vector<EventMessage*>& messages, MessageLoad* load) {
  int32_t count = static_cast<int32_t>(messages.size());
  if (!arc.SerialiseCount(count, kMaxSavedMessages, kMinReferenceBytes)) return;
  if (arc.IsLoading()) messages.assign(static_cast<size_t>(count), nullptr);
  for (EventMessage*& message : messages) {
    SerialiseMessageRef(arc, message, load);
    if (arc.Failed()) return;
  }
}

void SerialiseHeldMessage(SArc& arc, HeldMessage& holder, MessageLoad* load) {
  if (arc.IsSaving()) return SerialiseMessageRef(arc, holder.message, load);
  EventMessage* read = nullptr;
  // Read into a local first: on failure the holder still has its old message and reference.
  SerialiseMessageRef(arc, read, load);
  if (arc.Failed()) return;
  if (holder.message) RefCount::Release(holder.message, holder.tag);
  holder.message = read;
  if (!read) return;
  // Adding before taking back keeps the count from touching zero: a saved count of 2 goes to 3 and
  // returns to 2.
  read->AddRef(holder.tag);
  read->Unref("operator&");
}
