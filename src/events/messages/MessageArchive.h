#pragma once
// How saves store message pointers: a message held in several places is
// written once, at its first mention, and every later mention refers back to
// it by its identity in the archive. A load reads into a MessageLoad, which
// owns every message it made until the game takes them, so that a refused
// file leaves no message behind and the running game untouched.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class EventMessage;
class SArc;

// 14 a new card, 15 a new empty stub, 16 a new story message without its
// entry; any other kind gives none.
EventMessage* CreateMessageByKind(int32_t kind);

class MessageLoad {
 public:
  MessageLoad() = default;
  // Deletes every message read that the game did not take.
  ~MessageLoad();
  MessageLoad(MessageLoad&& other) noexcept;
  MessageLoad& operator=(MessageLoad&& other) noexcept;
  MessageLoad(const MessageLoad&) = delete;
  MessageLoad& operator=(const MessageLoad&) = delete;

  // True when each message's saved count is the number of holders the load
  // gave it. Every holder of a message is saved, so a lower count would
  // delete it under a holder and a higher one would keep it for ever.
  bool CountsMatch() const;
  // The game took the messages: they are no longer this load's to delete.
  void HandOver();
  size_t Size() const { return mRead.size(); }

 private:
  friend void SerialiseMessageRef(SArc& arc, EventMessage*& slot, MessageLoad* load);
  struct Read {
    EventMessage* message;
    int64_t holders;
  };
  std::vector<Read> mRead;
  std::unordered_map<uint32_t, size_t> mById;
};

// One pointer: saving writes a bool "first" (false when the archive already
// gave the message an identity, followed by that identity), else the kind
// (0 for none), the message's identity and its body. Loading needs the
// load (none refuses): a back reference must name a message read earlier,
// a kind must be known and an identity new. The loaded message keeps its
// saved count; no reference is added.
void SerialiseMessageRef(SArc& arc, EventMessage*& slot, MessageLoad* load);
// The most messages a saved list (a scheduler queue, the cards in play, a
// pile of the deck) holds: far more than a campaign ever makes, one for each
// story stage, tech item, reminder and month of its ten years and the deck's
// ten cards.
constexpr int32_t kMaxSavedMessages = 4096;
// A count, then each element; loading refuses a count above
// kMaxSavedMessages or beyond the bytes left before it resizes the vector.
void SerialiseMessageVector(SArc& arc, std::vector<EventMessage*>& messages, MessageLoad* load);
// A holder that owns one pointer under its tag. Loading releases the old
// message with the tag, reads the pointer, and adds and takes back a
// reference so that the count stays as saved while the history records the
// holder.
struct HeldMessage {
  EventMessage* message = nullptr;
  const char* tag = "";
};
void SerialiseHeldMessage(SArc& arc, HeldMessage& holder, MessageLoad* load);
