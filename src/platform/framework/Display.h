#pragma once
// Whether a window can be opened at all: an X or Wayland display, or SDL's
// offscreen driver, which renders with OpenGL into no window.

namespace fw {

// Unset and empty values count alike.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* sdlVideoDriver);
// The same, from this process's environment.
bool DisplayAvailable();

}  // namespace fw
