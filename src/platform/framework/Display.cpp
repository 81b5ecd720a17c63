#include "platform/framework/Display.h"

#include <cstdlib>
#include <cstring>

namespace fw {

bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* sdlVideoDriver) {
  auto set = [](const char* v) { return v && *v; };
  return set(display) || set(waylandDisplay) || (sdlVideoDriver && std::strcmp(sdlVideoDriver, "offscreen") == 0);
}

bool DisplayAvailable() {
  return DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
}

}  // namespace fw
