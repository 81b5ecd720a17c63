/*
 * Turns window messages into the interface's mouse calls and the game's input events. Mouse moves
 * and buttons update the shared InputState and go straight to the UI tree, with or without a
 * receiver; keys, characters and wheel steps go to the installed receiver and are dropped while
 * there is none. The pointer's true position is kept apart from the position the interface sees,
 * which RefreshMousePosition derives from it.
 */
#include "app/input/InputTranslate.h"

#include "app/shell/UIScale.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "platform/framework/VirtualKeys.h"
#include "render/screen/ScreenInputs.h"

namespace {

void Deliver(int32_t type, int32_t a, int32_t b) {
  if (GetInputState().receiver) GetInputState().receiver(GameInputEvent{type, a, b});
}

void Press(uint8_t button, fw::WParam w) {
  // The position is refreshed first because a tip card may have appeared or gone since the last
  // mouse move, and the click must use the position that holds now.
  RefreshMousePosition();
  GetInputState().mouseButtons |= button;
  GetInputState().lastButtonWord = w;
  OnMouseDown(button, static_cast<float>(GetInputState().mouseX), static_cast<float>(GetInputState().mouseY));
}

void Release(uint8_t button, fw::WParam w) {
  RefreshMousePosition();
  GetInputState().mouseButtons &= static_cast<uint8_t>(~button);
  GetInputState().lastButtonWord = w;
  OnMouseUp(button, static_cast<float>(GetInputState().mouseX), static_cast<float>(GetInputState().mouseY));
}

void MoveTo(fw::WParam w, fw::LParam l) {
  // The mask is rebuilt from the message's own flags, so a button released without its message
  // reaching the game is dropped at the next move.
  GetInputState().mouseButtons = static_cast<uint8_t>(((w & fw::MK_LBUTTON) ? MOUSE_LEFT : 0) |
                                             ((w & fw::MK_MBUTTON) ? MOUSE_MIDDLE : 0) |
                                             ((w & fw::MK_RBUTTON) ? MOUSE_RIGHT : 0));
  int x = static_cast<int>(fw::LoWord(static_cast<uintptr_t>(l)));
  int y = static_cast<int>(fw::HiWord(static_cast<uintptr_t>(l)));
  const float scale = gUI.scale;
  if (scale != 1.0f) {
    // Window pixels become UI units, cut to whole numbers: at a scale of 1.5, x = 201 gives 301.
    x = static_cast<int>(static_cast<float>(x) * scale);
    y = static_cast<int>(static_cast<float>(y) * scale);
  }
  GetInputState().pointerX = x;
  GetInputState().pointerY = y;
  RefreshMousePosition();
}

}  // namespace

void RefreshMousePosition() {
  InputState& input = GetInputState();
  input.mouseX = input.pointerX;
  input.mouseY = input.pointerY;
  // A tip card takes every click: the interface behind sees the mouse far away.
  if (const TutorialMgr* tutorial = TutorialMgr::Get(); tutorial && tutorial->IsTipShowing()) {
    const HUD* hud = HUD::Get();
    // With the menu open the true position stands, so the menu can still be used while a tip is
    // showing.
    if (!hud || !hud->IsMenuOpen()) input.mouseX = input.mouseY = -1000;
  }
  ScreenInputs& screen = GetScreenInputs();
  screen.mouseX = input.mouseX;
  screen.mouseY = input.mouseY;
}

fw::WParam GetLastWord() { return GetInputState().lastWord; }
void SetInputReceiver(InputReceiver receiver) { GetInputState().receiver = receiver; }

// Maps a virtual key to the game's key code, 0 for a key without one. Letters start at 19, digits
// at 45 and function keys at 58, so 'P' gives 19 + 15 = 34 and F5 gives 62. The global key
// handling compares against these numbers, so both must change together.
int TranslateKey(int vk) {
  GetInputState().lastVirtualKey = vk;
  if (vk >= 'A' && vk <= 'Z') return 19 + (vk - 'A');
  if (vk >= '0' && vk <= '9') return 45 + (vk - '0');
  if (vk >= fw::VK_F1 && vk < fw::VK_F1 + 12) return 58 + (vk - fw::VK_F1);
  switch (vk) {
    case fw::VK_ESCAPE: return 8;
    case fw::VK_RIGHT: return 9;
    case fw::VK_LEFT: return 10;
    case fw::VK_UP: return 11;
    case fw::VK_DOWN: return 12;
    case fw::VK_RETURN: return 13;
    case fw::VK_TAB: return 15;
    case fw::VK_SHIFT: return 16;
    case fw::VK_PRIOR: return 17;
    case fw::VK_NEXT: return 18;
    case '=': return 55;
    case fw::VK_INSERT: return 56;
    case fw::VK_SPACE: return 57;
    case fw::VK_RCONTROL: return 70;
    case fw::VK_LCONTROL: return 71;
    default: return 0;
  }
}

void InputTranslate(uint32_t msg, fw::WParam w, fw::LParam l) {
  // Stored before anything is delivered, because the receiver reads the raw virtual key back
  // through GetLastWord while it handles the event.
  GetInputState().lastWord = w;
  switch (msg) {
    case fw::WM_MOUSEMOVE: MoveTo(w, l); break;
    case fw::WM_LBUTTONDOWN:
    case fw::WM_LBUTTONDBLCLK: Press(MOUSE_LEFT, w); break;
    case fw::WM_RBUTTONDOWN:
    case fw::WM_RBUTTONDBLCLK: Press(MOUSE_RIGHT, w); break;
    case fw::WM_MBUTTONDOWN:
    case fw::WM_MBUTTONDBLCLK: Press(MOUSE_MIDDLE, w); break;
    case fw::WM_LBUTTONUP: Release(MOUSE_LEFT, w); break;
    case fw::WM_RBUTTONUP: Release(MOUSE_RIGHT, w); break;
    case fw::WM_MBUTTONUP: Release(MOUSE_MIDDLE, w); break;
    default: break;
  }
  if (!GetInputState().receiver) return;
  switch (msg) {
    case fw::WM_KEYDOWN:
      // An auto-repeat of a key already down is dropped.
      if (!(l & fw::KF_REPEAT)) Deliver(INPUT_KEY_DOWN, 0, TranslateKey(static_cast<int>(w)));
      break;
    case fw::WM_KEYUP: Deliver(INPUT_KEY_UP, 0, TranslateKey(static_cast<int>(w))); break;
    case fw::WM_CHAR: Deliver(INPUT_CHAR, 0, static_cast<int32_t>(w)); break;
    case fw::WM_MOUSEWHEEL:
      GetInputState().wheelAccumulator += fw::GetWheelDeltaWParam(w);
      // Deltas add up until they make a whole step, and the rest waits for the next message: with
      // a WHEEL_DELTA of 120, a delta of 300 delivers two steps and leaves 60. Positive steps go
      // out as 2, negative ones as 3.
      while (GetInputState().wheelAccumulator >= fw::WHEEL_DELTA) {
        Deliver(INPUT_WHEEL, 2, 0);
        GetInputState().wheelAccumulator -= fw::WHEEL_DELTA;
      }
      while (GetInputState().wheelAccumulator <= -fw::WHEEL_DELTA) {
        Deliver(INPUT_WHEEL, 3, 0);
        GetInputState().wheelAccumulator += fw::WHEEL_DELTA;
      }
      break;
    default: break;
  }
}
