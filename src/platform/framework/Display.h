#pragma once
// Whether a window can be opened at all: an X or Wayland display, or SDL's
// offscreen driver, which renders with OpenGL into no window; and how a
// display is named where the player picks one.

#include <string>

namespace fw {

// Unset and empty values count alike.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* sdlVideoDriver);
// The same, from this process's environment.
bool DisplayAvailable();

// "Display 2: DELL U2415 (1920 x 1200)": the display's number counted from 1,
// the name its driver gives (left out when it gives none; control
// characters blanked, cut at 32 bytes) and its desktop size when known.
std::string DescribeDisplay(int ordinal, const char* name, int width, int height);

}  // namespace fw
