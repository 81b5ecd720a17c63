#pragma once
// The mouse and button state of the running game that the input
// translation keeps (in UI units, for the UI tree), read by the interface.

#include <cstdint>

#include "app/commands/InputEvent.h"
#include "platform/framework/WindowMessages.h"

// Mouse buttons in the button mask.
enum MouseButton : uint8_t { MOUSE_LEFT = 1, MOUSE_MIDDLE = 2, MOUSE_RIGHT = 4 };

using InputReceiver = void (*)(const GameInputEvent&);

struct InputState {
  int mouseX = 0, mouseY = 0;  // UI units, as the interface sees the mouse
  int pointerX = 0, pointerY = 0;  // UI units, where the pointer itself rests
  uint8_t mouseButtons = 0;
  fw::WParam lastWord = 0;        // of the last mouse or key message
  fw::WParam lastButtonWord = 0;  // of the last button message
  int wheelAccumulator = 0;       // wheel delta not yet turned into steps
  int lastVirtualKey = 0;
  InputReceiver receiver = nullptr;  // installed at loading state 1
};

InputState& GetInputState();
