/*
 * Holds the one shared input state, built on first use.
 */
#include "app/input/InputState.h"

InputState& GetInputState() {
  static InputState state;
  return state;
}
