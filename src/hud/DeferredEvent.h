#pragma once
// A UI event held back for one drawn frame, so the loading images are on
// screen before a slow request (a new game) runs. States: 0 idle, 1 stored,
// 2 armed.

#include "app/commands/UIEvents.h"

class DeferredEvent {
 public:
  DeferredEvent() { Reset(); }
  // Stores the event; while it waits the frame move skips game updates.
  void Set(const UIEvent& event);
  // 1 -> 2 and true; false in any other state. The frame render calls it.
  bool Arm();
  // Armed: posts the event and returns to idle. Returns whether an event
  // still waits for its frame.
  bool Poll();
  void Reset();

  int State() const { return mState; }
  const UIEvent& Event() const { return mEvent; }

  static DeferredEvent& Get();

 private:
  int mState = 0;
  UIEvent mEvent{-1, -1};
};
