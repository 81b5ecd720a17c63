/*
 * Holds the state common to all messages, saves and checks it, and supplies the default answers
 * that message kinds override. A new message is due on the day it is made, until a load or its
 * builder sets another day. Loading reads the fields first and validates them afterwards, so a
 * damaged record is rejected before its motion values are used.
 */
#include "events/messages/EventMessage.h"

#include <algorithm>
#include <cmath>

#include "core/files/SArc.h"
#include "events/story/SpeakerPortraits.h"
#include "strategy/calendar/GameCalendar.h"

// Raised in the constructor and lowered in the destructor, so a count that keeps growing points to
// references that are not released.
int32_t LiveMessageCount = 0;

namespace {
constexpr const char* kFormNames[kMessageForms] = {
    "LONG", "CHAT", "RESULT", "CUTSCENE_DIALOG", "CUTSCENE_NARRATION", "CUTSCENE_NARRATION_HEAD", "CUTSCENE_FINAL",
};
}  // namespace

std::string MessageFormName(int32_t form) {
  if (form < 0 || form >= kMessageForms) return {};
  return kFormNames[form];
}

EventMessage::EventMessage() : mDueDay(GameCalendar::Get().GetDay()) { ++LiveMessageCount; }

EventMessage::~EventMessage() {
  mGuard = kDeadGuard;
  --LiveMessageCount;
}

void EventMessage::Serialise(SArc& arc) {
  // The order of these calls is the saved layout, used for both saving and loading. Moving, adding
  // or dropping one makes existing records read wrongly.
  RefCount::Serialise(arc);
  arc.SerialiseBool(mSeen);
  arc.SerialiseInt(mPage);
  arc.SerialiseInt(mFurthestPage);
  arc.SerialiseBool(mResolved);
  arc.SerialiseBool(mReviewed);
  arc.SerialiseBool(mLeaving);
  arc.SerialiseFloat(mSpare);
  arc.SerialiseString(mName);
  arc.SerialiseFloat(mLeave);
  arc.SerialiseVec2(mPos);
  arc.SerialiseVec2(mSmoothPos);
  arc.SerialiseFloat(mAge);
  arc.SerialiseFloat(mShift);
  arc.SerialiseInt(mDueDay);
  arc.SerialiseFloat(mDelay);
  // Saving ends here, and so does a failed load, whose fields cannot be relied on.
  if (!arc.IsLoading() || arc.Failed()) return;
  // Must come before the mLeave checks: a NaN compares false with everything, so it would pass the
  // test below zero and also survive std::min.
  for (float v : {mSpare, mLeave, mPos.x, mPos.y, mSmoothPos.x, mSmoothPos.y, mAge, mShift, mDelay})
    if (!std::isfinite(v)) return arc.Reject();
  // A card leaves from 0 on; one saved further gone than a card sent off at
  // once is as spent as that one, and its flight off the stack (64 leave
  // squared pixels) stays on the screen's scale.
  if (mLeave < 0.0f) return arc.Reject();
  mLeave = std::min(mLeave, kGoneLeave);
}

std::string EventMessage::Tag() const { return "MESSAGE"; }
// The speaker number is split back into its pair, and the first half alone selects the title, so
// portraits that share it share a name.
std::string EventMessage::SpeakerName() const { return SpeakerTitle(RHead::Get().PairOf(Speaker()).first); }
std::string EventMessage::Extra() const { return {}; }
int32_t EventMessage::ChoiceCount() const { return 0; }
std::string EventMessage::ChoiceLabel(int32_t) const { return {}; }
bool EventMessage::ShowAtOnce() const { return false; }
int32_t EventMessage::Form() const { return kFormChat; }
void EventMessage::OnShown() {}
void EventMessage::OnChoice(int32_t) {}
// Virtual, so a message kind can decide for itself when it is spent; Fly asks this to start the
// card's leave.
bool EventMessage::IsResolved() const { return mResolved; }
int32_t EventMessage::Icon(int32_t) const { return -1; }
