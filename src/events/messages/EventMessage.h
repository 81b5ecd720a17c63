#pragma once
// A message that the campaign shows the player: a reference-counted card
// that waits in the event scheduler's queues, lies on the event stack, is
// opened on the message page and is written into saves. Every holder adds a
// reference with a tag naming itself and releases with the same tag; a
// builder hands over a new message at count 0, so that its first holder's
// reference is the only one.

#include <cstdint>
#include <string>

#include "core/memory/RefCount.h"

class SArc;

// The kinds, also the numbers written into saves.
enum MessageKind : int32_t { kMessageCard = 14, kMessageStub = 15, kMessageStory = 16 };

// The layouts of the message page.
inline constexpr int32_t kMessageForms = 7;
enum MessageForm : int32_t {
  kFormLong = 0,
  kFormChat = 1,
  kFormResult = 2,
  kFormCutsceneDialog = 3,
  kFormCutsceneNarration = 4,
  kFormCutsceneNarrationHead = 5,
  kFormCutsceneFinal = 6,
};
// "LONG" .. "CUTSCENE_FINAL"; empty outside 0..6.
std::string MessageFormName(int32_t form);

// Messages constructed and not yet destroyed (debugging only).
extern int32_t LiveMessageCount;

struct MessagePoint {
  float x = 0.0f, y = 0.0f;
};

class EventMessage : public RefCount {
 public:
  static constexpr uint32_t kAliveGuard = 0xBADF000Du;
  static constexpr uint32_t kDeadGuard = 0xB0DFAAADu;

  EventMessage();
  ~EventMessage() override;

  // The count, then the fields below in their saved order. Loading refuses
  // floats that are not finite.
  void Serialise(SArc& arc) override;
  virtual int32_t Kind() const = 0;
  virtual int32_t Speaker() const = 0;
  virtual std::string Tag() const;
  // The title of the speaker's row ("MEDICAL", ...); one blank for a
  // portrait outside the table.
  virtual std::string SpeakerName() const;
  virtual std::string Title() const = 0;
  virtual std::string Body() const = 0;
  virtual std::string Extra() const;
  virtual int32_t ChoiceCount() const;
  virtual std::string ChoiceLabel(int32_t i) const;
  virtual bool ShowAtOnce() const;
  virtual int32_t Form() const;
  virtual void OnShown();
  // The chosen option, 0-based, or -1 when the page closed without one.
  virtual void OnChoice(int32_t choice);
  virtual bool IsResolved() const;
  virtual int32_t Icon(int32_t flag) const;

  // The card's motion on the event stack by dt seconds toward its slot
  // (x, y): it flies in from the right, swings past its place and settles
  // within a third of a second; once resolved (and the message page
  // closed) it starts to leave and speeds off to the right.
  void Fly(float dt, float x, float y);
  // Opacity 0..1: fades in over a quarter second and out as it leaves.
  float Alpha() const;
  // Spent: far enough gone to be taken off the stack.
  bool IsLeaving() const { return mLeave > 1.0f; }
  // The leave of a card sent off at once, and the most a leave grows to: a
  // card is spent (and invisible) from 1 on.
  static constexpr float kGoneLeave = 2.0f;

  uint32_t mGuard = kAliveGuard;
  bool mSeen = false;
  int32_t mPage = 0;
  int32_t mFurthestPage = -1;
  bool mResolved = false;
  bool mReviewed = false;
  bool mLeaving = false;
  float mLeave = 0.0f;
  MessagePoint mPos;
  MessagePoint mSmoothPos;
  float mAge = 0.0f;
  float mShift = 0.0f;
  float mSpare = 0.0f;
  // Whole calendar day from which the scheduler may pop the message (today
  // when made) and the seconds of normal play that must pass after it.
  int32_t mDueDay = 0;
  float mDelay = 0.0f;
  std::string mName;
};
