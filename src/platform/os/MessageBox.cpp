/*
 * Shows a notice in a window where one can be seen, and otherwise, or when SDL reports failure,
 * prints it to standard error.
 */
#include "platform/os/MessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace os {

namespace {

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0];
}

bool CanShowWindow() {
  const char* off = std::getenv("ORMHOLD_NO_MESSAGEBOX");
  if (off && off[0] == '1') return false;
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
  // Once SDL video runs, its actual driver decides; before that only the environment can tell.
  // Both named drivers show nothing on a screen, so a box there could never be dismissed.
  const char* driver =
      SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
  if (driver && (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0))
    return false;
  return true;
}

}  // namespace

void ShowMessageBox(const char* title, const char* text) {
  if (!title) title = "";
  if (!text) text = "";
  if (CanShowWindow() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, nullptr) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", title, text);
  std::fflush(stderr);
}

}  // namespace os
