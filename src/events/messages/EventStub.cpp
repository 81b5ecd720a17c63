/*
 * Builds a message from plain values and passes the player's choice to a fixed callback, a
 * listener, or both. Those two pointers are saved as numbers: each helper works out an index from
 * the slot, passes it through the archive, and turns it back into a pointer only on a load that
 * has not failed. A listener, when set, also answers for the icon and the resolved state in place
 * of the stub's own fields.
 */
#include "events/messages/EventStub.h"

#include "core/files/SArc.h"
#include "events/messages/IMessage.h"

int32_t ChoiceCallbackIndex(ChoiceCallback callback) {
  if (!callback) return -1;
  const auto& table = ChoiceCallbacks();
  for (int32_t i = 0; i < kChoiceCallbacks; ++i)
    if (table[static_cast<size_t>(i)] == callback) return i;
  return -1;
}

void SerialiseChoiceCallback(SArc& arc, ChoiceCallback& slot) {
  int32_t index = ChoiceCallbackIndex(slot);
  arc.SerialiseInt(index);
  if (!arc.IsLoading() || arc.Failed()) return;
  // The upper bound must be checked before the table is indexed; a refused index leaves the slot
  // as it was.
  if (index >= kChoiceCallbacks) return arc.Reject();
  slot = index < 0 ? nullptr : ChoiceCallbacks()[static_cast<size_t>(index)];
}

void SerialiseListener(SArc& arc, IMessage*& slot) {
  int32_t index = slot ? slot->mIndex : -1;
  arc.SerialiseInt(index);
  if (!arc.IsLoading() || arc.Failed()) return;
  slot = index < 0 ? nullptr : FindListener(index);
}

EventStub::EventStub(int32_t speaker, const std::string& title, const std::string& body, const char* choice1,
                     const char* choice2, const char* choice3) {
  Set(speaker, title, body, choice1, choice2, choice3);
}

void EventStub::Set(int32_t speaker, const std::string& title, const std::string& body, const char* choice1,
                    const char* choice2, const char* choice3) {
  mSpeaker = speaker;
  mTitle = title;
  mBody = body;
  mShowAtOnce = false;
  mChoiceCount = 0;
  const char* labels[kMaxChoices] = {choice1, choice2, choice3};
  for (int32_t i = 0; i < kMaxChoices; ++i) {
    mChoices[static_cast<size_t>(i)] = labels[i] ? labels[i] : "";
    // A null label still takes its place: labels "A", null, "C" give a count of 3 with an empty
    // middle label, so "C" keeps index 2.
    if (labels[i]) mChoiceCount = i + 1;
  }
  mOnChoice = nullptr;
  mListener = nullptr;
  mIcon = -1;
  mForm = kFormChat;
}

void EventStub::Serialise(SArc& arc) {
  EventMessage::Serialise(arc);
  arc.SerialiseInt(mSpeaker);
  arc.SerialiseInt(mChoiceCount);
  arc.SerialiseString(mTitle);
  arc.SerialiseString(mBody);
  for (std::string& label : mChoices) arc.SerialiseString(label);
  arc.SerialiseString(mTagText);
  arc.SerialiseInt(mIcon);
  arc.SerialiseInt(mCell);
  arc.SerialiseBool(mShowAtOnce);
  arc.SerialiseInt(mForm);
  SerialiseChoiceCallback(arc, mOnChoice);
  SerialiseListener(arc, mListener);
  // The fields are already stored when this check runs, so a rejected stub may hold out-of-range
  // values and must be discarded.
  if (arc.IsLoading() && (mChoiceCount < 0 || mChoiceCount > kMaxChoices || mForm < 0 || mForm >= kMessageForms))
    arc.Reject();
}

std::string EventStub::Tag() const { return mTagText.empty() ? EventMessage::Tag() : mTagText; }

std::string EventStub::ChoiceLabel(int32_t i) const {
  if (i < 0 || i >= kMaxChoices) return {};
  return mChoices[static_cast<size_t>(i)];
}

void EventStub::OnChoice(int32_t choice) {
  AddRef("EventStub::OnChoice");
  if (mOnChoice) mOnChoice(choice);
  if (mListener) mListener->OnChoice(choice);
  RefCount::Release(this, "EventStub::OnChoice");
}

bool EventStub::IsResolved() const { return mListener ? mListener->Resolved(mResolved) : mResolved; }

int32_t EventStub::Icon(int32_t flag) const { return mListener ? mListener->Icon(flag) : mIcon; }
