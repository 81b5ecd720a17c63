// The game's own handler, the last receiver of every UI event.

#include <cstdio>

#include "app/cameras/CameraRig.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/input/CursorRequest.h"
#include "app/options/OptionsHost.h"
#include "app/saves/DeveloperLoadDialog.h"
#include "app/saves/SaveContents.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "events/deck/SampleMessages.h"
#include "events/messages/EventStub.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/tree/Notifications.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/LoadoutsPage.h"
#include "hud/MessagePage.h"
#include "hud/SaveSlots.h"
#include "platform/framework/Framework.h"
#include "screens/BaseScreen.h"
#include "screens/PageTaps.h"
#include "screens/CardPuzzle.h"
#include "screens/QuickAdvance.h"
#include "worldmap/scavenging/RScav.h"

void Game::OnUIEvent(const UIEvent& event, int32_t button) {
  const int32_t p = event.parameter;
  if (event.code != CUSTOM_ACTIVATED) RequestCursor(CURSOR_NORMAL);
  HUD* hud = HUD::Get();
  if (hud) hud->HidePopupMenu();
  if (hud && hud->CurrentMenu() && hud->CurrentMenu()->OnCommand(event)) return;
  // The loadouts page's rows, group title and buttons; then the base
  // screen's command words and the strategy pages' taps.
  if (HandleLoadoutEvent(event.code, p, button)) return;
  BaseScreen::Get().HandleCommand(event, button);
  HandleTapEvent(event, button);
  switch (event.code) {
    case SHOW_MENU:
      if (hud) hud->ShowMenu(p);
      break;
    case SHOW_PANEL:
      if (hud) hud->ShowScreen(p);
      break;
    case EVENT_CHOICE:
      ChooseEventOption(p);
      break;
    case EVENT_NEXT_PAGE:
      // The right button runs to the end.
      if (UIMessage* page = UIMessage::Get())
        for (int i = 0; i < (button == 4 ? 25 : 1); ++i) page->StepForms(1);
      break;
    case EVENT_PREV_PAGE:
      if (UIMessage* page = UIMessage::Get()) page->StepForms(-1);
      break;
    case EVENT_REPLAY:
      if (UIMessage* page = UIMessage::Get())
        for (int i = 0; i < 24; ++i) page->StepForms(-2);
      break;
    case FORM_TYPE:
      SetFormTypeOverride(p);
      break;
    case CT_SPATIAL:
    case CT_SPATIAL_INV:
      HandlePuzzleCommand(event.code, p, button);
      break;
    case CYCLE_EVENT:
    case TEST_EVENT:
      // The developer preview of the sample messages.
      if (button == 2) {
        if (hud) hud->ShowScreen(-1);
      } else if (UIMessage* page = UIMessage::Get(); page && hud) {
        page->ShowMessage(StepSamplePreview(button));
        hud->ShowScreen(p);
      }
      break;
    case SHOW_OPTIONS:
      OptionsHost::Toggle();
      break;
    case LOAD_ANY:
      // The developer load dialog opens; its rows load their file.
      if (p < DeveloperLoadDialog::kFirstRow) DeveloperLoadDialog::Open();
      else if (DeveloperLoadDialog* dialog = DeveloperLoadDialog::Get(); dialog && dialog->LoadRow(p) && hud)
        hud->ShowMenu(-1);  // the loaded game plays with the menus closed
      break;
    case HELP_ITEM:
      if (hud && hud->CurrentMenu() != hud->MenuPanel(Menu::HELP)) hud->ShowMenu(Menu::HELP);
      InterfaceHelp::ShowTopic(p);
      break;
    case START_GAME:
      if (hud) hud->ShowMenu(Menu::DIFFICULTY);
      break;
    case CHOOSE_DIFFICULTY:
      if (SaveSlots::AllEmpty()) {
        DeferredEvent::Get().Set(UIEvent{NEW_GAME_SLOW, p});
      } else if (hud) {
        mChosenDifficulty = p;  // Rules: kept in the player state once it exists;
        hud->ShowMenuReturnTo(Menu::TRAINING, hud->ReturnMenu());
      }
      break;
    case CHOOSE_TUTORIALS:
      TutorialMgr::SetEnabled(p == 0);
      DeferredEvent::Get().Set(UIEvent{NEW_GAME_SLOW, mChosenDifficulty});
      break;
    case NEW_GAME:
      DeferredEvent::Get().Set(UIEvent{NEW_GAME_SLOW, 0});
      break;
    case NEW_GAME_SLOW:
      NewGame(0, p);
      mStopped = false;
      std::printf("New game at difficulty %d\n", p);
      std::fflush(stdout);
      StartCutscene(0);  // the opening cutscene: it unlocks "INTRO" and shows "INTRO:0"
      break;
    case SAVE_GAME:
      // "Game Saved" only when the file is whole; a failed save keeps the
      // list up. A save list left open as a battle began saves nothing.
      if (!CanSaveNow()) {
        Notify(kCantSaveText);
      } else if (SaveSlot(p, SaveName())) {
        if (hud) hud->ShowMenuReturnTo(-1, -1);
        Notify(kGameSavedText);
      } else {
        Notify(kSaveFailedText);
      }
      break;
    case LOAD_GAME:
      // A refused file leaves the game and the list as they were; a loaded
      // one is a campaign in progress.
      if (LoadSlot(p)) {
        mStopped = false;
        if (hud) hud->ShowMenuReturnTo(-1, -1);
      }
      break;
    case SET_DIFFICULTY:
      if (hud) hud->ShowMenuReturnTo(Menu::BARE5, hud->ReturnMenu());
      break;
    case QUIT_GAME:
      if (fw::Framework* framework = fw::Current()) framework->Quit(0);
      break;
    case SHOW_INVENTORY:
      if (TutorialMgr* tutorial = TutorialMgr::Get()) tutorial->OnHelpKey();
      break;
    case SHOW_MESSAGE:
      if (hud) hud->ShowScreen(9);
      break;
    case SHOW_HUB:
      if (hud) hud->ShowScreen(14);
      break;
    case CLOSE_PANEL:
      DeveloperLoadDialog::Close();
      if (hud) hud->CloseScreen();
      break;
    case SET_GAME_SPEED:
      GameClock::SetSpeedLevel(p);
      // Outside a location's battle set-up the camera goes back to the base pan.
      if (const RArena* arena = RArena::Get(); !(arena && arena->mLiveFlag))
        if (CameraRig* rig = CameraRig::Get()) rig->SetCurrent(CameraRig::kBasePan);
      break;
    case COMBAT_ACTION:
      if (RBattlefield* field = RBattlefield::Get()) field->UseCommand(p);
      break;
    case SUPER_PAUSE:
      GameClock::ToggleEffectsFrozen();
      break;
    case SCAV_EXIT:
      RScav::Get().RequestExit();
      break;
    case SCAV_AUTO:
      RScav::Get().StartAuto();
      break;
    default:
      break;
  }
}
