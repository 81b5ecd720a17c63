// The game's own handler, the last receiver of every UI event.

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/saves/DeveloperLoadDialog.h"
#include "app/saves/SaveContents.h"
#include "events/EventCodes.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/tree/Notifications.h"
#include "platform/framework/Framework.h"

void Game::OnUIEvent(const UIEvent& event, int32_t button) {
  (void)button;
  const int32_t p = event.parameter;
  if (event.code != CUSTOM_ACTIVATED) {
    // UI tree: the normal cursor is requested (cursor 3);
  }
  // HUD: the popup menu is hidden;
  // HUD: an open menu panel's command handler gets the event first;
  // Strategy screens: the base-screen command words take their codes 266 to 272;
  // Strategy screens: HandleTapEvent(event);
  switch (event.code) {
    case SHOW_MENU:
      // HUD: HUD::ShowMenu(p);
      break;
    case SHOW_PANEL:
      // HUD: HUD::ShowScreen(p);
      break;
    case SHOW_OPTIONS:
      // Options: the options dialog opens;
      break;
    case LOAD_ANY:
      // The developer load dialog opens; its rows load their file.
      if (p < DeveloperLoadDialog::kFirstRow) DeveloperLoadDialog::Open();
      else if (DeveloperLoadDialog* dialog = DeveloperLoadDialog::Get(); dialog && dialog->LoadRow(p)) {
        // HUD: the menus close;
      }
      break;
    case HELP_ITEM:
      // HUD: menu 4 is shown unless it is the open menu;
      InterfaceHelp::ShowTopic(p);
      break;
    case START_GAME:
      // HUD: HUD::ShowMenu(8);
      break;
    case CHOOSE_DIFFICULTY:
      // HUD: with every save slot empty DeferredEvent::Set({NEW_GAME_SLOW, p}), else the
      // player state keeps p as the chosen difficulty and menu 9 shows (ShowMenuReturnTo);
      break;
    case CHOOSE_TUTORIALS:
      // Tutorial: TutorialMgr::SetEnabled(p == 0), then DeferredEvent::Set({NEW_GAME_SLOW, chosen difficulty});
      break;
    case NEW_GAME:
      // HUD: DeferredEvent::Set({NEW_GAME_SLOW, 0});
      break;
    case NEW_GAME_SLOW:
      NewGame(0, p);
      // Cutscenes: StartCutscene(0), the opening cutscene;
      break;
    case SAVE_GAME:
      // Saves: slot p saved with the save name; "Game Saved" only when the file is whole.
      Notify(SaveSlot(p, SaveName()) ? kGameSavedText : kSaveFailedText);
      // HUD: the menus close;
      break;
    case LOAD_GAME:
      LoadSlot(p);  // Saves: a refused file leaves the game as it was
      // HUD: the menus close;
      break;
    case SET_DIFFICULTY:
      // HUD: menu 5 shows, keeping the menu to return to;
      break;
    case QUIT_GAME:
      if (fw::Framework* framework = fw::Current()) framework->Quit(0);
      break;
    case SHOW_MESSAGE:
      // HUD: HUD::ShowScreen(9);
      break;
    case SHOW_HUB:
      // HUD: HUD::ShowScreen(14);
      break;
    case CLOSE_PANEL:
      DeveloperLoadDialog::Close();
      // HUD: HUD::CloseScreen();
      break;
    case SET_GAME_SPEED:
      GameClock::SetSpeedLevel(p);
      // Cameras: unless the current arena's first set-up flag is set, the rig's shot selection is reset;
      break;
    case COMBAT_ACTION:
      // Battle: the battlefield's combat action p;
      break;
    case SUPER_PAUSE:
      GameClock::ToggleEffectsFrozen();
      break;
    case SCAV_EXIT:
      // World map: the scavenging view is asked to exit;
      break;
    case SCAV_AUTO:
      // World map: the scavenging view switches to automatic;
      break;
    default:
      break;
  }
}
