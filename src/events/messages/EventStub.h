#pragma once
// The message that most builders make: a title, a body, up to three choice
// labels and what runs when the player chooses (one of the fixed choice
// callbacks, a listener, or both).

#include <array>
#include <string>

#include "events/messages/EventMessage.h"

class IMessage;

using ChoiceCallback = void (*)(int32_t choice);
inline constexpr int32_t kChoiceCallbacks = 7;
// The only functions a stub's choice callback may hold, in their saved order.
const std::array<ChoiceCallback, kChoiceCallbacks>& ChoiceCallbacks();
// The callback's place in the table (the first, for the function listed
// twice), or -1 for none and for a function not in it.
int32_t ChoiceCallbackIndex(ChoiceCallback callback);
// The index forms of a stub's callback and listener: saving writes the
// place (-1 for none); loading gives none for a negative place, refuses a
// callback place past the table, and gives no listener for a listener place
// that names no live listener (past the registry, or one destroyed since).
void SerialiseChoiceCallback(SArc& arc, ChoiceCallback& slot);
void SerialiseListener(SArc& arc, IMessage*& slot);

class EventStub : public EventMessage {
 public:
  static constexpr int32_t kMaxChoices = 3;

  // An empty stub, as a load makes it.
  EventStub() = default;
  EventStub(int32_t speaker, const std::string& title, const std::string& body, const char* choice1 = nullptr,
            const char* choice2 = nullptr, const char* choice3 = nullptr);

  // Stores the speaker, title and body and each given label (a null label is
  // absent); the choice count is the place of the last label given. Clears
  // the show-at-once flag, the callback and the listener, the icon to -1 and
  // the form to "CHAT"; the cell and the tag text are the caller's.
  void Set(int32_t speaker, const std::string& title, const std::string& body, const char* choice1 = nullptr,
           const char* choice2 = nullptr, const char* choice3 = nullptr);

  // The base, then the stub's fields. Loading refuses a choice count outside
  // 0..3, a form outside 0..6, a callback index past the table and a
  // listener index that names no live listener.
  void Serialise(SArc& arc) override;
  int32_t Kind() const override { return kMessageStub; }
  int32_t Speaker() const override { return mSpeaker; }
  std::string Tag() const override;
  std::string Title() const override { return mTitle; }
  std::string Body() const override { return mBody; }
  int32_t ChoiceCount() const override { return mChoiceCount; }
  std::string ChoiceLabel(int32_t i) const override;
  bool ShowAtOnce() const override { return mShowAtOnce; }
  int32_t Form() const override { return mForm; }
  // Holds itself while the callback and then the listener run, so that it
  // outlives them even when they drop every other holder.
  void OnChoice(int32_t choice) override;
  bool IsResolved() const override;
  int32_t Icon(int32_t flag) const override;

  int32_t mSpeaker = 0;
  int32_t mChoiceCount = 0;
  std::string mTitle;
  std::string mBody;
  std::array<std::string, kMaxChoices> mChoices;
  std::string mTagText;
  int32_t mIcon = -1;
  int32_t mCell = -1;
  bool mShowAtOnce = false;
  int32_t mForm = kFormChat;
  ChoiceCallback mOnChoice = nullptr;
  IMessage* mListener = nullptr;
};
