/*
 * Holds one UI event from Set until Poll, which posts it only once Arm has run in between.
 */
#include "hud/DeferredEvent.h"

void DeferredEvent::Set(const UIEvent& event) {
  mEvent = event;
  mState = 1;
}

bool DeferredEvent::Arm() {
  if (mState != 1) return false;
  mState = 2;
  return true;
}

bool DeferredEvent::Poll() {
  if (mState == 2) {
    // Copied first, because Reset clears mEvent before the post.
    const UIEvent event = mEvent;
    Reset();
    PostUIEvent(event, -1);
  }
  return mState == 1;
}

void DeferredEvent::Reset() {
  mState = 0;
  mEvent = UIEvent{-1, -1};
}

DeferredEvent& DeferredEvent::Get() {
  static DeferredEvent instance;
  return instance;
}
