#include "app/commands/UIEvents.h"

#include "app/commands/Observers.h"
#include "app/game/Game.h"
#include "gui/tree/UIMode.h"
#include "strategy/base/Player.h"

void PostUIEvent(const UIEvent& event, int32_t button) {
  // Receivers, in order: the UI event observers, the player's command
  // handler, the UI mode layers, then the game's own handler.
  UIEventObservers::Notify(event, button);
  CPlayer::Get().HandleCommand(event.code, event.parameter, button);
  UIModes::OnUIEvent(event, button);  // toggle flip, then the active layers
  if (Game* game = Game::Get()) game->OnUIEvent(event, button);
}
