// The receiver of every input event and the game's global keys.

#include "app/cameras/SoftPan.h"
#include "app/clock/GameClock.h"
#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/game/SceneView.h"
#include "app/input/CursorRequest.h"
#include "app/input/InputTranslate.h"
#include "app/shell/FrameLoop.h"
#include "battle/TacticalInput.h"
#include "cutscenes/CutsceneControl.h"
#include "events/EventCodes.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRouting.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "hud/SaveSlots.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"

namespace {

// Game key codes of the global keys.
constexpr int kKeyEscape = 8;
constexpr int kKeyI = 27;
constexpr int kKeyP = 34;
constexpr int kKeyF1 = 58;
constexpr int kKeyF2 = 59;
constexpr int kKeyF5 = 62;
constexpr int kKeyF9 = 66;

// Space and P: normal speed from paused, paused from anything else.
void TogglePause() { GameClock::SetSpeedLevel(GameClock::SpeedLevel() == 1 ? 3 : 1); }

void KeyPressed(int gameKey) {
  CModalMgr* modal = CModalMgr::Get();
  if (modal && modal->OnKey(static_cast<int>(GetLastWord()))) return;
  if (UIModes::OnKeyDown(gameKey)) return;
  // The tutorial hears no keys of its own here: its help key comes to it as
  // SHOW_INVENTORY, and its camera nudges from the camera's pan keys.
  const int vk = static_cast<int>(GetLastWord());
  if (vk == fw::VK_CONTROL) GameClock::SetSpeedLevel(GameClock::SpeedLevel() == 4 ? 3 : 4);
  if (vk == fw::VK_SPACE) TogglePause();
  switch (gameKey) {
    case kKeyEscape: EscapeKey(); break;
    case kKeyP: TogglePause(); break;
    case kKeyF2: GameClock::SetSpeedLevel(4); break;
    // The help key, which the help and the tip cards name: the manual at
    // the topic of what is shown, or closed again when it is open.
    case kKeyI:
    case kKeyF1: PostUIEvent(UIEvent{SHOW_INVENTORY, 0}, -1); break;
    case kKeyF5:
      QuickSave();
      break;
    case kKeyF9:
      QuickLoad();
      break;
    default: break;
  }
}

void KeyReleased(int gameKey) {
  TacticalInput::Get().mPendingKey.Post(static_cast<int32_t>(GetLastWord()));
  const CModalMgr* modal = CModalMgr::Get();
  if (modal && modal->ConsumesKeyUp(static_cast<int>(GetLastWord()))) return;
  if (UIModes::OnKeyUp(gameKey)) return;
  if (HUD* hud = HUD::Get()) hud->OnKey(static_cast<int>(GetLastWord()));
}

}  // namespace

void InputEvent(const GameInputEvent& event) {
  InputObservers::Notify(event);
  if (Game* game = Game::Get()) game->ClearIdle();
  switch (event.type) {
    case INPUT_WHEEL:
      if (event.a == 2) OnMouseWheel(-1);
      if (event.a == 3) OnMouseWheel(+1);
      break;
    case INPUT_KEY_DOWN: KeyPressed(event.b); break;
    case INPUT_KEY_UP: KeyReleased(event.b); break;
    case INPUT_CHAR: {
      // The text field being typed into takes every character; only with
      // none do the UI mode layers see it.
      CModalMgr* modal = CModalMgr::Get();
      if (!(modal && modal->OnChar(event.b))) UIModes::OnChar(event.b);
      break;
    }
    case INPUT_CLOSE:
      if (fw::Framework* framework = fw::Current()) framework->Quit(0);
      break;
    default: break;
  }
}

void OnMouseWheel(int direction) {
  // While the message page shows, the wheel steps its pages.
  const HUD* hud = HUD::Get();
  UIMessage* message = UIMessage::Get();
  if (message && hud && hud->GetBigPanel()->visible && hud->CurrentScreenIndex() == HUD::kMessage) {
    message->StepForms(direction);
  } else if (!UIModes::OnWheel(direction) && !(hud && (hud->IsMenuOpen() || hud->CurrentScreenIndex() >= 0))) {
    // With no menu panel and no screen up (the battle plays no scripted
    // camera shots, so none holds the wheel here).
    if (HUD* popupHud = HUD::Get()) popupHud->HidePopupMenu();
    if (CRenderMap* view = CRenderMap::Get()) view->Zoom(direction < 1 ? -1 : 1);
    GameClock::HoldForWheel();
  }
  // The frame's wheel total, which the frame render clears.
  AddWheelStep(direction);
}

void EscapeKey() {
  // A cutscene that may be skipped is skipped, as its "Skip" button would.
  if (CanSkipCutscene()) {
    PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, 1);
    return;
  }
  if (HUD* hud = HUD::Get()) hud->ToggleMenu();
  RequestCursor(CURSOR_MENU);
}

void OnUnhandledClick(int button) {
  if (UIModes::OnClickThrough(button)) return;
  if (!HudMenuOpen()) TacticalInput::Get().OnMouseUp(button);
  else if (button == 4) EscapeKey();
}

void OnMouseButton(int phase, int button) {
  OnPanMouseButton(phase, button);  // Cameras
  if (phase == 0 || phase == 1) {
    if (Game* game = Game::Get()) game->ClearIdle();
  }
}
