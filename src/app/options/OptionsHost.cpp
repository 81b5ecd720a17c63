/*
 * Forwards each call to the single OptionsScreen. MsgProc and Render first ask whether the screen
 * is open and return true when it is not, which leaves that message or frame to the caller.
 */
#include "app/options/OptionsHost.h"

#include "app/options/OptionsScreen.h"

namespace OptionsHost {

void Init() { OptionsScreen::Get().Init(); }

void OnResetDevice(int width, int height) { OptionsScreen::Get().OnReset(width, height); }

bool MsgProc(uint32_t msg, fw::WParam w, fw::LParam l) {
  OptionsScreen& screen = OptionsScreen::Get();
  if (!screen.IsActive()) return true;
  screen.MsgProc(msg, w, l);
  return false;
}

bool Render() {
  OptionsScreen& screen = OptionsScreen::Get();
  if (!screen.IsActive()) return true;
  screen.Render();
  return false;
}

void Toggle() { OptionsScreen::Get().Toggle(); }

bool IsActive() { return OptionsScreen::Get().IsActive(); }

}  // namespace OptionsHost
