#include "platform/framework/InputTranslator.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/KeyTranslation.h"
#include "platform/framework/VirtualKeys.h"
#include "platform/os/Utf.h"

namespace fw {

bool InputTranslator::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: KeyDown(event.key); return true;
    case SDL_KEYUP: KeyUp(event.key); return true;
    case SDL_TEXTINPUT: Text(event.text.text); return true;
    case SDL_MOUSEMOTION: MoveTo(event.motion.x, event.motion.y); return true;
    case SDL_MOUSEBUTTONDOWN: Button(event.button, true); return true;
    case SDL_MOUSEBUTTONUP: Button(event.button, false); return true;
    case SDL_MOUSEWHEEL: Wheel(event.wheel); return true;
    default: return false;
  }
}

void InputTranslator::ReleaseAll() { mKeys.fill(false); }

void InputTranslator::SetKey(int vk, bool down) {
  if (vk <= 0 || vk >= 256) return;
  mKeys[vk] = down;
  // The shared code is down while either side is.
  mKeys[VK_SHIFT] = mKeys[VK_LSHIFT] || mKeys[VK_RSHIFT];
  mKeys[VK_CONTROL] = mKeys[VK_LCONTROL] || mKeys[VK_RCONTROL];
  mKeys[VK_MENU] = mKeys[VK_LMENU] || mKeys[VK_RMENU];
}

void InputTranslator::KeyDown(const SDL_KeyboardEvent& e) {
  const int vk = VirtualKeyFromSdl(e.keysym.sym, e.keysym.scancode, (e.keysym.mod & KMOD_NUM) != 0);
  if (vk == 0) return;
  const bool repeat = e.repeat != 0 || mKeys[vk];
  SetKey(vk, true);
  const bool alt = mKeys[VK_MENU];
  const bool ctrl = mKeys[VK_CONTROL];
  // As on Windows, keys pressed with Alt (and Alt itself) are system keys;
  // with Ctrl also held they are ordinary ones.
  const bool sys = alt && !ctrl;
  const LParam l = 1 | (repeat ? KF_REPEAT : 0) | (alt ? KF_ALTDOWN : 0);
  Send(sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WParam>(SharedVirtualKey(vk)), l);

  // SDL's text events carry no control characters, but text handlers expect
  // the ones Windows types for these keys.
  if (alt || ctrl) return;
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: Send(WM_CHAR, static_cast<WParam>(vk), l); break;
    default: break;
  }
}

void InputTranslator::KeyUp(const SDL_KeyboardEvent& e) {
  const int vk = VirtualKeyFromSdl(e.keysym.sym, e.keysym.scancode, (e.keysym.mod & KMOD_NUM) != 0);
  if (vk == 0) return;
  const bool alt = mKeys[VK_MENU];  // before the release, so releasing Alt is a system key too
  const bool ctrl = mKeys[VK_CONTROL];
  SetKey(vk, false);
  const bool sys = alt && !ctrl;
  const LParam l = 1 | KF_REPEAT | KF_UP | (alt ? KF_ALTDOWN : 0);
  Send(sys ? WM_SYSKEYUP : WM_KEYUP, static_cast<WParam>(SharedVirtualKey(vk)), l);
}

void InputTranslator::Text(const char* utf8) {
  for (char16_t unit : os::Utf8ToUtf16(utf8)) Send(WM_CHAR, static_cast<WParam>(unit), 1);
}

WParam InputTranslator::MouseFlags() const {
  WParam w = 0;
  if (mKeys[VK_LBUTTON]) w |= MK_LBUTTON;
  if (mKeys[VK_RBUTTON]) w |= MK_RBUTTON;
  if (mKeys[VK_MBUTTON]) w |= MK_MBUTTON;
  if (mKeys[VK_SHIFT]) w |= MK_SHIFT;
  if (mKeys[VK_CONTROL]) w |= MK_CONTROL;
  return w;
}

void InputTranslator::MoveTo(int x, int y) {
  mMouseX = x;
  mMouseY = y;
  mMouseKnown = true;
  Send(WM_MOUSEMOVE, MouseFlags(), MakeLParam(x, y));
}

void InputTranslator::Button(const SDL_MouseButtonEvent& e, bool down) {
  int vk = 0;
  uint32_t downMsg = 0, upMsg = 0, doubleMsg = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT: vk = VK_LBUTTON; downMsg = WM_LBUTTONDOWN; upMsg = WM_LBUTTONUP; doubleMsg = WM_LBUTTONDBLCLK; break;
    case SDL_BUTTON_RIGHT: vk = VK_RBUTTON; downMsg = WM_RBUTTONDOWN; upMsg = WM_RBUTTONUP; doubleMsg = WM_RBUTTONDBLCLK; break;
    case SDL_BUTTON_MIDDLE: vk = VK_MBUTTON; downMsg = WM_MBUTTONDOWN; upMsg = WM_MBUTTONUP; doubleMsg = WM_MBUTTONDBLCLK; break;
    default: return;
  }
  // Readers of button messages take the cursor from the last move, so a
  // press somewhere new is preceded by the move there.
  if (!mMouseKnown || e.x != mMouseX || e.y != mMouseY) MoveTo(e.x, e.y);
  SetKey(vk, down);
  // Windows turns every second press of a quick series into a double click.
  const uint32_t msg = !down ? upMsg : (e.clicks >= 2 && e.clicks % 2 == 0) ? doubleMsg : downMsg;
  Send(msg, MouseFlags(), MakeLParam(e.x, e.y));
}

void InputTranslator::Wheel(const SDL_MouseWheelEvent& e) {
  float steps = e.preciseY;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  // The delta travels as a signed 16-bit word.
  const long delta = std::clamp(std::lround(steps * WHEEL_DELTA), -32768L, 32767L);
  if (delta == 0) return;
  Send(WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseFlags()), static_cast<int>(delta)),
       MakeLParam(mOriginX + mMouseX, mOriginY + mMouseY));
}

}  // namespace fw
