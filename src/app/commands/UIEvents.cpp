#include "app/commands/UIEvents.h"

#include "gui/tree/UIMode.h"

void PostUIEvent(const UIEvent& event, int32_t button) {
  // Receivers, in order: the UI event observers, the player's command
  // handler, the UI mode layers, then the game's own handler.
  UIModes::OnUIEvent(event, button);  // step 3: toggle flip, then active layers
  (void)button;
}
