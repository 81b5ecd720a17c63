#pragma once
// A UI command: the pair every button, panel, list row and text link carries.
// PostUIEvent is the one entry point that delivers it.

#include <cstdint>

struct UIEvent {
  int32_t code = 0;       // an EventCode (events/EventCodes.h)
  int32_t parameter = 0;  // its meaning depends on the code
};

// The receivers after the observers, each passed over while null. They sit
// above the commands, so the shell installs them at start-up
// (app/shell/LayerLinks.cpp).
using UIEventReceiver = void (*)(const UIEvent& event, int32_t button);
struct UIEventReceivers {
  UIEventReceiver echo = nullptr;    // the --log-events line (core/dev/StepEcho.h), before all
  UIEventReceiver player = nullptr;  // CPlayer::HandleCommand
  UIEventReceiver modes = nullptr;   // UIModes::OnUIEvent
  UIEventReceiver game = nullptr;    // Game::OnUIEvent, while the game exists
};
void SetUIEventReceivers(const UIEventReceivers& receivers);

// Delivers the event, with the mouse button that caused it (1 left, 2 middle,
// 4 right; -1 for none), to every receiver in their fixed order.
void PostUIEvent(const UIEvent& event, int32_t button);
