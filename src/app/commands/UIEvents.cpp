#include "app/commands/UIEvents.h"

#include "app/commands/Observers.h"

namespace {

UIEventReceivers gReceivers;

}  // namespace

void SetUIEventReceivers(const UIEventReceivers& receivers) { gReceivers = receivers; }

void PostUIEvent(const UIEvent& event, int32_t button) {
  if (gReceivers.echo) gReceivers.echo(event, button);
  // Receivers, in order: the UI event observers, the player's command
  // handler, the UI mode layers, then the game's own handler.
  UIEventObservers::Notify(event, button);
  if (gReceivers.player) gReceivers.player(event, button);
  if (gReceivers.modes) gReceivers.modes(event, button);  // toggle flip, then the active layers
  if (gReceivers.game) gReceivers.game(event, button);
}
