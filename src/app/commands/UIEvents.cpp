#include "app/commands/UIEvents.h"

void PostUIEvent(const UIEvent& event, int32_t button) {
  // Receivers, in order: the UI event observers, the player's command
  // handler, the UI mode layers, then the game's own handler.
  (void)event;
  (void)button;
}
