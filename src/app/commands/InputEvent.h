#pragma once
// An input event of the game's own key codes, as the input translation
// hands it to its receiver and to the input observers.

#include <cstdint>

// Input event types.
enum InputEventType : int32_t {
  INPUT_WHEEL = 1,     // a: 2 for a step away from the user, 3 towards
  INPUT_KEY_DOWN = 4,  // b: game key code; first press only
  INPUT_KEY_UP = 5,    // b: game key code
  INPUT_CHAR = 6,      // b: character code
  INPUT_CLOSE = 7,     // the window is asked to close
};

struct GameInputEvent {
  int32_t type = 0;
  int32_t a = 0;
  int32_t b = 0;
};
