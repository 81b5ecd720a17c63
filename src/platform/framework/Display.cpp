/*
 * Decides from three environment values whether a window can open, and builds the label that names
 * a display to the player.
 */
#include "platform/framework/Display.h"

#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace fw {

bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* sdlVideoDriver) {
  auto set = [](const char* v) { return v && *v; };
  return set(display) || set(waylandDisplay) || (sdlVideoDriver && std::strcmp(sdlVideoDriver, "offscreen") == 0);
}

std::string DescribeDisplay(int ordinal, const char* name, int width, int height) {
  // Widened before the 1 is added, so the largest int does not overflow.
  std::string text = "Display " + std::to_string(int64_t(ordinal) + 1);
  std::string shown = name ? std::string(name).substr(0, 32) : std::string();
  // The unsigned view keeps bytes of 128 and up, as in UTF-8 names, from counting as negative and
  // being blanked.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  const size_t first = shown.find_first_not_of(' '), last = shown.find_last_not_of(' ');
  // A name of nothing but blanks finds no first character and adds no colon.
  if (first != std::string::npos) text += ": " + shown.substr(first, last - first + 1);
  if (width > 0 && height > 0) text += " (" + std::to_string(width) + " x " + std::to_string(height) + ")";
  return text;
}

bool DisplayAvailable() {
  return DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
}

}  // namespace fw
