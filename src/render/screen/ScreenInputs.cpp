/*
 * Holds the one shared ScreenInputs, built on the first call.
 */
#include "render/screen/ScreenInputs.h"

ScreenInputs& GetScreenInputs() {
  static ScreenInputs inputs;
  return inputs;
}
